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

// Clears the buffer, sets the key and fetches; true when the record was found. A record not
// found leaves the buffer cleared with its key, whatever the lookup left in it.
bool FetchByKey(uint8_t type, int16_t row, uint8_t col) {
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  record.Clear();
  record.TYPE = type;
  record.ROW = row;
  record.COL = col;
  ScreenFieldFile.Fetch();
  if (platform::ErrorCode() == platform::LYMVEX_OK) return true;
  record.Clear();
  record.TYPE = type;
  record.ROW = row;
  record.COL = col;
  return false;
}

}  // namespace

int16_t ScreenRow(int64_t row) {
  return static_cast<int16_t>(std::clamp(row, MinRow, MaxRow));
}

void PaintRowImage(int64_t row, int64_t col, const FixedText& text, int64_t width) {
  const bool found = FetchByKey(RowImage, ScreenRow(row), 0);
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  // A width of 0 or less leaves the body as it is; the row's record exists all the same.
  if (width > 0) {
    const auto start = static_cast<int32_t>(std::clamp<int64_t>(col, 0, 81));
    const auto count = static_cast<int32_t>(std::min<int64_t>(width, ScreenFieldRecord::BodyWidth));
    record.BODY = ReplaceRange(text, record.BODY, start, -count);
  }
  if (found) {
    ScreenFieldFile.Put();
  } else {
    ScreenFieldFile.Add();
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
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  const uint8_t type = record.TYPE;
  const int16_t row = record.ROW;
  const uint8_t col = record.COL;
  const bool found = FetchByKey(type, row, col);
  record.SetIDCHAR(Parser.IdChar.View());
  record.SetUSE(Parser.UseText.View().substr(0, ScreenFieldRecord::UseWidth));
  record.SetFORMAT(Parser.FormatText.View());
  if (found) {
    ScreenFieldFile.Put();
  } else {
    ScreenFieldFile.Add();
  }
}

}  // namespace lymvex
