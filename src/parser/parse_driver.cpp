#include "parser/parse_driver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "parser/controls.h"
#include "parser/lenient_lines.h"
#include "parser/parser_state.h"
#include "parser/program_globals.h"
#include "parser/tokenizer.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"
#include "text/spinner.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

// The first read of the source that failed, which the parse must not take for the end of the
// file.
platform::SavedError SourceFailure;

void NoteSourceFailure() {
  if (platform::ErrorCode() != platform::EndOfFileCode && SourceFailure.Code == platform::LYMVEX_OK)
    SourceFailure = platform::SaveError();
}

// The current line in code page 437, for a source saved in another character set.
std::string DecodedLine;

// ReadSourceLine, inline for the parse's own loops: it runs for every line of the source.
inline bool ReadLine() {
  if (!SourceFile.Next()) {
    NoteSourceFailure();
    return false;
  }
  // Only the characters the line really has can be significant; the rest of the record is
  // padding, which Line gets when a handler keeps the line. The lenient reading has the whole
  // line, to take its statements apart; a statement is then handled as a line of its own.
  std::string_view line = SourceFile.Line();
  if (SourceCodePage != platform::SourceEncoding::Cp437) {
    DecodedLine.clear();
    platform::AppendAsCp437(DecodedLine, line, SourceCodePage);
    line = DecodedLine;
    if (!LenientReading) line = line.substr(0, platform::TextFile::RecordWidth);
  }
  Parser.Text = line;
  Parser.LineLen = std::min<int32_t>(LastNonBlank(Parser.Text), ParserState::LineWidth);
  return true;
}

bool IsLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool StartsLabel(char ch) {
  return IsLetter(ch) || ch == '_';
}

// Token = the next token, upper-cased; only its own characters need the change. Returns what
// a comparison of Token looks at: the rest of Token is padding.
std::string_view ReadUpperToken() {
  const std::string_view token = NextToken(LineText(), Parser.Pos, Parser.TokenClass);
  Parser.Token = token;
  const int length = std::min<int>(static_cast<int>(token.size()), Parser.Token.Width());
  for (int k = 1; k <= length; ++k) Parser.Token.Put(k, UpperChar(Parser.Token.At(k)));
  return SignificantPart(Parser.Token.View().substr(0, static_cast<size_t>(length)));
}

// An AT of the far end of the number range must not overflow the offset.
int32_t MinusOne(int32_t value) {
  return value == std::numeric_limits<int32_t>::min() ? value : value - 1;
}

// "Edit PROCEDURE(Rec)" gives Edit(Rec): the label and the parameter list up to its ")".
void TakeProcedureName() {
  const std::string_view line = Parser.Line.View();
  const size_t from = static_cast<size_t>(std::max(Parser.Pos, 1) - 1);
  size_t end = line.find(')', from);
  if (end == std::string_view::npos) end = line.find(' ', from);
  if (end == std::string_view::npos) end = 79;
  std::string_view params = end >= from ? line.substr(from, end - from + 1) : std::string_view();
  while (!params.empty() && params.front() == ' ') params.remove_prefix(1);
  // Built where it is kept: only what the name's width holds matters.
  std::array<char, ParserState::LineWidth> name;
  const std::string_view label = Parser.UseText.Clipped();
  const size_t from_label = std::min(label.size(), name.size());
  const size_t from_params = std::min(params.size(), name.size() - from_label);
  std::copy_n(label.data(), from_label, name.data());
  std::copy_n(params.data(), from_params, name.data() + from_label);
  ProcedureName = std::string_view(name.data(), from_label + from_params);
}

void ReadScreenHeader() {
  for (;;) {
    NextAttributeWord();
    if (Parser.Token.IsBlank()) return;
    if (Parser.Token.Upper() == "AT") {
      ParseRowCol();
      if (TokenIs(")")) {
        Parser.RowBase = MinusOne(Parser.CurRow);
        Parser.ColBase = MinusOne(Parser.CurCol);
      }
      return;
    }
  }
}

// Only "!" (also as an unclosed literal's text) and OMIT can start a comment.
bool MayStartComment(char lead) {
  return lead == '!' || lead == '\'' || lead == 'O' || lead == 'o';
}

// The first character of the line as read; a blank for an empty line, as the padded Line has.
char FirstChar() {
  return Parser.Text.empty() ? ' ' : Parser.Text.front();
}

// Whether the word from Pos could be PROCEDURE, FUNCTION or SCREEN: most labels outside a SCREEN
// name data, and their lines need neither a copy nor an upper-cased token.
bool MayDeclareProcedureOrScreen(std::string_view text, int32_t pos) {
  const size_t next =
      text.find_first_not_of(std::string_view(" \0", 2), static_cast<size_t>(pos - 1));
  if (next == std::string_view::npos) return false;
  switch (text[next]) {
    case 'P':
    case 'p':
    case 'F':
    case 'f':
    case 'S':
    case 's':
      return true;
    default:
      return false;
  }
}

