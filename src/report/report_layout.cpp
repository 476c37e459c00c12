#include "report/report_layout.h"

#include "parser/run.h"
#include "parser/work_file.h"
#include "platform/codepage/cp437.h"
#include "platform/files/keyed_file.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

constexpr char HLine = '\xC4';  // the single horizontal line of the PC box characters
constexpr size_t FormatColumnWidth = 20;

// By band number.
const std::vector<int> BandHeights = {0, 3, 1, 1, 1, 6, 6, 1, 4, 3, 1};

// One printed line, its texts placed at 1-based columns.
class Line {
 public:
  Line& At(int column, std::string_view text) {
    const size_t start = static_cast<size_t>(column - 1);
    if (text_.size() < start) text_.resize(start, ' ');
    text_.replace(start, std::min(text.size(), text_.size() - start), text);
    return *this;
  }
  Line& At(int column, const FixedText& text, int width) {
    return At(column, text.View().substr(0, std::min(width, text.Width())));
  }
  std::string Done() const {
    const size_t end = text_.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
  }

 private:
  std::string text_;
};

std::string PageNumberText(int32_t page_number) {
  // Two columns, right-aligned; a number of more digits keeps them all, running on to the right.
  std::string digits = std::to_string(page_number);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
  return digits;
}

std::vector<std::string> FieldHeading(const DocumentRun& run, std::string_view title) {
  return {"",
          "",
          Line().At(1, title).Done(),
          "",
          Line()
              .At(5, run.IdHeading, 8)
              .At(13, "      USE Variable                      Format")
              .Done(),
          Line()
              .At(5, run.IdUnderline, 8)
              .At(15, std::string(36, HLine))
              .At(53, std::string(16, HLine))
              .Done()};
}

constexpr int FileNameLine = 2;  // of the page header
constexpr int FileNameColumns = 60;
constexpr std::string_view FileNameHeading = "         File Name: ";

// The header's file name line for output in UTF-8: a name in UTF-8 beyond ASCII as it is (cut to
// its characters that fit), rather than through code page 437, which lacks many of them; "" for
// any other name, which the code page 437 line shows whole.
std::string FileNameLineInUtf8(const DocumentRun& run, int band, int line) {
  if (band != PageHeader || line != FileNameLine) return {};
  const std::string_view name = run.InputFileName.Clipped();
  std::string shown;
  bool beyond_ascii = false;
  for (size_t at = 0, count = 0; at < name.size() && count < FileNameColumns; ++count) {
    char32_t ch;
    const size_t length = platform::Utf8CharAt(name, at, ch);
    if (ch == platform::NotACharacter) return {};
    beyond_ascii = beyond_ascii || ch >= 0x80;
    shown += ch < 0x20 ? std::string(run.ControlCharReplacement.View())
                       : std::string(name.substr(at, length));
    at += length;
  }
  if (!beyond_ascii) return {};
  shown.erase(shown.find_last_not_of(' ') + 1);
  return std::string(FileNameHeading) + shown;
}

platform::ReportLayout Layout(DocumentRun& run) {
  platform::ReportLayout layout;
  layout.PageLength = run.PageLimit;
  layout.HeaderBand = PageHeader;
  layout.FooterBand = PageFooter;
  layout.Heights = BandHeights;
  layout.Render = [&run](int band) { return BandLines(run, band); };
  layout.PageNumber = &run.PageNumber;
  layout.PageLine = &run.PageLine;
  layout.Utf8Line = [&run](int band, int line) { return FileNameLineInUtf8(run, band, line); };
  return layout;
}

FixedText Printable(const DocumentRun& run, const FixedText& name) {
  return ReplaceControlChars(name, 1, name.Width(), run.ControlCharReplacement);
}

// A file name, the file system's UTF-8, in the report's code page 437 ("?" where it has none).
FixedText PrintableName(const DocumentRun& run, const FixedText& name) {
  FixedText cp437(name.Width());
  cp437 = platform::NameToCp437(name.Clipped());
  return Printable(run, cp437);
}

}  // namespace

