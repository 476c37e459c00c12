#include "report/reported_screen.h"

#include <algorithm>

#include "parser/parser_state.h"
#include "parser/pictures.h"
#include "parser/program_globals.h"
#include "platform/codepage/cp437.h"
#include "platform/files/file_error.h"
#include "report/report_layout.h"
#include "report/report_variables.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

std::string Clipped(const FixedText& text) {
  return std::string(text.Clipped());
}

// The length of the UTF-8 sequence that starts at text[i], or 0 when none is valid there.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  uint32_t point = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i + k) & 0x3F);
  }
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  return point < min || point > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

bool SameIdForAll() {
  return SameIdOption != 0 && SameIdNumeric != 0;
}

void PrepareForReport(ScreenFieldRecord& record) {
  record.BODY =
      ReplaceControlChars(record.BODY, 1, ScreenFieldRecord::BodyWidth, ControlCharReplacement);
  if (record.TYPE != RowImage && SameIdForAll()) record.SetIDCHAR(" ");
}

std::optional<ReportedScreen> ReadReportedScreen() {
  ReportedScreen screen;
  screen.Procedure = Clipped(ProcedureName);
  screen.RowOffset = Parser.RowBase;
  screen.ColOffset = Parser.ColBase;
  ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  ScreenFieldFile.Rewind();
  for (;;) {
    ScreenFieldFile.Next();
    if (platform::ErrorCode() != platform::LYMVEX_OK) break;
    PrepareForReport(record);
    if (record.TYPE == RowImage) {
      // The layout line itself, so the drawing is the text report's to the character.
      const std::vector<std::string> line = BandLines(LayoutLine);
      screen.Rows.push_back({record.ROW, line.empty() ? std::string() : line.front()});
    } else {
      screen.Fields.push_back({record.TYPE, record.ROW, record.COL, Clipped(record.IDCHAR()),
                               Clipped(record.USE()), Clipped(record.FORMAT())});
    }
  }
  if (screen.Rows.empty() && screen.Fields.empty()) return std::nullopt;
  return screen;
}

std::string_view FieldKind(const ReportedField& field) {
  const std::string_view format = field.Format;
  if (!format.empty() && format.front() == '@') return "entry";
  if (format == "Button") return "button";
  if (format == "CheckBox") return "check";
  if (format == "Option") return "option";
  if (format == "Pause") return "pause";
  if (format == "Text") return "text";
  if (format == "Image") return "image";
  return "other";
}

std::optional<int32_t> FieldWidth(const ReportedField& field) {
  if (FieldKind(field) != "entry") return std::nullopt;
  return std::max(PictureWidth(field.Format), 0);
}

std::string NameAsUtf8(std::string_view name) {
  for (size_t i = 0; i < name.size();) {
    const size_t length = Utf8SequenceAt(name, i);
    if (length == 0) return platform::Cp437ToUtf8(name);
    i += length;
  }
  return std::string(name);
}

}  // namespace lymvex
