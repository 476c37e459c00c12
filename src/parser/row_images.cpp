#include "parser/row_images.h"

#include <algorithm>
#include <limits>

#include "parser/run.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

constexpr int64_t MinRow = std::numeric_limits<int16_t>::min();
constexpr int64_t MaxRow = std::numeric_limits<int16_t>::max();

}  // namespace

int16_t ScreenRow(int64_t row) {
  return static_cast<int16_t>(std::clamp(row, MinRow, MaxRow));
}

void PaintRowImage(Run& run, int64_t row, int64_t col, const FixedText& text, int64_t width) {
  // The row's image stays in memory while the controls of the same row paint it.
  ScreenFieldRecord& record = run.ScreenFieldFile.Hold(RowImage, ScreenRow(row), 0);
  // A width of 0 or less leaves the body as it is; the row's record exists all the same.
  if (width > 0) {
    const auto start = static_cast<int32_t>(std::clamp<int64_t>(col, 0, 81));
    const auto count = static_cast<int32_t>(std::min<int64_t>(width, ScreenFieldRecord::BodyWidth));
    record.BODY = ReplaceRange(text, record.BODY, start, -count);
  }
}

void PaintRows(Run& run, int64_t first, int64_t count, int64_t col, const FixedText& text,
               int64_t width) {
  if (count <= 0) return;
  // Rows beyond the 16-bit range all land on its end row, where painting again changes nothing;
  // so each distinct row is painted once and a huge count costs no more than the range.
  const int64_t last = first + count - 1;
  for (int64_t row = ScreenRow(first); row <= ScreenRow(last); ++row) {
    PaintRowImage(run, row, col, text, width);
  }
}

void PaintRepeated(Run& run, int64_t row, int64_t col, const FixedText& text, int64_t width) {
  const int64_t row_step = std::max(run.Parser.EveryRows, 1);
  const int64_t col_step =
      run.Parser.EveryCols >= 1 ? run.Parser.EveryCols : std::max<int64_t>(width, 1);
  const int64_t last_copy_row = run.Parser.RepeatRows - 1;
  const int64_t last_copy_col = run.Parser.RepeatCols - 1;
  // Copies left of column 1 all land on column 1 and copies right of column 80 show nothing, so
  // only the last copy on the left and those up to column 80 are painted; the same holds for
  // rows beyond the work file's range. However large the counts, the painting stays within the
  // screen's 80 columns and the range of rows.
  auto first_copy = [](int64_t start, int64_t step, int64_t low) {
    return start >= low ? 0 : (low - start - 1) / step;
  };
  const int64_t col_from = std::min(first_copy(col, col_step, 1), last_copy_col);
  int64_t col_to = col > ScreenFieldRecord::BodyWidth
                       ? col_from
                       : std::min(last_copy_col, (ScreenFieldRecord::BodyWidth - col) / col_step);
  col_to = std::max(col_to, col_from);
  const int64_t row_from = std::min(first_copy(row, row_step, MinRow), last_copy_row);
  const int64_t row_to =
      row > MaxRow ? row_from : std::min(last_copy_row, (MaxRow - row) / row_step + 1);
  for (int64_t copy_row = row_from; copy_row <= std::max(row_to, row_from); ++copy_row) {
    ScreenFieldRecord& record =
        run.ScreenFieldFile.Hold(RowImage, ScreenRow(row + copy_row * row_step), 0);
    for (int64_t copy_col = col_from; width > 0 && copy_col <= col_to; ++copy_col) {
      const int64_t at = col + copy_col * col_step;
      const auto start = static_cast<int32_t>(std::clamp<int64_t>(at, 0, 81));
      const auto count =
          static_cast<int32_t>(std::min<int64_t>(width, ScreenFieldRecord::BodyWidth));
      record.BODY = ReplaceRange(text, record.BODY, start, -count);
    }
  }
}

void PaintText(Run& run) {
  const int64_t row = int64_t{run.Parser.CurRow} + run.Parser.RowBase;
  const int64_t col = int64_t{run.Parser.ColBase} + run.Parser.CurCol;
  if (run.Parser.RepeatOpen) {
    PaintRepeated(run, row, col, run.Parser.Token, run.Parser.TextLen);
    return;
  }
  const int64_t rows = run.Parser.RepeatCount == 0 ? 1 : run.Parser.RepeatCount;
  PaintRows(run, row, rows, col, run.Parser.Token, run.Parser.TextLen);
}

namespace {

// The copies PaintText and PaintFieldImage make of the control being stored: an entry is
// multiplied only by the lenient reading's REPEAT, a text-painting control by either REPEAT, a
// box and an OPTION never.
PaintedCopies CopiesOfControl(const Run& run) {
  const ControlKind kind = run.Parser.Kind;
  const bool paints_text =
      kind == ControlKind::Button || kind == ControlKind::Check || kind == ControlKind::Pause;
  if (run.Parser.RepeatOpen && (paints_text || kind == ControlKind::Entry)) {
    const int32_t width = kind == ControlKind::Entry ? run.Parser.FieldWidth : run.Parser.TextLen;
    return {run.Parser.RepeatRows, run.Parser.RepeatCols, std::max(run.Parser.EveryRows, 1),
            run.Parser.EveryCols >= 1 ? run.Parser.EveryCols : std::max(width, 1)};
  }
  if (!run.Parser.RepeatOpen && run.Parser.RepeatCount != 0 && paints_text) {
    return {run.Parser.RepeatCount, 1, 1, 1};
  }
  return {};
}

}  // namespace

void StoreFieldRecord(Run& run) {
  // The three fields fill the whole body, so a record already at the key is simply replaced.
  ScreenFieldRecord& record = run.ScreenFieldFile.Buffer;
  record.BODY.Clear();
  record.SetIDCHAR(run.Parser.IdChar.View());
  record.SetUSE(run.Parser.UseText.View().substr(0, ScreenFieldRecord::UseWidth));
  record.SetFORMAT(run.Parser.FormatText.View());
  record.KIND = run.Parser.Kind;
  record.COPIES = CopiesOfControl(run);
  run.ScreenFieldFile.Store();
}

}  // namespace lymvex