std::vector<std::string> BandLines(DocumentRun& run, int band) {
  switch (band) {
    case PageHeader:
      // Names may hold control characters (a file name any byte, a procedure line an Esc or a
      // CR), which must not reach the page raw.
      return {
          Line().At(70, "Page").At(75, PageNumberText(run.PageNumber)).Done(),
          Line().At(1, "    Procedure Name:").At(21, Printable(run, run.ProcedureName), 32).Done(),
          Line()
              .At(1, "         File Name:")
              .At(21, PrintableName(run, run.InputFileName), FileNameColumns)
              .Done()};
    case FieldLine:
    case LayoutLine:
    case FieldNote: {
      // Taken, not copied: the band prints its line once.
      std::vector<std::string> lines;
      if (run.PrintedLine) lines.push_back(std::move(*run.PrintedLine));
      return lines;
    }
    case PageFooter:
      return {platform::PrinterControl(run.PrinterType.Clipped(), "FORMFEED")};
    case BlankLine:
      return {Line().At(1, run.BlankText, 1).Done()};
    case EntryHeading:
      return FieldHeading(run, "    Entry Fields:");
    case DisplayHeading:
      return FieldHeading(run, "    Display Fields:");
    case LayoutHeading:
      return {"", "", "    Screen layout:", ""};
    case NoScreenNotice:
      return {"", "", "This procedure does not contain any SCREEN structure!"};
    default:
      return {};
  }
}

std::string RecordLine(const ScreenRecord& record) {
  if (const ScreenRow* row = std::get_if<ScreenRow>(&record)) {
    // A window wider than the screen keeps its width; a SCREEN's rows are its 80 columns.
    return Line().At(1, row->Text).Done();
  }
  const ScreenField& field = std::get<ScreenField>(record);
  return Line()
      .At(8, std::string_view(field.Id).substr(0, 1))
      .At(15, std::string_view(field.Use).substr(0, ScreenFieldRecord::UseWidth))
      .At(53, std::string_view(field.Format).substr(0, FormatColumnWidth))
      .Done();
}

std::vector<std::string> FilesTheReportKeeps(const Run& run) {
  // A work file in memory (the batch command's, the library's) has no name to keep.
  std::vector<std::string> kept;
  const std::string work_file = run.ScreenFieldFile.DiskName();
  if (!work_file.empty()) kept = platform::KeyedFileNames(work_file);
  if (!run.InputFileName.IsBlank()) kept.emplace_back(run.InputFileName.Clipped());
  return kept;
}

bool OpenReport(DocumentRun& run, ReportOpenFailure on_failure, const platform::TextForm& form,
                const ReportPlace& place) {
  run.Report.SetForm(form);
  run.Report.KeepFiles(FilesTheReportKeeps(run));
  run.Report.SetPlace(place.Links, place.Sources);
  return run.Report.Open(run.ReportDevice.Clipped(), Layout(run),
                         on_failure == ReportOpenFailure::Fail ? platform::OpenFailure::Fail
                                                               : platform::OpenFailure::UsePrinter);
}

bool OpenReportOnDescriptor(DocumentRun& run, int fd, std::string_view name,
                            const platform::TextForm& form, bool given) {
  run.Report.SetForm(form);
  return run.Report.OpenDescriptor(
      fd, name, Layout(run),
      given ? platform::ReportOutput::Descriptor::Given : platform::ReportOutput::Descriptor::Lent);
}

void PrintBand(DocumentRun& run, int band) {
  run.Report.Print(band);
}
void PrintRecord(DocumentRun& run, const ScreenRecord& record) {
  run.PrintedLine = RecordLine(record);
  run.Report.Print(std::holds_alternative<ScreenRow>(record) ? LayoutLine : FieldLine);
  run.PrintedLine.reset();
}
void PrintNote(DocumentRun& run, std::string_view note) {
  run.PrintedLine = Line().At(17, note).Done();
  run.Report.Print(FieldNote);
  run.PrintedLine.reset();
}
void WriteReportBytes(DocumentRun& run, std::string_view bytes) {
  run.Report.Write(bytes);
}
int BandHeight(int band) {
  return band > 0 && band < static_cast<int>(BandHeights.size()) ? BandHeights[band] : 0;
}
bool CloseReport(DocumentRun& run) {
  return run.Report.Close();
}
void DiscardReport(DocumentRun& run) {
  run.Report.Discard();
}
bool ReportIsOpen(const DocumentRun& run) {
  return run.Report.IsOpen();
}
std::string ReportPath(const DocumentRun& run) {
  return run.Report.Path();
}

}  // namespace lymvex
