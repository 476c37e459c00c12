#include "parser/controls.h"

#include <algorithm>
#include <string>

#include "parser/id_chars.h"
#include "parser/parser_state.h"
#include "parser/pictures.h"
#include "parser/program_globals.h"
#include "parser/row_images.h"
#include "parser/string_text.h"
#include "parser/tokenizer.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

// Clears the buffer and keys it on the control's own row and column.
void KeyAtControl(ScreenFieldType type) {
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  record.Clear();
  record.TYPE = type;
  record.ROW = ScreenRow(Parser.CurRow);
  record.COL = static_cast<uint8_t>(Parser.CurCol);
}

// The first argument's text to paint: a literal decoded, a variable's (or number's) name as
// written. False for any other kind of argument.
bool TakeTextArgument(bool numbers_too) {
  if (Parser.TokenClass == StringToken) {
    DecodeStringText();
    return true;
  }
  if (Parser.TokenClass == WordToken || (numbers_too && Parser.TokenClass == NumberToken)) {
    Parser.TextLen = LastNonBlank(Parser.Token);
    return true;
  }
  return false;
}

// A literal's text behind its mark and a blank; a variable's name is painted without a mark.
bool TakeMarkedArgument(std::string_view mark) {
  if (Parser.TokenClass == StringToken) {
    DecodeStringText();
    std::string marked(mark);
    marked += ' ';
    marked.append(Parser.Token.View());
    Parser.Token = marked;
    Parser.TextLen += static_cast<int32_t>(mark.size()) + 1;
    return true;
  }
  return TakeTextArgument(false);
}

void HandlePause() {
  if (!TakeTextArgument(false)) return;
  PaintText();
  Parser.FormatText = "Pause";
  Parser.Kind = ControlKind::Pause;
  Parser.UseText = Parser.Token.View();
  Parser.GridChar.Clear();
  Parser.IdChar.Clear();
  KeyAtControl(EntryField);
  StoreFieldRecord();
}

// A button is drawn as a solid bar: its blanks, margins included, become shade characters.
void DrawAsButton() {
  FixedText& token = Parser.Token;
  const int32_t length = Parser.TextLen;
  if (length < 1) return;
  if (token.At(1) == ' ') token.Put(1, ButtonLeftEnd);
  if (token.At(length) == ' ') token.Put(length, ButtonRightEnd);
  token = ReplaceAll(FixedText(1, " "), FixedText(1, std::string_view(&ButtonFill, 1)), token, 1,
                     length);
}

void HandleButton() {
  if (Parser.TokenClass == StringToken) {
    DecodeStringText();
    std::string quoted = "'";
    quoted.append(Parser.Token.View().substr(0, static_cast<size_t>(std::max(Parser.TextLen, 0))));
    quoted += '\'';
    Parser.UseText = quoted;
    DrawAsButton();
  } else if (Parser.TokenClass == WordToken) {
    // The variable that supplies the button's text names the button.
    Parser.TextLen = LastNonBlank(Parser.Token);
    Parser.UseText = Parser.Token.View();
  } else {
    return;
  }
  PaintText();
  KeyAtControl(EntryField);
  Parser.FormatText = "Button";
  Parser.Kind = ControlKind::Button;
  Parser.IdChar.Clear();
  StoreFieldRecord();
}

// An entry is drawn once: only the lenient reading's REPEAT multiplies it.
void PaintFieldImage() {
  const int64_t row = int64_t{Parser.CurRow} + Parser.RowBase;
  const int64_t col = int64_t{Parser.ColBase} + Parser.CurCol;
  if (Parser.RepeatOpen) {
    PaintRepeated(row, col, Parser.FieldImage, Parser.FieldWidth);
  } else {
    PaintRowImage(row, col, Parser.FieldImage, Parser.FieldWidth);
  }
}

void HandleEntry() {
  if (!TokenIs("@")) return;
  ParsePicture();
  ScanAttributes();
  PaintFieldImage();
}

// The lenient reading's STRING(n): a display area n characters wide, documented like a field of
// an n-character picture, named by its line's label and drawn with an Id character of its own.
void HandleDisplayArea() {
  const int32_t width = TextToInteger(Parser.Token);
  if (width < 1) return;
  NextAlphaId();
  Parser.FieldWidth = width;
  const auto shown = static_cast<size_t>(std::min(width, ScreenFieldRecord::BodyWidth));
  Parser.FieldImage = std::string(shown, Parser.GridChar.At(1));
  Parser.FormatText = "@S" + std::string(NumberText(width).View());
  Parser.Kind = ControlKind::Entry;
  KeyAtControl(DisplayField);
  StoreFieldRecord();
  PaintFieldImage();
}

// The OPTION's record, stored at row 0, column 0, takes the position of its first RADIO.
void MoveOptionRecord() {
  Parser.OptionPending = false;
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  record.Clear();
  record.TYPE = EntryField;
  record.ROW = 0;
  record.COL = 0;
  ScreenFieldFile.Fetch();
  if (platform::ErrorCode() != platform::LYMVEX_OK) return;
  record.ROW = ScreenRow(Parser.CurRow);
  record.COL = static_cast<uint8_t>(Parser.CurCol);
  ScreenFieldFile.Put();
}

