#include "report/windows_road.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

#include "parser/id_chars.h"
#include "parser/work_file.h"
#include "platform/codepage/source_encoding.h"
#include "platform/files/file_error.h"
#include "text/spinner.h"
#include "windows/window_reader.h"

namespace lymvex {

namespace {

constexpr char ControlCharShown = '^';
constexpr size_t PictureKept = 32;  // of a picture, as a SCREEN's field keeps it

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

// The Windows reader beside the SCREENs' reading, fed every line that reading reads in the same
// pass; while it stands outside any structure, lines are turned away by their first words
// before they reach it. Once the report is known to hold nothing of the rest, the reading ends.
class WindowsBeside final : public LineWatcher {
 public:
  explicit WindowsBeside(windows::WindowReader& reader) : reader_(reader) { Sift(); }
  // The lines passed over since the last one fed are counted in, the header waiting among them
  // kept in its place.
  void CatchUp() {
    if (header_waits_) {
      header_waits_ = false;
      reader_.Skip(passed_before_header_);
      passed_ -= passed_before_header_;
      reader_.KeepHeader(std::string_view(header_.data(), header_length_), header_keyword_end_);
    }
    reader_.Skip(passed_);
    passed_ = 0;
  }
  void End() {
    ended_ = true;
    sieve_ = nullptr;  // every line is Seen, and refused
  }
  bool Ended() const { return ended_; }

 private:
  // A line fed after the lines passed over before it; false once the reading has ended.
  bool See(std::string_view line, FirstWordsFound found) override {
    if (ended_) return false;
    CatchUp();
    // Seen only when the sieve let the line through, or when there is none to ask.
    reader_.FeedLooked(line, found.LabelEnd);
    if (!ended_) Sift();
    return !ended_;
  }
  bool SeeHeader(std::string_view line, FirstWordsFound found, size_t word,
                 size_t word_end) override {
    // A header the reader would only keep waits here for the next line it is fed: most
    // procedures show it none, and the next header takes the waiting one's place.
    if (sieve_ && line.size() <= header_.size() &&
        reader_.TakesAsHeader(line, found.LabelEnd, word, word_end)) {
      if (header_waits_) ++passed_;  // the one it replaces is a line passed over
      header_waits_ = true;
      passed_before_header_ = passed_;
      std::copy_n(line.data(), line.size(), header_.data());
      header_length_ = line.size();
      header_keyword_end_ = word_end;
      return true;
    }
    return See(line, found);
  }
  void Sift() { sieve_ = reader_.Idle() ? &windows::OutsideSieve : nullptr; }

