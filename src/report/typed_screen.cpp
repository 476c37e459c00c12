#include "report/typed_screen.h"

#include <algorithm>

#include "parser/parser_state.h"
#include "parser/pictures.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "report/report_variables.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

// A text of the work file as the report prints it: control characters as "^", no padding.
std::string Printed(const FixedText& text) {
  return std::string(ReplaceControlChars(text, 1, text.Width(), ControlCharReplacement).Clipped());
}

ScreenField FieldOf(const ScreenFieldRecord& record) {
  ScreenField field;
  field.Section = record.TYPE == DisplayField ? FieldSection::Display : FieldSection::Entry;
  field.Kind = record.KIND;
  field.Row = record.ROW;
  field.Column = record.COL;
  if (!SameIdForAll()) field.Id = Printed(record.IDCHAR());
  field.Use = Printed(record.USE());
  field.Format = Printed(record.FORMAT());
  if (field.Kind == ControlKind::Entry) field.Width = std::max(PictureWidth(field.Format), 0);
  field.Copies = record.COPIES;
  return field;
}

}  // namespace

bool SameIdForAll() {
  return SameIdOption != 0 && SameIdNumeric != 0;
}

ScreenReader::ScreenReader() {
  header_.Procedure = Printed(ProcedureName);
  header_.RowOffset = Parser.RowBase;
  header_.ColumnOffset = Parser.ColBase;
  ScreenFieldFile.Rewind();
}

std::optional<ScreenRecord> ScreenReader::Next() {
  ScreenFieldFile.Next();
  if (platform::ErrorCode() != platform::LYMVEX_OK) return std::nullopt;
  const ScreenFieldRecord& record = ScreenFieldFile.Buffer;
  if (record.TYPE == RowImage) return ScreenRow{record.ROW, Printed(record.BODY)};
  return FieldOf(record);
}

bool ScreenReader::Failed() {
  return ScreenFieldFile.RecallFailure();
}

std::optional<TypedScreen> ReadTypedScreen() {
  ScreenReader reader;
  TypedScreen screen;
  screen.Header = reader.Header();
  while (std::optional<ScreenRecord> record = reader.Next()) {
    if (ScreenRow* row = std::get_if<ScreenRow>(&*record)) {
      screen.Rows.push_back(std::move(*row));
    } else {
      screen.Fields.push_back(std::move(std::get<ScreenField>(*record)));
    }
  }
  if (reader.Failed()) return std::nullopt;
  return screen;
}

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Entry:
      return "entry";
    case ControlKind::Button:
      return "button";
    case ControlKind::Check:
      return "check";
    case ControlKind::Option:
      return "option";
    case ControlKind::Pause:
      return "pause";
    case ControlKind::Text:
      return "text";
    case ControlKind::Image:
      return "image";
    case ControlKind::Other:
      break;
  }
  return "other";
}

}  // namespace lymvex
