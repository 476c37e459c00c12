#include "parser/parse_driver.h"

#include <algorithm>
#include <limits>
#include <string>

#include "parser/controls.h"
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
  std::string name(Parser.UseText.Clipped());
  name.append(params);
  ProcedureName = name;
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

// The first character of the line as read; a blank for an empty line, as the padded Line has.
char FirstChar() {
  return Parser.Text.empty() ? ' ' : Parser.Text.front();
}

// Whether the word after the line's label could be PROCEDURE, FUNCTION or SCREEN: most labels
// outside a SCREEN name data, and their lines need neither a copy nor an upper-cased token.
bool MayDeclareProcedureOrScreen() {
  const std::string_view text = Parser.Text.substr(0, static_cast<size_t>(Parser.LineLen));
  int32_t pos = 1, token_class = NoToken;
  NextToken(text, pos, token_class);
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
  if (!StartsLabel(FirstChar()) || !MayDeclareProcedureOrScreen()) return;
  KeepLine();
  Parser.Pos = 1;
  Parser.UseText = NextToken(LineText(), Parser.Pos, Parser.TokenClass);
  const std::string_view word = ReadUpperToken();
  if (word == "PROCEDURE" || word == "FUNCTION") {
    TakeProcedureName();
  } else if (word == "SCREEN") {
    ReadScreenHeader();
    Parser.Phase = ParsePhase::InScreen;
  }
}

void HandleColLine() {
  ReadToken();
  if (!TokenIs("(")) return;
  ReadToken();
  if (Parser.TokenClass != NumberToken) {
    ParseControl();
    return;
  }
  Parser.CurCol = TextToInteger(Parser.Token);
  ReadToken();
  if (TokenIs(")")) ParseControl();
}

void HandleRepeatLine() {
  ReadToken();
  if (!TokenIs("(")) return;
  ReadToken();
  if (Parser.TokenClass != NumberToken) return;
  Parser.RepeatCount = static_cast<uint8_t>(TextToInteger(Parser.Token));
  ReadToken();
  if (!TokenIs(")")) Parser.RepeatCount = 0;
}

void HandleScreenLine() {
  KeepLine();
  const char first = Parser.Line.At(1);
  if (StartsLabel(first)) {
    Parser.Pos = 1;
    Parser.UseText = NextToken(LineText(), Parser.Pos, Parser.TokenClass);
  } else if (first == ' ') {
    Parser.Pos = 1;
  } else {
    return;
  }
  const std::string_view word = ReadUpperToken();
  if (word == "ROW") {
    ParseRowCol();
    if (TokenIs(")")) ParseControl();
  } else if (word == "COL") {
    HandleColLine();
  } else if (word == "OPTION") {
    Parser.InOption = true;
    Parser.OptionPending = true;
    Parser.FormatText = "Option";
    Parser.GridChar.Clear();
    Parser.IdChar.Clear();
    ScanAttributes();
  } else if (word == "REPEAT") {
    HandleRepeatLine();
  } else if (word == ".") {
    // One "." closes the innermost structure: an open OPTION, then a REPEAT, then the SCREEN.
    if (Parser.InOption) {
      Parser.InOption = false;
    } else if (Parser.RepeatCount != 0) {
      Parser.RepeatCount = 0;
    } else {
      Parser.Phase = ParsePhase::ScreenDone;
    }
  }
}

}  // namespace

bool ReadSourceLine() {
  SourceFile.Next();
  if (platform::ErrorCode() != platform::LYMVEX_OK) {
    if (platform::ErrorCode() != platform::EndOfFileCode &&
        SourceFailure.Code == platform::LYMVEX_OK)
      SourceFailure = platform::SaveError();
    return false;
  }
  // Only the characters the line really has can be significant; the rest of the record is
  // padding, which Line gets when a handler keeps the line.
  Parser.Text = SourceFile.Line().substr(0, ParserState::LineWidth);
  Parser.LineLen = LastNonBlank(Parser.Text);
  return true;
}

ParseEnd ParseSource() {
  ResetParserState();
  SourceFailure = {};
  for (;;) {
    AdvanceSpinner();
    if (!ReadSourceLine()) break;
    if (Parser.LineLen == 0) continue;
    SkipCommentLines();
    if (platform::ErrorCode() != platform::LYMVEX_OK) break;
    if (Parser.Phase == ParsePhase::SeekScreen) {
      HandleSeekLine();
    } else if (Parser.Phase == ParsePhase::InScreen) {
      HandleScreenLine();
    } else {
      break;
    }
  }
  SourceFile.Close();
  if (SourceFailure.Code != platform::LYMVEX_OK) {
    platform::RestoreError(SourceFailure);
    return ParseEnd::SourceFailed;
  }
  ScreenFieldFile.Flush();
  if (ScreenFieldFile.RecallFailure()) return ParseEnd::WorkFileFailed;
  platform::SetSuccess();
  return ParseEnd::Done;
}

void SkipCommentLines() {
  for (;;) {
    // Only "!" or OMIT as the first token matters here, and only the first character can make
    // either: any other line is handed back without scanning its token. The position this
    // step leaves is never read; every handler starts its line at 1.
    const std::string_view text = Parser.Text.substr(0, static_cast<size_t>(Parser.LineLen));
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\0')) ++first;
    const char lead = first < text.size() ? text[first] : ' ';
    // Only "!" (also as an unclosed literal's text) and OMIT can start a comment.
    if (lead != '!' && lead != '\'' && lead != 'O' && lead != 'o') return;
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

void NextAttributeWord() {
  const FixedText apostrophe(1, "'");
  for (;;) {
    if (Parser.Pos < 1 || Parser.Pos > Parser.LineLen) {
      Parser.Token.Clear();
      return;
    }
    const char ch = Parser.Line.At(Parser.Pos);
    if (ch == ',' || ch == ')' || ch == ' ') {
      ++Parser.Pos;
    } else if (IsLetter(ch)) {
      ReadToken();
      return;
    } else if (ch == '(') {
      // Groups do not nest: the first ")" outside a quoted literal ends the group.
      ++Parser.Pos;
      while (Parser.Pos <= Parser.LineLen) {
        const char inner = Parser.Line.At(Parser.Pos);
        if (inner == ')') {
          ++Parser.Pos;
          break;
        }
        ++Parser.Pos;
        if (inner == '\'') SkipPast(apostrophe, Parser.Line, Parser.Pos);
      }
    } else {
      ++Parser.Pos;
    }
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
