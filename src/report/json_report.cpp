// The JSON document of a source's screens; docs/screens.schema.json describes it.
#include <nlohmann/json.hpp>

#include "platform/codepage/cp437.h"
#include "report/data_report.h"

namespace lymvex {

namespace {

using Json = nlohmann::ordered_json;

using platform::Cp437ToUtf8;

Json FieldJson(const ScreenField& field, const ScreenHeader& header) {
  Json json;
  json["section"] = field.Section == FieldSection::Display ? "display" : "entry";
  json["kind"] = KindName(field.Kind);
  json["id"] = Cp437ToUtf8(field.Id);
  json["use"] = Cp437ToUtf8(field.Use);
  json["format"] = Cp437ToUtf8(field.Format);
  json["row"] = field.Row;
  json["column"] = field.Column;
  json["screen_row"] = field.Row + header.RowOffset;
  json["screen_column"] = field.Column + header.ColumnOffset;
  json["width"] = field.Width ? Json(*field.Width) : Json(nullptr);
  return json;
}

Json ScreenJson(const TypedScreen& screen) {
  Json rows = Json::array();
  for (const ScreenRow& row : screen.Rows) {
    rows.push_back({{"row", row.Row}, {"text", Cp437ToUtf8(row.Text)}});
  }
  Json fields = Json::array();
  for (const ScreenField& field : screen.Fields) fields.push_back(FieldJson(field, screen.Header));
  Json json;
  json["procedure"] = Cp437ToUtf8(screen.Header.Procedure);
  json["rows"] = std::move(rows);
  json["fields"] = std::move(fields);
  return json;
}

}  // namespace

std::string JsonReport(const TypedSource& source) {
  Json screens = Json::array();
  for (const TypedScreen& screen : source.Screens) screens.push_back(ScreenJson(screen));
  Json json;
  json["version"] = 1;
  json["source"] = NameAsUtf8(source.Source);
  json["same_id"] = source.SameId;
  json["screens"] = std::move(screens);
  return json.dump(2) + "\n";
}

std::unique_ptr<FormatWriter> JsonWriter(const ReportRun& run, std::string_view source) {
  return DocumentWriter(run, source, JsonReport);
}

}  // namespace lymvex
