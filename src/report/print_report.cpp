#include "report/print_report.h"

#include "parser/run.h"
#include "platform/files/file_error.h"
#include "report/report_formats.h"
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
void CheckPageBreak(DocumentRun& run, Section section) {
  if (run.PageLine + BandHeight(PageFooter) >= run.PageLimit) {
    PrintBand(run, PageFooter);
    PrintBand(run, PageHeader);
    PrintBand(run, SectionHeading(section));
  }
}

bool OpenForRun(DocumentRun& run, const ReportRun& print) {
  const bool opened = print.Descriptor >= 0
                          ? OpenReportOnDescriptor(run, print.Descriptor, print.DescriptorName,
                                                   print.Form, print.DescriptorGiven)
                          : OpenReport(run, print.OnOpenFailure, print.Form, print.Place);
  if (!opened) return false;
  if (print.Show) print.Show();
  if (!SameIdForAll(run)) {
    run.IdHeading = "Id Char ";
    run.IdUnderline = std::string(8, '\xC4');
  }
  return true;
}

// The sections of a screen's records as Next hands them over, or the no-screen notice when it has
// none. Completed when the report may go on; on any other end the report is closed.
template <typename NextRecord>
ReportEnd PrintRecords(DocumentRun& run, const ReportRun& print, NextRecord next) {
  Section last_section = Section::None;
  // Whether a row image was printed is kept apart from its row, since row 0 is a screen row too.
  bool row_printed = false;
  int32_t last_row = 0;
  bool printed = false;

  while (const std::optional<ScreenRecord> record = next()) {
    AdvanceSpinner(run.Spinner);
    printed = true;
    const Section section = SectionOf(*record);
    if (section != last_section) {
      PrintBand(run, SectionHeading(section));
      last_section = section;
    }
    if (const ScreenRow* row = std::get_if<ScreenRow>(&*record)) {
      if (row_printed) {
        for (int32_t blank = last_row + 1; blank < row->Row; ++blank) PrintBand(run, BlankLine);
      }
      CheckPageBreak(run, section);
      PrintRecord(run, *record);
      last_row = row->Row;
      row_printed = true;
    } else {
      CheckPageBreak(run, section);
      PrintRecord(run, *record);
      for (const std::string& note : std::get<ScreenField>(*record).Notes) {
        CheckPageBreak(run, section);
        PrintNote(run, note);
      }
      if (print.Show) print.Show();
      if (print.Abandon && print.Abandon()) {
        CloseReport(run);
        return ReportEnd::Abandoned;
      }
    }
  }

  if (!printed) PrintBand(run, NoScreenNotice);
  return ReportEnd::Completed;
}

// The screen in the work file.
ReportEnd PrintScreen(DocumentRun& run, const ReportRun& print) {
  ScreenReader reader(run);
  const ReportEnd end = PrintRecords(run, print, [&reader] { return reader.Next(); });
  // A record the work file failed to give back leaves the report short of it: what was written
  // goes, and never takes the place of a file.
  if (end == ReportEnd::Completed && reader.Failed()) {
    DiscardReport(run);
    return ReportEnd::WorkFileFailed;
  }
  return end;
}

// A screen made without the work file: its rows, then its fields.
ReportEnd PrintTypedScreen(DocumentRun& run, const ReportRun& print, const TypedScreen& screen) {
  size_t at = 0;
  return PrintRecords(run, print, [&]() -> std::optional<ScreenRecord> {
    if (at < screen.Rows.size()) return screen.Rows[at++];
    if (at < screen.Rows.size() + screen.Fields.size()) {
      return screen.Fields[at++ - screen.Rows.size()];
    }
    return std::nullopt;
  });
}

ReportEnd Finish(DocumentRun& run) {
  return CloseReport(run) ? ReportEnd::Completed : ReportEnd::WriteFailed;
}

// The text report: every further screen from a page of its own, the page numbers running on.
class TextReportWriter : public FormatWriter {
 public:
  TextReportWriter(DocumentRun& run, const ReportRun& print) : run_(run), print_(print) {}

  ReportEnd Screen(int number, bool) override {
    if (!Begin(number)) return ReportEnd::OpenFailed;
    return PrintScreen(run_, print_);
  }
  ReportEnd Typed(int number, const TypedScreen& screen) override {
    // The structure's pages name its own procedure; a SCREEN read after it names the one the
    // parse found for it, so the run's name is given back.
    const FixedText parsed = run_.ProcedureName;
    run_.ProcedureName = screen.Header.Procedure;
    const ReportEnd end =
        Begin(number) ? PrintTypedScreen(run_, print_, screen) : ReportEnd::OpenFailed;
    run_.ProcedureName = parsed;
    return end;
  }
  ReportEnd Finish() override { return lymvex::Finish(run_); }
  void Discard() override { DiscardReport(run_); }

 private:
  bool Begin(int number) {
    if (number == 0) return OpenForRun(run_, print_);
    // The new page's header names the screen's procedure.
    PrintBand(run_, PageFooter);
    PrintBand(run_, PageHeader);
    return true;
  }

  DocumentRun& run_;
  const ReportRun& print_;
};

}  // namespace

std::unique_ptr<FormatWriter> TextWriter(DocumentRun& run, const ReportRun& print,
                                         std::string_view) {
  return std::make_unique<TextReportWriter>(run, print);
}

ReportEnd PrintReport(DocumentRun& run, const ReportRun& print) {
  if (!OpenForRun(run, print)) return ReportEnd::OpenFailed;
  const ReportEnd end = PrintScreen(run, print);
  return end == ReportEnd::Completed ? Finish(run) : end;
}

ReportEnd ParseAndPrintReport(DocumentRun& run, const ReportRun& print, ParseEnd& parsed) {
  return ParseAndWriteReport(run, print, TextFormat(), run.InputFileName.Clipped(), parsed);
}

}  // namespace lymvex
