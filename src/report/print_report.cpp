#include "report/print_report.h"

#include "parser/program_globals.h"
#include "platform/files/file_error.h"
#include "report/report_formats.h"
#include "report/report_variables.h"
#include "report/typed_screen.h"
#include "text/spinner.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

enum class Section { None, Layout, Entry, Display };

Section SectionOf(const ScreenRecord& record) {
  if (std::holds_alternative<ScreenRow>(record)) return Section::Layout;
  return std::get<ScreenField>(record).Section == FieldSection::Display ? Section::Display
                                                                        : Section::Entry;
}

int SectionHeading(Section section) {
  switch (section) {
    case Section::Layout:
      return LayoutHeading;
    case Section::Entry:
      return EntryHeading;
    default:
      return DisplayHeading;
  }
}

// Before every layout or field line: starts a new page, with the section's heading again, when
// the page has no room left above its footer.
void CheckPageBreak(Section section) {
  if (PageLine + BandHeight(PageFooter) >= PageLimit) {
    PrintBand(PageFooter);
    PrintBand(PageHeader);
    PrintBand(SectionHeading(section));
  }
}

bool OpenForRun(const ReportRun& run) {
  const bool opened = run.Descriptor >= 0
                          ? OpenReportOnDescriptor(run.Descriptor, run.DescriptorName, run.Form,
                                                   run.DescriptorGiven)
                          : OpenReport(run.OnOpenFailure, run.Form, run.Place);
  if (!opened) return false;
  if (run.Show) run.Show();
  if (!SameIdForAll()) {
    IdHeading = "Id Char ";
    IdUnderline = std::string(8, '\xC4');
  }
  return true;
}

// The sections of a screen's records as Next hands them over, or the no-screen notice when it has
// none. Completed when the report may go on; on any other end the report is closed.
template <typename NextRecord>
ReportEnd PrintRecords(const ReportRun& run, NextRecord next) {
  Section last_section = Section::None;
  // Whether a row image was printed is kept apart from its row, since row 0 is a screen row too.
  bool row_printed = false;
  int32_t last_row = 0;
  bool printed = false;

  while (const std::optional<ScreenRecord> record = next()) {
    AdvanceSpinner();
    printed = true;
    const Section section = SectionOf(*record);
    if (section != last_section) {
      PrintBand(SectionHeading(section));
      last_section = section;
    }
    if (const ScreenRow* row = std::get_if<ScreenRow>(&*record)) {
      if (row_printed) {
        for (int32_t blank = last_row + 1; blank < row->Row; ++blank) PrintBand(BlankLine);
      }
      CheckPageBreak(section);
      PrintRecord(*record);
      last_row = row->Row;
      row_printed = true;
    } else {
      CheckPageBreak(section);
      PrintRecord(*record);
      for (const std::string& note : std::get<ScreenField>(*record).Notes) {
        CheckPageBreak(section);
        PrintNote(note);
      }
      if (run.Show) run.Show();
      if (run.Abandon && run.Abandon()) {
        CloseReport();
        return ReportEnd::Abandoned;
      }
    }
  }

  if (!printed) PrintBand(NoScreenNotice);
  return ReportEnd::Completed;
}

// The screen in the work file.
ReportEnd PrintScreen(const ReportRun& run) {
  ScreenReader reader;
  const ReportEnd end = PrintRecords(run, [&reader] { return reader.Next(); });
  // A record the work file failed to give back leaves the report short of it: what was written
  // goes, and never takes the place of a file.
  if (end == ReportEnd::Completed && reader.Failed()) {
    DiscardReport();
    reader.Failed();
    return ReportEnd::WorkFileFailed;
  }
  return end;
}

// A screen made without the work file: its rows, then its fields.
ReportEnd PrintTypedScreen(const ReportRun& run, const TypedScreen& screen) {
  size_t at = 0;
  return PrintRecords(run, [&]() -> std::optional<ScreenRecord> {
    if (at < screen.Rows.size()) return screen.Rows[at++];
    if (at < screen.Rows.size() + screen.Fields.size()) {
      return screen.Fields[at++ - screen.Rows.size()];
    }
    return std::nullopt;
  });
}

ReportEnd Finish() {
  return CloseReport() ? ReportEnd::Completed : ReportEnd::WriteFailed;
}

// The text report: every further screen from a page of its own, the page numbers running on.
class TextReportWriter : public FormatWriter {
 public:
  explicit TextReportWriter(const ReportRun& run) : run_(run) {}

  ReportEnd Screen(int number, bool) override {
    if (!Begin(number)) return ReportEnd::OpenFailed;
    return PrintScreen(run_);
  }
  ReportEnd Typed(int number, const TypedScreen& screen) override {
    ProcedureName = screen.Header.Procedure;
    if (!Begin(number)) return ReportEnd::OpenFailed;
    return PrintTypedScreen(run_, screen);
  }
  ReportEnd Finish() override { return lymvex::Finish(); }
  void Discard() override { DiscardReport(); }

 private:
  bool Begin(int number) {
    if (number == 0) return OpenForRun(run_);
    // The new page's header names the screen's procedure.
    PrintBand(PageFooter);
    PrintBand(PageHeader);
    return true;
  }

  const ReportRun& run_;
};

}  // namespace

std::unique_ptr<FormatWriter> TextWriter(const ReportRun& run, std::string_view) {
  return std::make_unique<TextReportWriter>(run);
}

ReportEnd PrintReport(const ReportRun& run) {
  if (!OpenForRun(run)) return ReportEnd::OpenFailed;
  const ReportEnd end = PrintScreen(run);
  return end == ReportEnd::Completed ? Finish() : end;
}

ReportEnd ParseAndPrintReport(const ReportRun& run, ParseEnd& parsed) {
  return ParseAndWriteReport(run, TextFormat(), InputFileName.Clipped(), parsed);
}

}  // namespace lymvex
