// How the parser writes the screen into the work file: row images that collect every text painted
// on a screen row, and the field records of the documented fields, each stored or replaced by key.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace lymvex {

struct Run;

// The image of screen row Row receives Text's first Width characters at columns Col to
// Col + Width - 1, blank-filled where Text is shorter; what falls beyond column 80 is dropped.
void PaintRowImage(Run& run, int64_t row, int64_t col, const FixedText& text, int64_t width);

// Paints Token's first TextLen characters at the current control's screen position, on one row
// or on RepeatCount consecutive rows inside a REPEAT.
void PaintText(Run& run);

// Paints Text as PaintRowImage does, once for every copy of the open lenient REPEAT: its rows and
// columns, EveryRows rows and EveryCols columns (or Width) apart.
void PaintRepeated(Run& run, int64_t row, int64_t col, const FixedText& text, int64_t width);

// Stores or replaces the field record whose type, row and column the caller set in the buffer.
void StoreFieldRecord(Run& run);

// A source row as the work file's signed 16-bit row: rows beyond its range are kept at its ends.
int16_t ScreenRow(int64_t row);

// Paints Text on every screen row from First for Count rows.
void PaintRows(Run& run, int64_t first, int64_t count, int64_t col, const FixedText& text,
               int64_t width);

}  // namespace lymvex