  windows::WindowReader& reader_;
  bool ended_ = false;
  // The header waiting to be kept, and the lines passed over before it.
  bool header_waits_ = false;
  uint64_t passed_before_header_ = 0;
  std::array<char, 256> header_;
  size_t header_length_ = 0;
  size_t header_keyword_end_ = 0;
};

// The SCREENs as the lenient reading reads them, from the source's current line, each in the work
// file in its turn when Each is called with its number; false stops. The source stays open after a
// SCREEN's close (the run reads every SCREEN), so that the reading may go on.
ParseEnd EachLenientScreen(Run& run, const std::function<bool(size_t)>& each) {
  for (size_t screen = 0;; ++screen) {
    if (screen > 0) {
      // Every screen's Id characters start as the first screen's did.
      StartIdCounters(run);
      run.ScreenFieldFile.Empty();
      if (platform::ErrorCode() != platform::LYMVEX_OK) return ParseEnd::WorkFileFailed;
    }
    bool found = false;
    const ParseEnd end = ParseNextScreen(run, found);
    if (end != ParseEnd::Done || !found || !each(screen) || !run.SourceFile.IsOpen()) return end;
  }
}

// The lines the SCREENs' reading left unread, for the Windows reader alone; false when the source
// failed to read.
bool ReadRestOfSource(Run& run, windows::WindowReader& reader) {
  std::string decoded;
  while (!reader.Stopped() && run.SourceFile.IsOpen() && run.SourceFile.Next()) {
    AdvanceSpinner(run.Spinner);
    // A source saved in another character set is read as code page 437, as a SCREEN's is.
    reader.Feed(platform::AsCp437(decoded, run.SourceFile.Line(), run.SourceCodePage));
  }
  if (reader.Stopped()) return true;
  // A source the SCREENs' reading closed was read to its end.
  if (run.SourceFile.IsOpen() && platform::ErrorCode() != platform::EndOfFileCode) return false;
  reader.Finish();
  return true;
}

// The reading of the first SCREEN alone goes on past its close to the next line that holds
// anything, and past the comments there; false when the source failed to read.
bool ReadPastClose(Run& run) {
  do {
    if (!ReadSourceLine(run)) return !run.SourceFile.Error().Failed();
  } while (run.Parser.LineLen == 0);
  SkipCommentLines(run);
  return !run.SourceFile.Error().Failed();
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

// In source order: the windows that no SCREEN stands before go to the writer as soon as they are
// read, so a source of windows alone is documented as a stream; a window after a SCREEN waits
// for the SCREENs before it. A SCREEN is placed by the line the Windows reader saw it on; a SCREEN
// the lenient reading finds before the Windows reader has seen as many sends the road to read the
// rest of the source for windows, and the SCREENs from the first line again.
ReportEnd WriteWindowsReport(Run& run, FormatWriter& writer, ParseEnd& parsed, bool* found) {
  parsed = ParseEnd::Done;
  if (found) *found = false;
  const bool all = run.AllScreens != 0;
  const bool same_id = run.SameIdOption != 0;
  Handed handed;
  std::vector<windows::WindowStructure> later;
  const auto hand_window = [&](windows::WindowStructure&& window) {
    handed.End = writer.Typed(handed.Number++,
                              WindowScreen(std::make_shared<const windows::DocumentedWindow>(
                                  windows::DocumentWindow(std::move(window), same_id))));
  };
  WindowsBeside* beside = nullptr;
  int windows_first = 0;  // handed before any SCREEN was seen
  windows::WindowReader reader([&](windows::WindowStructure&& window) {
    if (!reader.ScreenLines().empty()) {
      if (all) later.push_back(std::move(window));
      return all;
    }
    hand_window(std::move(window));
    ++windows_first;
    // The first structure alone, or a writer that failed: nothing more is to be read.
    const bool more = all && handed.End == ReportEnd::Completed;
    if (!more && beside) beside->End();
    return more;
  });
  WindowsBeside watcher(reader);
  beside = &watcher;

  size_t next = 0;
  // A SCREEN in its turn: the windows that stand before the line the Windows reader saw it on
  // first. False when nothing more is to be handed.
  const auto hand_screen = [&](size_t screen) {
    const std::vector<int64_t>& screens = reader.ScreenLines();
    const int64_t line =
        screen < screens.size() ? screens[screen] : std::numeric_limits<int64_t>::max();
    while (handed.End == ReportEnd::Completed && next < later.size() &&
           later[next].SourceLine < line) {
      hand_window(std::move(later[next++]));
    }
    if (handed.End != ReportEnd::Completed) return false;
    handed.End = writer.Screen(handed.Number++, true);
    return handed.End == ReportEnd::Completed && all;
  };

  // The dialect's lines print long (a FORMAT string, a font's name): they are read whole, as the
  // lenient reading reads them.
  const uint8_t lenient = run.LenientReading;
  const uint8_t all_screens = run.AllScreens;
  const FixedText procedure = run.ProcedureName;
  run.LenientReading = 1;
  run.AllScreens = 1;
  run.Watcher = &watcher;
  size_t screens_read = 0;
  bool ahead = false;        // a SCREEN the Windows reader has not seen yet
  bool past_failed = false;  // the reading past the first SCREEN's close
  parsed = EachLenientScreen(run, [&](size_t screen) {
    screens_read = screen + 1;
    if (watcher.Ended()) return false;
    if (reader.ScreenLines().size() <= screen) {
      ahead = true;
      return false;
    }
    if (!all) {
      // The first SCREEN is the report; its reading ends as the first SCREEN's always does.
      run.Watcher = nullptr;
      past_failed = run.SourceFile.IsOpen() && !ReadPastClose(run);
      if (past_failed) return false;
    }
    return hand_screen(screen);
  });
  if (past_failed) parsed = ParseEnd::SourceFailed;
  run.Watcher = nullptr;
  watcher.CatchUp();
  if (parsed == ParseEnd::Done && !watcher.Ended() && handed.End == ReportEnd::Completed) {
    if (!ahead && screens_read > 0 && !all) {
      // The first SCREEN is the report: the rest of the source holds nothing for it.
    } else if (!ReadRestOfSource(run, reader)) {
      parsed = ParseEnd::SourceFailed;
    } else if (ahead && handed.End == ReportEnd::Completed && !reader.ScreenLines().empty() &&
               (all || windows_first == 0)) {
      // The SCREEN read ahead is still in the work file; those after it are read again.
      const size_t held = screens_read - 1;
      if (hand_screen(held) && run.SourceFile.IsOpen()) {
        run.SourceFile.Rewind();
        if (platform::ErrorCode() != platform::LYMVEX_OK) {
          parsed = ParseEnd::SourceFailed;
        } else {
          run.ProcedureName = procedure;
          StartIdCounters(run);
          run.ScreenFieldFile.Empty();
          parsed = platform::ErrorCode() != platform::LYMVEX_OK
                       ? ParseEnd::WorkFileFailed
                       : EachLenientScreen(run, [&](size_t screen) {
                           return screen <= held || hand_screen(screen);
                         });
        }
      }
    }
  }
  run.LenientReading = lenient;
  run.AllScreens = all_screens;
  if (parsed != ParseEnd::Done) return Failed(run, writer);
  run.SourceFile.Close();
  while (handed.End == ReportEnd::Completed && next < later.size()) {
    hand_window(std::move(later[next++]));
  }
  if (handed.End != ReportEnd::Completed) return handed.End;
  // Where no SCREEN is documented in its turn, the road names no procedure the SCREENs' reading
  // passed: the notice names none.
  if (reader.ScreenLines().empty() || (!all && windows_first > 0)) run.ProcedureName = procedure;
  if (found) *found = handed.Number > 0;
  if (handed.Number > 0) return writer.Finish();
  // A source without a structure gives the notice, as one without a SCREEN does; a SCREEN the
  // lenient reading found but the road does not document leaves nothing of it in the work file.
  run.ScreenFieldFile.Empty();
  if (platform::ErrorCode() != platform::LYMVEX_OK) {
    parsed = ParseEnd::WorkFileFailed;
    writer.Discard();
    return ReportEnd::Abandoned;
  }
  const ReportEnd end = writer.Screen(0, false);
  return end == ReportEnd::Completed ? writer.Finish() : end;
}

}  // namespace lymvex
