#include "report/print_report.h"

#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/terminal/redraw.h"
#include "report/report_variables.h"
#include "report/reported_screen.h"
#include "text/spinner.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

constexpr uint8_t NoTypeYet = 9;

int SectionHeading(uint8_t record_type) {
  switch (record_type) {
    case RowImage:
      return LayoutHeading;
    case EntryField:
      return EntryHeading;
    default:
      return DisplayHeading;
  }
}

}  // namespace

void CheckPageBreak(uint8_t record_type) {
  if (PageLine + BandHeight(PageFooter) >= PageLimit) {
    PrintBand(PageFooter);
    PrintBand(PageHeader);
    PrintBand(SectionHeading(record_type));
  }
}

ReportEnd PrintReport(const ReportRun& run) {
  uint8_t last_type = NoTypeYet;
  // Whether a row image was printed is kept apart from its row, since row 0 is a screen row too.
  bool row_printed = false;
  int16_t last_row = 0;

  const bool opened = run.Descriptor >= 0
                          ? OpenReportOnDescriptor(run.Descriptor, run.DescriptorName, run.Form,
                                                   run.DescriptorGiven)
                          : OpenReport(run.OnOpenFailure, run.Form);
  if (!opened) return ReportEnd::OpenFailed;
  platform::RedrawOpenWindow();

  if (!SameIdForAll()) {
    IdHeading = "Id Char ";
    IdUnderline = std::string(8, '\xC4');
  }

  ScreenFieldRecord& rec = ScreenFieldFile.Buffer;
  ScreenFieldFile.Rewind();
  for (;;) {
    ScreenFieldFile.Next();
    if (platform::ErrorCode() != platform::LYMVEX_OK) break;
    AdvanceSpinner();
    if (rec.TYPE != last_type) {
      PrintBand(SectionHeading(rec.TYPE));
      last_type = rec.TYPE;
    }
    PrepareForReport(rec);
    if (rec.TYPE == RowImage) {
      if (row_printed) {
        for (int row = last_row + 1; row < rec.ROW; ++row) PrintBand(BlankLine);
      }
      CheckPageBreak(rec.TYPE);
      PrintBand(LayoutLine);
      last_row = rec.ROW;
      row_printed = true;
    } else {
      CheckPageBreak(rec.TYPE);
      PrintBand(FieldLine);
      platform::RedrawOpenWindow();
      if (run.Abandon && run.Abandon()) {
        CloseReport();
        return ReportEnd::Abandoned;
      }
    }
  }

  if (ScreenFieldFile.Count() == 0) PrintBand(NoScreenNotice);
  // A record the work file failed to give back leaves the report short of it.
  if (ScreenFieldFile.RecallFailure()) {
    CloseReport();
    ScreenFieldFile.RecallFailure();
    return ReportEnd::WorkFileFailed;
  }
  return CloseReport() ? ReportEnd::Completed : ReportEnd::WriteFailed;
}

}  // namespace lymvex
