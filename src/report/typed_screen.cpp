#include "report/typed_screen.h"

#include <algorithm>

#include "parser/pictures.h"
#include "parser/run.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "report/document_run.h"

namespace lymvex {

namespace {

// A text of the work file as the report prints it: control characters as the replacement
// character, trailing blanks cut.
std::string Printed(const DocumentRun& run, std::string_view text) {
  std::string printed(text);
  const char to = run.ControlCharReplacement.At(1);
  for (char& c : printed) {
    if (static_cast<unsigned char>(c) < 0x20) c = to;
  }
  printed.erase(printed.find_last_not_of(' ') + 1);
  return printed;
}

ScreenField FieldOf(const DocumentRun& run, const ScreenFieldRecord& record) {
  // The three texts overlay the body: the Id character, then USE, then the format.
  const std::string_view body = record.BODY.View();
  ScreenField field;
  field.Section = record.TYPE == DisplayField ? FieldSection::Display : FieldSection::Entry;
  field.Kind = record.KIND;
  field.Row = record.ROW;
  field.Column = record.COL;
  if (!SameIdForAll(run)) field.Id = Printed(run, body.substr(0, 1));
  field.Use = Printed(run, body.substr(1, ScreenFieldRecord::UseWidth));
  field.Format = Printed(run, body.substr(1 + ScreenFieldRecord::UseWidth));
  if (field.Kind == ControlKind::Entry) field.Width = std::max(PictureWidth(field.Format), 0);
  field.Copies = record.COPIES;
  return field;
}

}  // namespace

bool SameIdForAll(const Run& run) {
  return run.SameIdOption != 0 && run.SameIdNumeric != 0;
}

ScreenReader::ScreenReader(DocumentRun& run) : run_(run) {
  header_.Procedure = Printed(run, run.ProcedureName.View());
  header_.RowOffset = run.Parser.RowBase;
  header_.ColumnOffset = run.Parser.ColBase;
  run.ScreenFieldFile.Rewind();
}

std::optional<ScreenRecord> ScreenReader::Next() {
  run_.ScreenFieldFile.Next();
  if (platform::ErrorCode() != platform::LYMVEX_OK) return std::nullopt;
  const ScreenFieldRecord& record = run_.ScreenFieldFile.Buffer;
  if (record.TYPE == RowImage) return ScreenRow{record.ROW, Printed(run_, record.BODY.View())};
  return FieldOf(run_, record);
}

bool ScreenReader::Failed() const {
  return run_.ScreenFieldFile.Error().Failed();
}

std::optional<TypedScreen> ReadTypedScreen(DocumentRun& run) {
  // The fields follow the rows, so once the first comes the room for all of them is known: a
  // huge screen's list is made once, not copied as it grows.
  const auto records = static_cast<size_t>(std::max(run.ScreenFieldFile.Count(), 0));
  ScreenReader reader(run);
  TypedScreen screen;
  screen.Header = reader.Header();
  while (std::optional<ScreenRecord> record = reader.Next()) {
    if (ScreenRow* row = std::get_if<ScreenRow>(&*record)) {
      screen.Rows.push_back(std::move(*row));
    } else {
      if (screen.Fields.empty() && records > screen.Rows.size()) {
        screen.Fields.reserve(records - screen.Rows.size());
      }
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
    case ControlKind::Spin:
      return "spin";
    case ControlKind::Combo:
      return "combo";
    case ControlKind::List:
      return "list";
    case ControlKind::String:
      return "string";
    case ControlKind::Other:
      break;
  }
  return "other";
}

}  // namespace lymvex
