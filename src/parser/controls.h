// The controls of a SCREEN structure: what each of the ten control keywords paints into the row
// images and which field record it stores, and the attributes (SKIP, USE, NAME) after a control.
#pragma once

#include <string_view>

namespace lymvex {

struct Run;

// Code page 437 drawing characters of the screen drawing.
inline constexpr std::string_view RadioMark = "(\xFE)";
inline constexpr std::string_view CheckMark = "[\xFB]";
inline constexpr char ButtonLeftEnd = '\xB2';
inline constexpr char ButtonFill = '\xB2';
inline constexpr char ButtonRightEnd = '\xB2';
inline constexpr char ListFill = '\xB1';
inline constexpr char ImageFill = '\xB0';

// With Pos just after the ")" of ROW(...) or COL(...): handles the control on the rest of Line.
void ParseControl(Run& run);

// The next attribute keyword of Line from Pos, in Token (blank when the line is used up); steps
// over separators and parenthesised argument lists.
void NextAttributeWord(Run& run);

// Reads SKIP, USE and NAME from Pos to the end of Line and stores the control's field record,
// at row 0, column 0 while an OPTION waits for its first RADIO.
void ScanAttributes(Run& run);

}  // namespace lymvex
