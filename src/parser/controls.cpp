#include "parser/controls.h"

#include <algorithm>
#include <string>

#include "parser/id_chars.h"
#include "parser/pictures.h"
#include "parser/row_images.h"
#include "parser/run.h"
#include "parser/string_text.h"
#include "parser/tokenizer.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

// Clears the buffer and keys it on the control's own row and column.
void KeyAtControl(Run& run, ScreenFieldType type) {
  ScreenFieldRecord& record = run.ScreenFieldFile.Buffer;
  record.Clear();
  record.TYPE = type;
  record.ROW = ScreenRow(run.Parser.CurRow);
  record.COL = static_cast<uint8_t>(run.Parser.CurCol);
}

// The first argument's text to paint: a literal decoded, a variable's (or number's) name as
// written. False for any other kind of argument.
bool TakeTextArgument(Run& run, bool numbers_too) {
  if (run.Parser.TokenClass == StringToken) {
    DecodeStringText(run);
    return true;
  }
  if (run.Parser.TokenClass == WordToken || (numbers_too && run.Parser.TokenClass == NumberToken)) {
    run.Parser.TextLen = LastNonBlank(run.Parser.Token);
    return true;
  }
  return false;
}

// A literal's text behind its mark and a blank; a variable's name is painted without a mark.
bool TakeMarkedArgument(Run& run, std::string_view mark) {
  if (run.Parser.TokenClass == StringToken) {
    DecodeStringText(run);
    std::string marked(mark);
    marked += ' ';
    marked.append(run.Parser.Token.View());
    run.Parser.Token = marked;
    run.Parser.TextLen += static_cast<int32_t>(mark.size()) + 1;
    return true;
  }
  return TakeTextArgument(run, false);
}

void HandlePause(Run& run) {
  if (!TakeTextArgument(run, false)) return;
  PaintText(run);
  run.Parser.FormatText = "Pause";
  run.Parser.Kind = ControlKind::Pause;
  run.Parser.UseText = run.Parser.Token.View();
  run.Parser.GridChar.Clear();
  run.Parser.IdChar.Clear();
  KeyAtControl(run, EntryField);
  StoreFieldRecord(run);
}

// A button is drawn as a solid bar: its blanks, margins included, become shade characters.
void DrawAsButton(Run& run) {
  FixedText& token = run.Parser.Token;
  const int32_t length = run.Parser.TextLen;
  if (length < 1) return;
  if (token.At(1) == ' ') token.Put(1, ButtonLeftEnd);
  if (token.At(length) == ' ') token.Put(length, ButtonRightEnd);
  token = ReplaceAll(FixedText(1, " "), FixedText(1, std::string_view(&ButtonFill, 1)), token, 1,
                     length);
}

void HandleButton(Run& run) {
  if (run.Parser.TokenClass == StringToken) {
    DecodeStringText(run);
    std::string quoted = "'";
    quoted.append(
        run.Parser.Token.View().substr(0, static_cast<size_t>(std::max(run.Parser.TextLen, 0))));
    quoted += '\'';
    run.Parser.UseText = quoted;
    DrawAsButton(run);
  } else if (run.Parser.TokenClass == WordToken) {
    // The variable that supplies the button's text names the button.
    run.Parser.TextLen = LastNonBlank(run.Parser.Token);
    run.Parser.UseText = run.Parser.Token.View();
  } else {
    return;
  }
  PaintText(run);
  KeyAtControl(run, EntryField);
  run.Parser.FormatText = "Button";
  run.Parser.Kind = ControlKind::Button;
  run.Parser.IdChar.Clear();
  StoreFieldRecord(run);
}

// An entry is drawn once: only the lenient reading's REPEAT multiplies it.
void PaintFieldImage(Run& run) {
  const int64_t row = int64_t{run.Parser.CurRow} + run.Parser.RowBase;
  const int64_t col = int64_t{run.Parser.ColBase} + run.Parser.CurCol;
  if (run.Parser.RepeatOpen) {
    PaintRepeated(run, row, col, run.Parser.FieldImage, run.Parser.FieldWidth);
  } else {
    PaintRowImage(run, row, col, run.Parser.FieldImage, run.Parser.FieldWidth);
  }
}

void HandleEntry(Run& run) {
  if (!TokenIs(run.Parser, "@")) return;
  ParsePicture(run);
  ScanAttributes(run);
  PaintFieldImage(run);
}

