#include "report/print_report.h"

#include "parser/each_screen.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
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

namespace {

bool OpenForRun(const ReportRun& run) {
  const bool opened = run.Descriptor >= 0
                          ? OpenReportOnDescriptor(run.Descriptor, run.DescriptorName, run.Form,
                                                   run.DescriptorGiven)
                          : OpenReport(run.OnOpenFailure, run.Form);
  if (!opened) return false;
  if (run.Show) run.Show();
  if (!SameIdForAll()) {
    IdHeading = "Id Char ";
    IdUnderline = std::string(8, '\xC4');
  }
  return true;
}

// The sections of the screen in the work file, or the no-screen notice when it holds nothing.
// Completed when the report may go on; on any other end the report is closed.
ReportEnd PrintScreen(const ReportRun& run) {
  uint8_t last_type = NoTypeYet;
  // Whether a row image was printed is kept apart from its row, since row 0 is a screen row too.
  bool row_printed = false;
  int16_t last_row = 0;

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
      if (run.Show) run.Show();
      if (run.Abandon && run.Abandon()) {
        CloseReport();
        return ReportEnd::Abandoned;
      }
    }
  }

  if (ScreenFieldFile.Count() == 0) PrintBand(NoScreenNotice);
  // A record the work file failed to give back leaves the report short of it: what was written
  // goes, and never takes the place of a file.
  if (ScreenFieldFile.RecallFailure()) {
    DiscardReport();
    ScreenFieldFile.RecallFailure();
    return ReportEnd::WorkFileFailed;
  }
  return ReportEnd::Completed;
}

ReportEnd Finish() {
  return CloseReport() ? ReportEnd::Completed : ReportEnd::WriteFailed;
}

}  // namespace

ReportEnd PrintReport(const ReportRun& run) {
  if (!OpenForRun(run)) return ReportEnd::OpenFailed;
  const ReportEnd end = PrintScreen(run);
  return end == ReportEnd::Completed ? Finish() : end;
}

ReportEnd ParseAndPrintReport(const ReportRun& run, ParseEnd& parsed) {
  ReportEnd end = ReportEnd::Completed;
  parsed = ParseEachScreen([&](int screen) {
    if (screen == 0) {
      if (!OpenForRun(run)) {
        end = ReportEnd::OpenFailed;
        return false;
      }
    } else {
      // Every further screen starts a page of its own, whose header names its procedure.
      PrintBand(PageFooter);
      PrintBand(PageHeader);
    }
    end = PrintScreen(run);
    return end == ReportEnd::Completed;
  });
  if (parsed != ParseEnd::Done) {
    // The pages of the screens before are no report of the source; the parse's error is what
    // is told.
    const platform::SavedError error = platform::SaveError();
    DiscardReport();
    platform::RestoreError(error);
    return ReportEnd::Abandoned;
  }
  return end == ReportEnd::Completed ? Finish() : end;
}

}  // namespace lymvex
