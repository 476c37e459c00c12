#include "parser/row_images.h"

#include <algorithm>
#include <limits>

#include "parser/parser_state.h"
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

void PaintRowImage(int64_t row, int64_t col, const FixedText& text, int64_t width) {
  // The row's image stays in memory while the controls of the same row paint it.
  ScreenFieldRecord& record = ScreenFieldFile.Hold(RowImage, ScreenRow(row), 0);
  // A width of 0 or less leaves the body as it is; the row's record exists all the same.
  if (width > 0) {
    const auto start = static_cast<int32_t>(std::clamp<int64_t>(col, 0, 81));
    const auto count = static_cast<int32_t>(std::min<int64_t>(width, ScreenFieldRecord::BodyWidth));
    record.BODY = ReplaceRange(text, record.BODY, start, -count);
  }
}

void PaintRows(int64_t first, int64_t count, int64_t col, const FixedText& text, int64_t width) {
  if (count <= 0) return;
  // Rows beyond the 16-bit range all land on its end row, where painting again changes nothing;
  // so each distinct row is painted once and a huge count costs no more than the range.
  const int64_t last = first + count - 1;
  for (int64_t row = ScreenRow(first); row <= ScreenRow(last); ++row) {
    PaintRowImage(row, col, text, width);
  }
}

void PaintText() {
  const int64_t rows = Parser.RepeatCount == 0 ? 1 : Parser.RepeatCount;
  PaintRows(int64_t{Parser.CurRow} + Parser.RowBase, rows, int64_t{Parser.ColBase} + Parser.CurCol,
            Parser.Token, Parser.TextLen);
}

void StoreFieldRecord() {
  // The three fields fill the whole body, so a record already at the key is simply replaced.
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  record.BODY.Clear();
  record.SetIDCHAR(Parser.IdChar.View());
  record.SetUSE(Parser.UseText.View().substr(0, ScreenFieldRecord::UseWidth));
  record.SetFORMAT(Parser.FormatText.View());
  ScreenFieldFile.Store();
}

}  // namespace lymvex
