// What a field record documents, typed where the control made it: the kind of control, and how
// often the screen drawing shows it (a REPEAT paints one control many times). The work file keeps
// both beside the record's body, so no reader has to guess them from the texts it prints.
#pragma once

#include <cstdint>

namespace lymvex {

// New kinds go before Other, which stands for a value this program does not know.
// Spin, Combo, List and String come from windows of the Windows dialect.
enum class ControlKind : uint8_t {
  Entry,
  Button,
  Check,
  Option,
  Pause,
  Text,
  Image,
  Spin,
  Combo,
  List,
  String,
  Other
};

// The copies of one control in the drawing: Rows by Columns of them, RowStep rows and ColumnStep
// columns apart, the first at the control's own place.
struct PaintedCopies {
  int32_t Rows = 1;
  int32_t Columns = 1;
  int32_t RowStep = 1;
  int32_t ColumnStep = 1;
  friend bool operator==(const PaintedCopies&, const PaintedCopies&) = default;
};

}  // namespace lymvex
