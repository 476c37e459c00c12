// One cell of the PC text screen: a code page 437 byte and its PC attribute (high nibble
// background, low nibble foreground), as the window system draws it and a display shows it.
#pragma once

#include <cstdint>

namespace lymvex::platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  // A character of a file name that code page 437 has not: the terminal shows it, while ch
  // holds its stand-in "?". 0 for every other cell.
  char32_t wide = 0;
};

}  // namespace lymvex::platform
