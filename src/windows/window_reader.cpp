#include "windows/window_reader.h"

#include <array>
#include <cctype>
#include <utility>

#include "parser/tokenizer.h"
#include "text/byte_search.h"
#include "text/fixed_text.h"
#include "windows/list_format.h"
#include "windows/window_syntax.h"

namespace lymvex::windows {

// A label's end that the parse's look hands on (FirstWordsFound) is where its own word characters
// end: the sieve must take each of them for a byte of a word too.
static_assert([] {
  for (int ch = 0; ch < 256; ++ch) {
    if (WordChars[ch] && !(OutsideSieve.Bytes[ch] & WordByte)) return false;
  }
  return true;
}());

namespace {

struct KindName {
  ControlKind Kind;
  const char* Keyword;
};

constexpr std::array<KindName, 27> KindNames = {{
    {ControlKind::Prompt, "PROMPT"},     {ControlKind::String, "STRING"},
    {ControlKind::Entry, "ENTRY"},       {ControlKind::Spin, "SPIN"},
    {ControlKind::Combo, "COMBO"},       {ControlKind::Text, "TEXT"},
    {ControlKind::Button, "BUTTON"},     {ControlKind::Check, "CHECK"},
    {ControlKind::Radio, "RADIO"},       {ControlKind::Option, "OPTION"},
    {ControlKind::Group, "GROUP"},       {ControlKind::Sheet, "SHEET"},
    {ControlKind::Tab, "TAB"},           {ControlKind::List, "LIST"},
    {ControlKind::Box, "BOX"},           {ControlKind::Panel, "PANEL"},
    {ControlKind::Line, "LINE"},         {ControlKind::Ellipse, "ELLIPSE"},
    {ControlKind::Image, "IMAGE"},       {ControlKind::Region, "REGION"},
    {ControlKind::Progress, "PROGRESS"}, {ControlKind::Ole, "OLE"},
    {ControlKind::Slider, "SLIDER"},     {ControlKind::Menubar, "MENUBAR"},
    {ControlKind::Menu, "MENU"},         {ControlKind::Item, "ITEM"},
    {ControlKind::Toolbar, "TOOLBAR"},
}};

ControlKind KindOf(std::string_view keyword) {
  for (const KindName& name : KindNames) {
    if (keyword == name.Keyword) return name.Kind;
  }
  return ControlKind::Other;
}

bool IsProcedureWord(std::string_view word) {
  return word == "PROCEDURE" || word == "FUNCTION";
}

bool IsWindowWord(std::string_view word) {
  return word == "WINDOW" || word == "APPLICATION";
}

// The next word from At, past blanks and TABs.
std::string_view NextWord(std::string_view line, size_t& at) {
  const size_t start = PastBlanks(line, at);
  at = PastWord(OutsideSieve, line, start);
  return line.substr(start, at - start);
}

// Where a procedure's header on a line of its own, with no literal, comment or continuation,
// has its parameters (or the line's end when it has none), At just after its keyword; nullopt
// for any other header. Such a header is taken without taking the line apart as a statement.
std::optional<size_t> PlainProcedureHeader(std::string_view line, size_t at) {
  // The label and the keyword are words, so a byte of these anywhere is after them, or a TAB
  // between them.
  if (HoldsAnyOf(line, '\'', ';', '!', '|', '\t')) return std::nullopt;
  while (at < line.size() && line[at] == ' ') ++at;
  if (at >= line.size() || line[at] != '(') {
    // A header ending in "." closes nothing outside a structure; anything else is read whole.
    const bool blank = line.find_first_not_of(std::string_view(" \0", 2), at) == line.npos;
    return blank ? std::optional<size_t>(line.size()) : std::nullopt;
  }
  // A ")" closes the parameters, with no "(" before it.
  const size_t close = line.find(')', at + 1);
  if (close == line.npos || line.substr(at + 1, close - at - 1).find('(') != line.npos) {
    return std::nullopt;
  }
  return at;
}

// The procedure's name and parameters as ProcedureTitle gives them, from a plain header whose
// parameters stand at params.
std::string PlainProcedureTitle(std::string_view line, size_t params_at) {
  size_t at = 0;
  std::string title(NextWord(line, at));
  if (params_at >= line.size()) return title;
  title += '(';
  const size_t close = line.find(')', params_at);
  const std::string_view params = line.substr(params_at + 1, close - params_at - 1);
  for (size_t start = 0;;) {
    const size_t comma = params.find(',', start);
    if (start > 0) title += ", ";
    title += TrimBlanks(params.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return title + ")";
}

// What a line outside any structure is to the reader: a procedure's header, or another that may
// matter (a window's, a SCREEN's, the start of a MAP, CLASS or INTERFACE, whose PROCEDUREs are no
// procedures, an OMIT); most lines of a source are code, passed over without being taken apart.
// At ends after the word that tells; label_end, when not npos, is where the label is known to end.
enum class OutsideLine { Nothing, Procedure, Other };
OutsideLine LookOutside(std::string_view line, size_t& at, size_t label_end) {
  const bool labelled = !line.empty() && line[0] != ' ' && line[0] != '\t';
  if (labelled) {
    if (label_end != std::string_view::npos) {
      at = label_end;
    } else {
      NextWord(line, at);
    }
  }
  at = PastBlanks(line, at);
  if (at >= line.size()) return OutsideLine::Nothing;
  // The word at At is the keyword: at Ends after it.
  const auto is = [&](std::string_view keyword) {
    const size_t end = at + keyword.size();
    if (!StartsWithKeyword(line.substr(at), keyword) || !EndsWord(line, end)) return false;
    at = end;
    return true;
  };
  const auto other = [](bool matters) {
    return matters ? OutsideLine::Other : OutsideLine::Nothing;
  };
  // The first letter rules out most words before any comparison.
  switch (UpperChar(line[at])) {
    case 'W':
      return other(is("WINDOW"));
    case 'A':
      return other(is("APPLICATION"));
    case 'M':
      return other(is("MAP"));
    case 'O':
      return other(is("OMIT"));
    case 'P':
      return labelled && is("PROCEDURE") ? OutsideLine::Procedure : OutsideLine::Nothing;
    case 'F':
      return labelled && is("FUNCTION") ? OutsideLine::Procedure : OutsideLine::Nothing;
    case 'S':
      return other(labelled && is("SCREEN"));
    case 'C':
      return other(labelled && is("CLASS"));
    case 'I':
      return other(labelled && is("INTERFACE"));
    default:
      return OutsideLine::Nothing;
  }
}

bool IsEnd(const std::vector<Call>& calls) {
  return calls.size() == 1 && calls[0].Name == "END" && !calls[0].HasArgs;
}

std::string ArgText(const Call& call, size_t index) {
  return index < call.Args.size() ? std::string(call.Args[index]) : std::string();
}

std::optional<int64_t> ArgNumber(const Call& call, size_t index) {
  return index < call.Args.size() ? NumberValue(call.Args[index]) : std::nullopt;
}

DialogRect ReadAt(const Call& call) {
  return {ArgNumber(call, 0), ArgNumber(call, 1), ArgNumber(call, 2), ArgNumber(call, 3)};
}

uint32_t AttributeBit(std::string_view name) {
  if (name == "REQ") return Req;
  if (name == "READONLY") return ReadOnly;
  if (name == "DISABLE") return Disable;
  if (name == "HIDE") return Hide;
  if (name == "SKIP") return Skip;
  return 0;
}

// "Name(params)" as the report's header shows a procedure.
std::string ProcedureTitle(const std::string& label, const Call& call) {
  if (!call.HasArgs) return label;
  std::string params;
  for (size_t i = 0; i < call.Args.size(); ++i) {
    if (i > 0) params += ", ";
    params += call.Args[i];
  }
  return label + "(" + params + ")";
}

void ReadFirstArgument(Control& control, const Call& call) {
  if (call.Args.empty()) return;
  const std::string_view first = call.Args[0];
  if (!first.empty() && first.front() == '@') {
    control.Picture = std::string(first);
  } else if (const std::optional<std::string> literal = LiteralValue(first)) {
    (control.Kind == ControlKind::Image ? control.File : control.Text) = *literal;
  } else {
    control.Text = std::string(first);
  }
}

}  // namespace

bool IsStructure(ControlKind kind) {
  switch (kind) {
    case ControlKind::Option:
    case ControlKind::Group:
    case ControlKind::Sheet:
    case ControlKind::Tab:
    case ControlKind::Menubar:
    case ControlKind::Menu:
    case ControlKind::Toolbar:
    case ControlKind::Ole:
      return true;
    default:
      return false;
  }
}

std::string WithoutHotKey(const std::string& text) {
  std::string shown;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '&') {
      if (at + 1 < text.size() && text[at + 1] == '&') shown += '&';
      if (at + 1 < text.size() && text[at + 1] == '&') ++at;
      continue;
    }
    shown += text[at];
  }
  return shown;
}

WindowReader::WindowReader(Each each)
    : each_(std::move(each)), statements_([this](const WindowStatement& s) { Take(s); }) {}

void WindowReader::FeedLine(std::string_view line, size_t label_end) {
  if (!omit_until_.empty()) {
    // The block ends with the line that holds its terminator, which is passed over too.
    if (line.find(omit_until_) != std::string_view::npos) omit_until_.clear();
    statements_.Skip();
    return;
  }
  if (!in_window_ && region_depth_ == 0 && !statements_.Continuing()) {
    size_t at = 0;
    const OutsideLine look = LookOutside(line, at, label_end);
    if (look == OutsideLine::Nothing) {
      statements_.Skip();
      return;
    }
    // Most procedures hold no window: the title is made when one does. A header that neither
    // goes on to the next line nor holds another statement changes nothing else, so it is kept
    // as it stands until then.
    if (look == OutsideLine::Procedure && !HoldsAnyOf(line, '|', ';')) {
      KeepHeader(line, at);
      return;
    }
  }
  statements_.Feed(line);
}

void WindowReader::KeepHeader(std::string_view line, size_t keyword_end) {
  header_.assign(line);
  header_keyword_end_ = keyword_end;
  statements_.Skip();
}

std::string WindowReader::KeptHeaderTitle() const {
  if (const std::optional<size_t> params = PlainProcedureHeader(header_, header_keyword_end_)) {
    return PlainProcedureTitle(header_, *params);
  }
  // Taken apart as any statement is: the header is one statement of one line.
  std::string title;
  StatementReader header([&](const WindowStatement& statement) {
    const std::vector<Call> calls = SplitDeclaration(statement.Body);
    if (!calls.empty()) title = ProcedureTitle(statement.Label, calls[0]);
  });
  header.Feed(header_);
  return title;
}

void WindowReader::Finish() {
  if (stopped_) return;
  statements_.Finish();
  if (in_window_) EndWindow(false);
}

void WindowReader::Take(const WindowStatement& statement) {
  if (stopped_) return;
  const std::vector<Call> calls = SplitDeclaration(statement.Body);
  // OMIT with a terminator alone passes over the lines up to it; one with a condition is the
  // compiler's to judge, and is read through.
  if (!calls.empty() && calls[0].Name == "OMIT" && calls[0].Args.size() == 1) {
    omit_until_ = LiteralValue(calls[0].Args[0]).value_or("");
    return;
  }
  if (in_window_) {
    const std::string_view key = calls.empty() ? std::string_view() : calls[0].Name;
    // A window left open ends where its procedure's code or the next procedure begins.
    const bool ends_window =
        key == "CODE" || IsWindowWord(key) || (IsProcedureWord(key) && !statement.Label.empty());
    if (!ends_window) {
      if (IsEnd(calls)) {
        Close(1);
      } else if (!calls.empty()) {
        TakeControl(statement, calls);
      }
      Close(statement.Closes);
      return;
    }
    EndWindow(false);
    if (stopped_) return;
  }
  TakeOutside(statement, calls);
}

void WindowReader::TakeOutside(const WindowStatement& statement, const std::vector<Call>& calls) {
  if (calls.empty()) {
    region_depth_ = std::max(0, region_depth_ - statement.Closes);
    return;
  }
  const std::string& key = calls[0].Name;
  if (key == "MAP" || key == "CLASS" || key == "INTERFACE" ||
      (region_depth_ > 0 && key == "MODULE")) {
    region_depth_ += 1 - statement.Closes;
    region_depth_ = std::max(0, region_depth_);
    return;
  }
  if (region_depth_ > 0) {
    if (IsEnd(calls)) --region_depth_;
    region_depth_ = std::max(0, region_depth_ - statement.Closes);
    return;
  }
  if (IsProcedureWord(key) && !statement.Label.empty()) {
    procedure_ = ProcedureTitle(statement.Label, calls[0]);
    header_.clear();
    return;
  }
  if (key == "SCREEN" && !statement.Label.empty()) screen_lines_.push_back(statement.Line);
  if (!IsWindowWord(key)) return;
  window_ = WindowStructure{};
  window_.Kind = key == "APPLICATION" ? WindowKind::Application : WindowKind::Window;
  window_.Label = statement.Label;
  if (!header_.empty()) {
    procedure_ = KeptHeaderTitle();
    header_.clear();
  }
  window_.Procedure = procedure_;
  window_.SourceLine = statement.Line;
  if (!calls[0].Args.empty()) window_.Title = LiteralValue(calls[0].Args[0]).value_or("");
  for (size_t i = 1; i < calls.size(); ++i) {
    if (calls[i].Name == "AT") window_.At = ReadAt(calls[i]);
    if (calls[i].Name == "FONT") {
      window_.FontName = calls[i].Args.empty() ? "" : LiteralValue(calls[i].Args[0]).value_or("");
      window_.FontSize = ArgNumber(calls[i], 1).value_or(0);
    }
  }
  in_window_ = true;
  open_.clear();
  Close(statement.Closes);
}

void WindowReader::TakeControl(const WindowStatement& statement, const std::vector<Call>& calls) {
  Control control;
  control.Keyword = calls[0].Name;
  control.Kind = KindOf(control.Keyword);
  control.Label = statement.Label;
  control.SourceLine = statement.Line;
  control.Parent = open_.empty() ? -1 : open_.back();
  ReadFirstArgument(control, calls[0]);
  for (size_t i = 1; i < calls.size(); ++i) {
    const Call& call = calls[i];
    if (call.Name == "AT") {
      control.At = ReadAt(call);
    } else if (call.Name == "USE") {
      control.Use = ArgText(call, 0);
    } else if (call.Name == "FROM") {
      control.From = ArgText(call, 0);
    } else if (call.Name == "FORMAT") {
      if (!call.Args.empty())
        control.Columns = FormatColumns(LiteralValue(call.Args[0]).value_or(""));
    } else if (call.Name == "DROP") {
      control.Drop = true;
    } else if (call.Name == "VALUE") {
      for (const std::string_view arg : call.Args) {
        control.Values.push_back(LiteralValue(arg).value_or(std::string(arg)));
      }
    } else {
      control.Attributes |= AttributeBit(call.Name);
    }
  }
  window_.Controls.push_back(std::move(control));
  if (IsStructure(window_.Controls.back().Kind)) {
    open_.push_back(static_cast<int>(window_.Controls.size()) - 1);
  }
}

void WindowReader::Close(int count) {
  for (; count > 0 && in_window_; --count) {
    if (open_.empty()) {
      EndWindow(true);
    } else {
      open_.pop_back();
    }
  }
}

void WindowReader::EndWindow(bool closed) {
  in_window_ = false;
  open_.clear();
  window_.Closed = closed;
  if (!each_(std::move(window_))) stopped_ = true;
  window_ = WindowStructure{};
}

std::vector<WindowStructure> ReadWindows(std::string_view source) {
  std::vector<WindowStructure> windows;
  WindowReader reader([&](WindowStructure&& window) {
    windows.push_back(std::move(window));
    return true;
  });
  while (!source.empty()) {
    const size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader.Feed(line);
    if (end == std::string_view::npos) break;
    source.remove_prefix(end + 1);
  }
  reader.Finish();
  return windows;
}

}  // namespace lymvex::windows