void HandleRadio() {
  if (Parser.TokenClass != StringToken && Parser.TokenClass != WordToken) return;
  if (Parser.OptionPending) MoveOptionRecord();
  TakeMarkedArgument(RadioMark);
  Parser.IdChar.Clear();
  PaintText();
}

void HandleCheck() {
  if (!TakeMarkedArgument(CheckMark)) return;
  PaintText();
  Parser.FormatText = "CheckBox";
  Parser.Kind = ControlKind::Check;
  Parser.GridChar.Clear();
  Parser.IdChar.Clear();
  ScanAttributes();
}

enum class BoxKind { List, Image, Text };

void HandleBox(BoxKind kind) {
  if (Parser.TokenClass != NumberToken) return;
  Parser.BoxHeight = TextToInteger(Parser.Token);
  ReadToken();
  if (!TokenIs(",")) return;
  ReadToken();
  if (Parser.TokenClass != NumberToken) return;
  Parser.BoxWidth = TextToInteger(Parser.Token);
  ReadToken();
  if (!TokenIs(")")) return;
  switch (kind) {
    case BoxKind::List:
      Parser.FillChar.Put(1, ListFill);
      break;
    case BoxKind::Image:
      Parser.FillChar.Put(1, ImageFill);
      Parser.GridChar.Clear();
      Parser.IdChar.Clear();
      Parser.FormatText = "Image";
      Parser.Kind = ControlKind::Image;
      break;
    case BoxKind::Text:
      // A text box is a data field: it is drawn with its Id character, like an entry.
      NextAlphaId();
      Parser.FillChar = Parser.GridChar;
      Parser.FormatText = "Text";
      Parser.Kind = ControlKind::Text;
      break;
  }
  // Only the first 80 characters of a row can show; a wider box is cut there.
  const int32_t shown = std::clamp(Parser.BoxWidth, 0, ScreenFieldRecord::BodyWidth);
  const FixedText fill =
      FixedText::Exact(std::string(static_cast<size_t>(shown), Parser.FillChar.At(1)));
  PaintRows(int64_t{Parser.CurRow} + Parser.RowBase, Parser.BoxHeight,
            int64_t{Parser.ColBase} + Parser.CurCol, fill, Parser.BoxWidth);
  if (kind != BoxKind::List) ScanAttributes();
}

}  // namespace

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
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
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

void ParseControl() {
  const std::string_view keyword = NextToken(LineText(), Parser.Pos, Parser.TokenClass);
  Parser.ControlWord = keyword;
  if (Parser.TokenClass != WordToken) return;
  if (LenientReading) Parser.ControlWord = Parser.ControlWord.Upper();
  ReadToken();
  if (TokenIs("(")) {
    ReadToken();
  } else if (!TokenIs(",")) {
    return;
  }
  const std::string_view word = Parser.ControlWord.Significant();
  if (word == "STRING") {
    if (LenientReading && Parser.TokenClass == NumberToken) {
      HandleDisplayArea();
    } else if (TakeTextArgument(true)) {
      // A number is painted as written, like a variable's name.
      PaintText();
    }
  } else if (word == "PROMPT") {
    if (TakeTextArgument(false)) PaintText();
  } else if (word == "PAUSE") {
    HandlePause();
  } else if (word == "BUTTON") {
    HandleButton();
  } else if (word == "ENTRY") {
    HandleEntry();
  } else if (word == "RADIO") {
    HandleRadio();
  } else if (word == "CHECK") {
    HandleCheck();
  } else if (word == "LIST") {
    HandleBox(BoxKind::List);
  } else if (word == "IMAGE") {
    HandleBox(BoxKind::Image);
  } else if (word == "TEXT") {
    HandleBox(BoxKind::Text);
  }
}

void ScanAttributes() {
  Parser.SkipSeen = false;
  Parser.UseText.Clear();
  while (Parser.Pos <= Parser.LineLen) {
    NextAttributeWord();
    if (LenientReading) Parser.Token = Parser.Token.Upper();
    if (TokenIs("SKIP")) {
      Parser.SkipSeen = true;
    } else if (TokenIs("USE")) {
      ReadToken();
      if (!TokenIs("(")) continue;
      ReadToken();
      if (Parser.TokenClass == WordToken) Parser.UseText = Parser.Token;
    } else if (TokenIs("NAME")) {
      ReadToken();
      if (!TokenIs("(")) continue;
      ReadToken();
      if (Parser.TokenClass == WordToken) {
        Parser.UseText = Parser.Token;
      } else if (Parser.TokenClass == StringToken) {
        // The literal's text ends with its closing apostrophe, so the name stands between two.
        std::string quoted = "'";
        quoted.append(Parser.Token.Significant());
        Parser.UseText = quoted;
      }
    }
  }
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  record.Clear();
  record.TYPE = Parser.SkipSeen ? DisplayField : EntryField;
  if (Parser.OptionPending) {
    record.ROW = 0;
    record.COL = 0;
  } else {
    record.ROW = ScreenRow(Parser.CurRow);
    record.COL = static_cast<uint8_t>(Parser.CurCol);
  }
  StoreFieldRecord();
}

}  // namespace lymvex