// The lenient reading's STRING(n): a display area n characters wide, documented like a field of
// an n-character picture, named by its line's label and drawn with an Id character of its own.
void HandleDisplayArea(Run& run) {
  const int32_t width = TextToInteger(run.Parser.Token);
  if (width < 1) return;
  NextAlphaId(run);
  run.Parser.FieldWidth = width;
  const auto shown = static_cast<size_t>(std::min(width, ScreenFieldRecord::BodyWidth));
  run.Parser.FieldImage = std::string(shown, run.Parser.GridChar.At(1));
  run.Parser.FormatText = "@S" + std::string(NumberText(width).View());
  run.Parser.Kind = ControlKind::Entry;
  KeyAtControl(run, DisplayField);
  StoreFieldRecord(run);
  PaintFieldImage(run);
}

// The OPTION's record, stored at row 0, column 0, takes the position of its first RADIO.
void MoveOptionRecord(Run& run) {
  run.Parser.OptionPending = false;
  ScreenFieldRecord& record = run.ScreenFieldFile.Buffer;
  record.Clear();
  record.TYPE = EntryField;
  record.ROW = 0;
  record.COL = 0;
  run.ScreenFieldFile.Fetch();
  if (platform::ErrorCode() != platform::LYMVEX_OK) return;
  record.ROW = ScreenRow(run.Parser.CurRow);
  record.COL = static_cast<uint8_t>(run.Parser.CurCol);
  run.ScreenFieldFile.Put();
}

void HandleRadio(Run& run) {
  if (run.Parser.TokenClass != StringToken && run.Parser.TokenClass != WordToken) return;
  if (run.Parser.OptionPending) MoveOptionRecord(run);
  TakeMarkedArgument(run, RadioMark);
  run.Parser.IdChar.Clear();
  PaintText(run);
}

void HandleCheck(Run& run) {
  if (!TakeMarkedArgument(run, CheckMark)) return;
  PaintText(run);
  run.Parser.FormatText = "CheckBox";
  run.Parser.Kind = ControlKind::Check;
  run.Parser.GridChar.Clear();
  run.Parser.IdChar.Clear();
  ScanAttributes(run);
}

enum class BoxKind { List, Image, Text };

void HandleBox(Run& run, BoxKind kind) {
  if (run.Parser.TokenClass != NumberToken) return;
  run.Parser.BoxHeight = TextToInteger(run.Parser.Token);
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, ",")) return;
  ReadToken(run.Parser);
  if (run.Parser.TokenClass != NumberToken) return;
  run.Parser.BoxWidth = TextToInteger(run.Parser.Token);
  ReadToken(run.Parser);
  if (!TokenIs(run.Parser, ")")) return;
  switch (kind) {
    case BoxKind::List:
      run.Parser.FillChar.Put(1, ListFill);
      break;
    case BoxKind::Image:
      run.Parser.FillChar.Put(1, ImageFill);
      run.Parser.GridChar.Clear();
      run.Parser.IdChar.Clear();
      run.Parser.FormatText = "Image";
      run.Parser.Kind = ControlKind::Image;
      break;
    case BoxKind::Text:
      // A text box is a data field: it is drawn with its Id character, like an entry.
      NextAlphaId(run);
      run.Parser.FillChar = run.Parser.GridChar;
      run.Parser.FormatText = "Text";
      run.Parser.Kind = ControlKind::Text;
      break;
  }
  // Only the first 80 characters of a row can show; a wider box is cut there.
  const int32_t shown = std::clamp(run.Parser.BoxWidth, 0, ScreenFieldRecord::BodyWidth);
  const FixedText fill =
      FixedText::Exact(std::string(static_cast<size_t>(shown), run.Parser.FillChar.At(1)));
  PaintRows(run, int64_t{run.Parser.CurRow} + run.Parser.RowBase, run.Parser.BoxHeight,
            int64_t{run.Parser.ColBase} + run.Parser.CurCol, fill, run.Parser.BoxWidth);
  if (kind != BoxKind::List) ScanAttributes(run);
}

}  // namespace

