#include "report/windows_road.h"

#include <limits>

#include "parser/each_screen.h"
#include "parser/work_file.h"
#include "platform/codepage/source_encoding.h"
#include "platform/files/file_error.h"
#include "text/spinner.h"
#include "windows/window_reader.h"

namespace lymvex {

namespace {

constexpr char ControlCharShown = '^';
constexpr size_t PictureKept = 32;  // of a picture, as a SCREEN's field keeps it
constexpr size_t WindowLineWidth = 64 * 1024;

// As the printed report shows a text: control characters as "^".
std::string Printable(std::string text) {
  for (char& ch : text) {
    if (static_cast<uint8_t>(ch) < 0x20) ch = ControlCharShown;
  }
  return text;
}

ControlKind FieldKind(windows::ControlKind kind) {
  using K = windows::ControlKind;
  switch (kind) {
    case K::Entry:
      return ControlKind::Entry;
    case K::Spin:
      return ControlKind::Spin;
    case K::Combo:
      return ControlKind::Combo;
    case K::Text:
      return ControlKind::Text;
    case K::Button:
      return ControlKind::Button;
    case K::Check:
      return ControlKind::Check;
    case K::Option:
      return ControlKind::Option;
    case K::List:
      return ControlKind::List;
    case K::String:
      return ControlKind::String;
    default:
      return ControlKind::Other;
  }
}

DialogUnits Units(const windows::DialogRect& at) {
  return {at.X, at.Y, at.Width, at.Height};
}

std::vector<std::string> AttributeList(uint32_t attributes) {
  std::vector<std::string> words;
  const std::string joined = windows::AttributeWords(attributes);
  size_t start = 0;
  while (start < joined.size()) {
    const size_t end = std::min(joined.find(' ', start), joined.size());
    words.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

bool DrawnWithId(windows::ControlKind kind) {
  using K = windows::ControlKind;
  return kind == K::Entry || kind == K::Spin || kind == K::Combo || kind == K::Text ||
         kind == K::String;
}

using WindowPointer = std::shared_ptr<const windows::DocumentedWindow>;

// What the Windows road has handed to the writer so far.
struct Handed {
  int Number = 0;  // structures, SCREENs too
  ReportEnd End = ReportEnd::Completed;
};

// The first pass. A window that no SCREEN stands before goes to the writer as soon as it is read,
// so a source of windows alone is documented as a stream; the windows after a SCREEN wait in
// Later for the SCREENs' pass to take them in their turn. Screens tells where the SCREENs stand.
bool ReadWindowsOfSource(Run& run, FormatWriter& writer, Handed& handed,
                         std::vector<windows::WindowStructure>& later,
                         std::vector<int64_t>& screens) {
  const bool all = run.AllScreens != 0;
  const bool same_id = run.SameIdOption != 0;
  windows::WindowReader reader([&](windows::WindowStructure&& window) {
    if (!reader.ScreenLines().empty()) {
      if (all) later.push_back(std::move(window));
      return all;
    }
    handed.End = writer.Typed(handed.Number++,
                              WindowScreen(std::make_shared<const windows::DocumentedWindow>(
                                  windows::DocumentWindow(std::move(window), same_id))));
    return all && handed.End == ReportEnd::Completed;
  });
  int64_t lines = 0;
  std::string decoded;
  // The dialect's lines print long (a FORMAT string, a font's name): they are read whole.
  run.SourceFile.KeepUpTo(WindowLineWidth);
  while (!reader.Stopped() && run.SourceFile.Next()) {
    if (++lines % 10 == 0) AdvanceSpinner(run.Spinner);
    std::string_view line = run.SourceFile.Line();
    // A source saved in another character set is read as code page 437, as a SCREEN's is.
    if (run.SourceCodePage != platform::SourceEncoding::Cp437) {
      decoded.clear();
      platform::AppendAsCp437(decoded, line, run.SourceCodePage);
      line = decoded;
    }
    reader.Feed(line);
  }
  if (!reader.Stopped()) {
    if (platform::ErrorCode() != platform::EndOfFileCode) return false;
    reader.Finish();
  }
  screens = reader.ScreenLines();
  run.SourceFile.KeepUpTo(platform::TextFile::RecordWidth);
  return true;
}

// A parse that failed: what was begun is dropped; its error stays with the file that failed.
ReportEnd Failed(Run& run, FormatWriter& writer) {
  writer.Discard();
  run.SourceFile.Close();
  return ReportEnd::Abandoned;
}

}  // namespace

TypedScreen WindowScreen(WindowPointer window) {
  const windows::WindowStructure& structure = window->Window;
  const windows::DrawnWindow& drawn = window->Drawn;
  TypedScreen screen;
  screen.Header.Structure = structure.Kind == windows::WindowKind::Application
                                ? ScreenStructure::Application
                                : ScreenStructure::Window;
  screen.Header.Procedure = Printable(structure.Procedure);
  screen.Header.Title = Printable(structure.Title);
  screen.Header.At = Units(structure.At);
  // Rows count from 1 as the screen's do; each page's drawing stands a blank row below the last.
  const int64_t pitch = drawn.Layout.Frame.Rows + 1;
  int32_t last_row = 0;
  for (const windows::WindowDrawing& drawing : drawn.Drawings) {
    for (size_t j = 0; j < drawing.Rows.size(); ++j) {
      last_row = static_cast<int32_t>(drawing.Top + static_cast<int64_t>(j) + 1);
      screen.Rows.push_back({last_row, Printable(drawing.Rows[j])});
    }
  }
  // What the drawing leaves out, a blank row below it: the controls hidden at start that no
  // field list names, and the pages beyond the drawings.
  int32_t note_row = last_row + 1;
  for (const std::string& hidden : windows::HiddenControls(structure)) {
    screen.Rows.push_back({++note_row, Printable("    HIDE at start: " + hidden)});
  }
  if (drawn.PagesNotDrawn > 0) {
    screen.Rows.push_back({++note_row, "    (" + std::to_string(drawn.PagesNotDrawn) +
                                           " more TAB pages are not drawn)"});
  }
  for (const windows::WindowField& field : window->Fields) {
    ScreenField typed;
    typed.Section = field.Section == windows::FieldSection::Display ? FieldSection::Display
                                                                    : FieldSection::Entry;
    typed.Kind = FieldKind(field.Kind);
    // The field's place in the first drawing that shows it.
    int64_t page = 0;
    for (size_t k = 0; k < drawn.Drawings.size(); ++k) {
      if (drawn.Drawings[k].Shown[field.ControlIndex]) {
        page = static_cast<int64_t>(k);
        break;
      }
    }
    typed.Row = static_cast<int32_t>(field.Cell.Row + 1 + page * pitch);
    typed.Column = static_cast<int32_t>(field.Cell.Col + 1);
    typed.Id = field.IdChar;
    // Cut as a field record keeps them, so a window's field reads as a screen's.
    typed.Use = Printable(field.Use.substr(0, ScreenFieldRecord::UseWidth));
    typed.Format = Printable(field.Format.substr(0, PictureKept));
    if (DrawnWithId(field.Kind) && drawn.GridChars[field.ControlIndex] != ' ') {
      typed.Width = static_cast<int32_t>(field.Cell.Cols);
    }
    typed.At = Units(structure.Controls[field.ControlIndex].At);
    typed.Cells = static_cast<int32_t>(field.Cell.Cols);
    typed.Page = Printable(field.Page);
    typed.Attributes = AttributeList(field.Attributes);
    for (const std::string& note : field.Notes) typed.Notes.push_back(Printable(note));
    screen.Fields.push_back(std::move(typed));
  }
  screen.Window = std::move(window);
  return screen;
}

ReportEnd WriteWindowsReport(Run& run, FormatWriter& writer, ParseEnd& parsed, bool* found) {
  parsed = ParseEnd::Done;
  if (found) *found = false;
  const bool all = run.AllScreens != 0;
  const bool same_id = run.SameIdOption != 0;
  Handed handed;
  std::vector<windows::WindowStructure> later;
  std::vector<int64_t> screens;
  if (!ReadWindowsOfSource(run, writer, handed, later, screens)) {
    parsed = ParseEnd::SourceFailed;
    return Failed(run, writer);
  }
  if (handed.End != ReportEnd::Completed) {
    run.SourceFile.Close();
    return handed.End;
  }

  size_t next = 0;
  // The windows that stand before the line, handed over in their turn.
  const auto windows_before = [&](int64_t line) {
    while (handed.End == ReportEnd::Completed && next < later.size() &&
           later[next].SourceLine < line) {
      handed.End = writer.Typed(handed.Number++,
                                WindowScreen(std::make_shared<const windows::DocumentedWindow>(
                                    windows::DocumentWindow(std::move(later[next++]), same_id))));
    }
  };
  if (!screens.empty() && (all || handed.Number == 0)) {
    // The SCREENs as the lenient reading reads them, from the source's first line again.
    const uint8_t lenient = run.LenientReading;
    run.LenientReading = 1;
    run.SourceFile.Rewind();
    if (platform::ErrorCode() == platform::LYMVEX_OK) {
      size_t screen = 0;
      parsed = ParseEachScreen(run, [&](int, bool screen_found) {
        if (!screen_found) return true;
        windows_before(screen < screens.size() ? screens[screen]
                                               : std::numeric_limits<int64_t>::max());
        ++screen;
        if (handed.End != ReportEnd::Completed) return false;
        handed.End = writer.Screen(handed.Number++, true);
        return handed.End == ReportEnd::Completed && all;
      });
    } else {
      parsed = ParseEnd::SourceFailed;
    }
    run.LenientReading = lenient;
    if (parsed != ParseEnd::Done) return Failed(run, writer);
  }
  run.SourceFile.Close();
  windows_before(std::numeric_limits<int64_t>::max());
  if (handed.End != ReportEnd::Completed) return handed.End;
  if (found) *found = handed.Number > 0;
  // A source without a structure gives the notice, as one without a SCREEN does.
  const ReportEnd end = handed.Number == 0 ? writer.Screen(0, false) : ReportEnd::Completed;
  return end == ReportEnd::Completed ? writer.Finish() : end;
}

}  // namespace lymvex