void HandleSeekLine() {
  if (!StartsLabel(FirstChar())) return;
  const std::string_view text = Parser.Text.substr(0, static_cast<size_t>(Parser.LineLen));
  int32_t pos = 1, label_class = NoToken;
  const std::string_view label = NextToken(text, pos, label_class);
  if (!MayDeclareProcedureOrScreen(text, pos)) return;
  KeepLine();
  Parser.Pos = pos;
  Parser.TokenClass = label_class;
  Parser.UseText = label;
  const std::string_view word = ReadUpperToken();
  if (word == "PROCEDURE" || word == "FUNCTION") {
    TakeProcedureName();
  } else if (word == "SCREEN") {
    ReadScreenHeader();
    Parser.Phase = ParsePhase::InScreen;
  }
}

// The control after ROW(...) or COL(...); the lenient reading lets a structure stand there too,
// as in "ROW(2,1) REPEAT(16)".
void HandleControl() {
  if (LenientReading) {
    int32_t pos = Parser.Pos;
    int32_t word_class = NoToken;
    const FixedText word = FixedText::Exact(NextToken(LineText(), pos, word_class)).Upper();
    if (word_class == WordToken && (word == "REPEAT" || word == "OPTION")) {
      Parser.Pos = pos;
      Parser.TokenClass = word_class;
      Parser.ControlWord = word;
      if (word == "REPEAT") {
        OpenRepeat();
      } else {
        OpenOption();
      }
      return;
    }
  }
  ParseControl();
}

void HandleColLine() {
  ReadToken();
  if (!TokenIs("(")) return;
  ReadToken();
  if (Parser.TokenClass != NumberToken) {
    HandleControl();
    return;
  }
  Parser.CurCol = TextToInteger(Parser.Token);
  ReadToken();
  if (TokenIs(")")) HandleControl();
}

void ReadRepeatCount() {
  ReadToken();
  if (!TokenIs("(")) return;
  ReadToken();
  if (Parser.TokenClass != NumberToken) return;
  Parser.RepeatCount = static_cast<uint8_t>(TextToInteger(Parser.Token));
  ReadToken();
  if (!TokenIs(")")) Parser.RepeatCount = 0;
}

// A number argument followed by "," or ")": its value, with the token after it left in Token.
bool ReadNumberArgument(int32_t& value) {
  ReadToken();
  if (Parser.TokenClass != NumberToken) return false;
  value = TextToInteger(Parser.Token);
  ReadToken();
  return TokenIs(",") || TokenIs(")");
}

// "EVERY(r,c)": steps of less than 1 are passed over, so the defaults stand.
void ReadEvery() {
  ReadToken();
  if (!TokenIs("(")) return;
  int32_t rows = 0;
  if (!ReadNumberArgument(rows)) return;
  if (rows >= 1) Parser.EveryRows = rows;
  int32_t cols = 0;
  if (TokenIs(",") && ReadNumberArgument(cols) && cols >= 1) Parser.EveryCols = cols;
}

// The lenient reading's "REPEAT(n)" or "REPEAT(n,m)" with EVERY(r) or EVERY(r,c); INDEX and any
// other attribute are passed over. The structure is open whatever the counts, so its "." never
// closes the SCREEN; counts below 1 paint once.
void ReadLenientRepeat() {
  ReadToken();
  if (!TokenIs("(")) return;
  int32_t rows = 0;
  int32_t cols = 1;
  if (!ReadNumberArgument(rows)) return;
  if (TokenIs(",") && !ReadNumberArgument(cols)) return;
  if (!TokenIs(")")) return;
  Parser.RepeatOpen = true;
  Parser.RepeatRows = std::max(rows, 1);
  Parser.RepeatCols = std::max(cols, 1);
  Parser.EveryRows = 1;
  Parser.EveryCols = 0;
  for (;;) {
    NextAttributeWord();
    if (Parser.Token.IsBlank()) return;
    if (Parser.Token.Upper() == "EVERY") ReadEvery();
  }
}

// One "." closes the innermost structure: an open OPTION, then a REPEAT, then the SCREEN.
void CloseStructure() {
  if (Parser.InOption) {
    Parser.InOption = false;
  } else if (Parser.RepeatOpen) {
    Parser.RepeatOpen = false;
  } else if (Parser.RepeatCount != 0) {
    Parser.RepeatCount = 0;
  } else {
    Parser.Phase = ParsePhase::ScreenDone;
  }
}

