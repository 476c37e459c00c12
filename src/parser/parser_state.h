// ParserState: the variables that every step of one parse shares, from the line just read to the
// field being documented. The run holds one (Run::Parser), made afresh by every parse.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "parser/control_kind.h"
#include "text/fixed_text.h"

namespace lymvex {

enum class ParsePhase : uint8_t { SeekScreen, InScreen, ScreenDone };

struct ParserState {
  static constexpr int LineWidth = 255;
  static constexpr int TokenWidth = 80;

  // The current source line as read, in place in the source file's buffer (valid until the next
  // read), and the copy of it that the handlers work on, made by KeepLine when a line needs one.
  std::string_view Text;
  FixedText Line{LineWidth};
  int32_t LineLen = 0;  // LastNonBlank of Text
  int32_t Pos = 0;      // scan position in Line
  int32_t TokenClass = 0;
  FixedText Token{TokenWidth};  // the current token, or the text being built for painting
  FixedText ControlWord{6};
  FixedText UseText{60};  // the line's label; the control's USE text once its attributes are read
  FixedText FormatText{32};
  ControlKind Kind = ControlKind::Other;  // the control FormatText names, for the field record
  FixedText GridChar{1};                  // how the field is drawn in the row images
  FixedText IdChar{1};                    // the field's Id character in the field lists
  int32_t TextLen = 0;                    // characters of Token to paint
  int32_t CurRow = 0;
  int32_t CurCol = 0;
  int32_t RowBase = 0;  // the SCREEN's AT position minus 1
  int32_t ColBase = 0;
  uint8_t RepeatCount = 0;
  // The lenient reading's REPEAT: open even with a count of 0, RepeatRows by RepeatCols copies
  // of its controls, EveryRows rows and EveryCols columns apart (0: the width of what is painted).
  bool RepeatOpen = false;
  int32_t RepeatRows = 0;
  int32_t RepeatCols = 0;
  int32_t EveryRows = 0;
  int32_t EveryCols = 0;
  bool InOption = false;
  bool OptionPending = false;  // the OPTION's record waits for its first RADIO
  bool SkipSeen = false;
  ParsePhase Phase = ParsePhase::SeekScreen;
  int32_t FieldWidth = 0;
  FixedText FieldImage{TokenWidth};
  FixedText FillChar{1};
  FixedText Scratch{32};
  int32_t BoxHeight = 0;
  int32_t BoxWidth = 0;
  // The last procedure's header as read, up to LineWidth, kept until a SCREEN or the parse's end
  // asks for the procedure's name: most procedures own no SCREEN. Where its label and the keyword
  // after it end.
  std::array<char, LineWidth> Header;
  uint16_t HeaderLength = 0;
  uint16_t HeaderLabelEnd = 0;
  uint16_t HeaderWordEnd = 0;
  bool HeaderWaiting = false;
};

// Line = Text: what a handler of the line calls first.
inline void KeepLine(ParserState& parser) {
  parser.Line = parser.Text;
}

// The current line up to its last significant character: what NextToken scans.
inline std::string_view LineText(const ParserState& parser) {
  return parser.Line.View().substr(0, static_cast<size_t>(parser.LineLen));
}

// Token = NextToken of Line at Pos, with its class in TokenClass.
void ReadToken(ParserState& parser);

// Token compared with a text by the FixedText rule.
inline bool TokenIs(const ParserState& parser, std::string_view text) {
  return parser.Token == text;
}

}  // namespace lymvex