void NextAttributeWord(Run& run) {
  const FixedText apostrophe(1, "'");
  for (;;) {
    if (run.Parser.Pos < 1 || run.Parser.Pos > run.Parser.LineLen) {
      run.Parser.Token.Clear();
      return;
    }
    const char ch = run.Parser.Line.At(run.Parser.Pos);
    if (ch == ',' || ch == ')' || ch == ' ') {
      ++run.Parser.Pos;
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
      ReadToken(run.Parser);
      return;
    } else if (ch == '(') {
      // Groups do not nest: the first ")" outside a quoted literal ends the group.
      ++run.Parser.Pos;
      while (run.Parser.Pos <= run.Parser.LineLen) {
        const char inner = run.Parser.Line.At(run.Parser.Pos);
        if (inner == ')') {
          ++run.Parser.Pos;
          break;
        }
        ++run.Parser.Pos;
        if (inner == '\'') SkipPast(apostrophe, run.Parser.Line, run.Parser.Pos);
      }
    } else {
      ++run.Parser.Pos;
    }
  }
}

void ParseControl(Run& run) {
  const std::string_view keyword =
      NextToken(LineText(run.Parser), run.Parser.Pos, run.Parser.TokenClass);
  run.Parser.ControlWord = keyword;
  if (run.Parser.TokenClass != WordToken) return;
  if (run.LenientReading) run.Parser.ControlWord = run.Parser.ControlWord.Upper();
  ReadToken(run.Parser);
  if (TokenIs(run.Parser, "(")) {
    ReadToken(run.Parser);
  } else if (!TokenIs(run.Parser, ",")) {
    return;
  }
  const std::string_view word = run.Parser.ControlWord.Significant();
  if (word == "STRING") {
    if (run.LenientReading && run.Parser.TokenClass == NumberToken) {
      HandleDisplayArea(run);
    } else if (TakeTextArgument(run, true)) {
      // A number is painted as written, like a variable's name.
      PaintText(run);
    }
  } else if (word == "PROMPT") {
    if (TakeTextArgument(run, false)) PaintText(run);
  } else if (word == "PAUSE") {
    HandlePause(run);
  } else if (word == "BUTTON") {
    HandleButton(run);
  } else if (word == "ENTRY") {
    HandleEntry(run);
  } else if (word == "RADIO") {
    HandleRadio(run);
  } else if (word == "CHECK") {
    HandleCheck(run);
  } else if (word == "LIST") {
    HandleBox(run, BoxKind::List);
  } else if (word == "IMAGE") {
    HandleBox(run, BoxKind::Image);
  } else if (word == "TEXT") {
    HandleBox(run, BoxKind::Text);
  }
}

void ScanAttributes(Run& run) {
  run.Parser.SkipSeen = false;
  run.Parser.UseText.Clear();
  while (run.Parser.Pos <= run.Parser.LineLen) {
    NextAttributeWord(run);
    if (run.LenientReading) run.Parser.Token = run.Parser.Token.Upper();
    if (TokenIs(run.Parser, "SKIP")) {
      run.Parser.SkipSeen = true;
    } else if (TokenIs(run.Parser, "USE")) {
      ReadToken(run.Parser);
      if (!TokenIs(run.Parser, "(")) continue;
      ReadToken(run.Parser);
      if (run.Parser.TokenClass == WordToken) run.Parser.UseText = run.Parser.Token;
    } else if (TokenIs(run.Parser, "NAME")) {
      ReadToken(run.Parser);
      if (!TokenIs(run.Parser, "(")) continue;
      ReadToken(run.Parser);
      if (run.Parser.TokenClass == WordToken) {
        run.Parser.UseText = run.Parser.Token;
      } else if (run.Parser.TokenClass == StringToken) {
        // The literal's text ends with its closing apostrophe, so the name stands between two.
        std::string quoted = "'";
        quoted.append(run.Parser.Token.Significant());
        run.Parser.UseText = quoted;
      }
    }
  }
  ScreenFieldRecord& record = run.ScreenFieldFile.Buffer;
  record.Clear();
  record.TYPE = run.Parser.SkipSeen ? DisplayField : EntryField;
  if (run.Parser.OptionPending) {
    record.ROW = 0;
    record.COL = 0;
  } else {
    record.ROW = ScreenRow(run.Parser.CurRow);
    record.COL = static_cast<uint8_t>(run.Parser.CurCol);
  }
  StoreFieldRecord(run);
}

}  // namespace lymvex