// after_semicolon: the statement followed a ";" on its line, so a control may stand without a
// position of its own and takes the line's.
void HandleScreenLine(bool after_semicolon) {
  KeepLine();
  const char first = Parser.Line.At(1);
  if (StartsLabel(first)) {
    Parser.Pos = 1;
    Parser.UseText = NextToken(LineText(), Parser.Pos, Parser.TokenClass);
  } else if (first == ' ') {
    Parser.Pos = 1;
    // A display area is named by its own line's label only.
    if (LenientReading) Parser.UseText.Clear();
  } else {
    return;
  }
  const int32_t word_pos = Parser.Pos;
  const std::string_view word = ReadUpperToken();
  if (word == "ROW") {
    ParseRowCol();
    if (TokenIs(")")) HandleControl();
  } else if (word == "COL") {
    HandleColLine();
  } else if (word == "OPTION") {
    OpenOption();
  } else if (word == "REPEAT") {
    OpenRepeat();
  } else if (word == ".") {
    CloseStructure();
  } else if (after_semicolon && Parser.TokenClass == WordToken) {
    Parser.Pos = word_pos;
    HandleControl();
  }
}

void HandleStatement(bool after_semicolon) {
  if (Parser.Phase == ParsePhase::SeekScreen) {
    HandleSeekLine();
  } else {
    HandleScreenLine(after_semicolon);
  }
}

// Text and LineLen for a statement the lenient reading made; the handlers keep it from there.
void UseStatement(std::string_view statement) {
  Parser.Text = statement;
  Parser.LineLen = std::min<int32_t>(LastNonBlank(statement), ParserState::LineWidth);
}

// The lenient reading of a line: its TABs are blanks, and each of its statements is handled as if
// it stood on a line of its own with the line's label; the "." that end a statement close
// structures after it.
void HandleLenientLine() {
  const std::string_view text =
      Parser.Text.substr(0, static_cast<size_t>(LastNonBlank(Parser.Text)));
  if (text.size() <= ParserState::LineWidth && IsPlainStatement(text)) {
    HandleStatement(false);
    return;
  }
  std::string line(text);
  BlankTabs(line);
  std::string label;
  if (StartsLabel(line.front())) {
    int32_t pos = 1;
    int32_t label_class = NoToken;
    label = NextToken(line, pos, label_class);
  }
  const std::vector<Statement> statements = SplitStatements(line);
  std::string statement;  // Text refers to it while the statement is handled
  for (size_t k = 0; k < statements.size(); ++k) {
    if (Parser.Phase == ParsePhase::ScreenDone) return;
    const std::string_view body =
        std::string_view(line).substr(statements[k].Start, statements[k].Length);
    statement = k == 0 ? std::string(body) : label + " " + std::string(body);
    UseStatement(statement);
    if (Parser.LineLen > 0) HandleStatement(k > 0);
    for (int close = 0; close < statements[k].Closes; ++close) {
      if (Parser.Phase == ParsePhase::InScreen) CloseStructure();
    }
  }
}

void HandleLine() {
  // Outside a SCREEN only a labelled line can matter, so the lenient reading looks at no other.
  if (LenientReading && (Parser.Phase == ParsePhase::InScreen || StartsLabel(FirstChar()))) {
    HandleLenientLine();
  } else {
    HandleStatement(false);
  }
}

// Whether the line could be a comment or a label's line: most lines outside a SCREEN are
// neither, and need nothing more than that look.
bool MayMatterOutsideScreen() {
  if (StartsLabel(FirstChar())) return true;
  const std::string_view text = Parser.Text;
  const bool tabs = LenientReading != 0;
  size_t first = 0;
  while (first < text.size() &&
         (text[first] == ' ' || text[first] == '\0' || (tabs && text[first] == '\t'))) {
    ++first;
  }
  return first < text.size() && MayStartComment(text[first]);
}

// Reads lines on until the end of the file, or the line after the SCREEN's close (which ends a
// parse of the first screen), or with stop_at_close the close itself.
void ReadScreen(bool stop_at_close) {
  for (;;) {
    AdvanceSpinner();
    if (!ReadLine()) return;
    if (Parser.LineLen == 0) continue;
    if (Parser.Phase == ParsePhase::SeekScreen && !MayMatterOutsideScreen()) continue;
    SkipCommentLines();
    if (platform::ErrorCode() != platform::LYMVEX_OK) return;
    if (Parser.Phase == ParsePhase::ScreenDone) return;
    HandleLine();
    if (stop_at_close && Parser.Phase == ParsePhase::ScreenDone) return;
  }
}

}  // namespace

