// One cell of the PC text screen: a code page 437 byte and its PC attribute (high nibble
// background, low nibble foreground), as the window system draws it and a display shows it.
#pragma once

#include <cstdint>

namespace lymvex::platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

}  // namespace lymvex::platform