void OpenOption() {
  Parser.InOption = true;
  Parser.OptionPending = true;
  Parser.FormatText = "Option";
  Parser.Kind = ControlKind::Option;
  Parser.GridChar.Clear();
  Parser.IdChar.Clear();
  ScanAttributes();
}

void OpenRepeat() {
  if (LenientReading) {
    ReadLenientRepeat();
  } else {
    ReadRepeatCount();
  }
}

bool ReadSourceLine() {
  return ReadLine();
}

namespace {

// How the reading went: a failed read of the source, or a record the work file failed to take or
// give back, fails the parse with its error; otherwise the error state is cleared.
ParseEnd EndOfReading() {
  if (SourceFailure.Code != platform::LYMVEX_OK) {
    platform::RestoreError(SourceFailure);
    return ParseEnd::SourceFailed;
  }
  ScreenFieldFile.Flush();
  if (ScreenFieldFile.RecallFailure()) return ParseEnd::WorkFileFailed;
  platform::SetSuccess();
  return ParseEnd::Done;
}

}  // namespace

// A character of UTF-8 takes up to four bytes: a line keeps as many characters as in code page
// 437, and is cut to them once decoded.
constexpr size_t Utf8BytesPerCharacter = 4;

void KeepLines() {
  const size_t width = SourceCodePage == platform::SourceEncoding::Utf8
                           ? Utf8BytesPerCharacter * platform::TextFile::RecordWidth
                           : platform::TextFile::RecordWidth;
  SourceFile.KeepUpTo(LenientReading ? LenientLineLimit : width);
}

ParseEnd ParseSource() {
  KeepLines();
  ResetParserState();
  SourceFailure = {};
  ReadScreen(false);
  SourceFile.Close();
  return EndOfReading();
}

ParseEnd ParseNextScreen(bool& found) {
  KeepLines();
  ResetParserState();
  SourceFailure = {};
  ReadScreen(AllScreens != 0);
  found = Parser.Phase != ParsePhase::SeekScreen;
  // Only a SCREEN closed under AllScreens leaves more of the file to read.
  if (AllScreens == 0 || Parser.Phase != ParsePhase::ScreenDone) SourceFile.Close();
  return EndOfReading();
}

void SkipCommentLines() {
  for (;;) {
    // Only "!" or OMIT as the first token matters here, and only the first character can make
    // either: any other line is handed back without scanning its token. The position this
    // step leaves is never read; every handler starts its line at 1.
    std::string_view text = Parser.Text.substr(0, static_cast<size_t>(Parser.LineLen));
    size_t first = 0;
    // The lenient reading takes a TAB for a blank here too.
    const bool tabs = LenientReading != 0;
    while (first < text.size() &&
           (text[first] == ' ' || text[first] == '\0' || (tabs && text[first] == '\t'))) {
      ++first;
    }
    const char lead = first < text.size() ? text[first] : ' ';
    if (!MayStartComment(lead)) return;
    std::string blanked;
    if (tabs && text.find('\t') != std::string_view::npos) {
      blanked = text;
      BlankTabs(blanked);
      text = blanked;
    }
    Parser.Pos = 1;
    int32_t word_class = NoToken;
    std::string_view word = NextToken(text, Parser.Pos, word_class).substr(0, 32);
    if (word == "!") {
      if (!ReadSourceLine()) return;
      continue;
    }
    if (word.size() != 4 || FixedText(4, word).Upper() != "OMIT") return;
    word = NextToken(text, Parser.Pos, word_class);
    if (word != "(") return;
    word = NextToken(text, Parser.Pos, word_class).substr(0, 32);
    if (word_class != StringToken) return;
    // The literal without its closing quote; an empty one never matches and swallows the rest.
    const int32_t kept = LastNonBlank(word) - 1;
    const std::string terminator(word.substr(0, static_cast<size_t>(std::max(kept, 0))));
    for (;;) {
      if (!ReadSourceLine()) return;
      // The padded line: a terminator that ends in blanks matches at the line's end too.
      KeepLine();
      if (!terminator.empty() && Parser.Line.View().find(terminator) != std::string_view::npos) {
        break;
      }
    }
    if (!ReadSourceLine()) return;
  }
}

void ParseRowCol() {
  ReadToken();
  if (!TokenIs("(")) return;
  ReadToken();
  if (Parser.TokenClass == NumberToken) {
    Parser.CurRow = TextToInteger(Parser.Token);
    ReadToken();
    if (!TokenIs(",")) return;
  } else if (TokenIs(",")) {
    Parser.CurRow = 0;
  } else {
    return;
  }
  ReadToken();
  if (Parser.TokenClass != NumberToken) return;
  Parser.CurCol = TextToInteger(Parser.Token);
  ReadToken();
}

}  // namespace lymvex
