// The JSON document of a source's screens; docs/screens.schema.json describes it.
#include <nlohmann/json.hpp>

#include "platform/codepage/cp437.h"
#include "report/data_report.h"

namespace lymvex {

namespace {

using Json = nlohmann::ordered_json;

using platform::Cp437ToUtf8;

Json FieldJson(const ReportedField& field, const ReportedScreen& screen) {
  Json json;
  json["section"] = field.Type == DisplayField ? "display" : "entry";
  json["kind"] = FieldKind(field);
  json["id"] = Cp437ToUtf8(field.IdChar);
  json["use"] = Cp437ToUtf8(field.Use);
  json["format"] = Cp437ToUtf8(field.Format);
  json["row"] = field.Row;
  json["column"] = field.Col;
  json["screen_row"] = field.Row + screen.RowOffset;
  json["screen_column"] = field.Col + screen.ColOffset;
  const std::optional<int32_t> width = FieldWidth(field);
  json["width"] = width ? Json(*width) : Json(nullptr);
  return json;
}

Json ScreenJson(const ReportedScreen& screen) {
  Json rows = Json::array();
  for (const ReportedRow& row : screen.Rows) {
    rows.push_back({{"row", row.Row}, {"text", Cp437ToUtf8(row.Text)}});
  }
  Json fields = Json::array();
  for (const ReportedField& field : screen.Fields) fields.push_back(FieldJson(field, screen));
  Json json;
  json["procedure"] = Cp437ToUtf8(screen.Procedure);
  json["rows"] = std::move(rows);
  json["fields"] = std::move(fields);
  return json;
}

}  // namespace

std::string JsonReport(const ReportedSource& source) {
  Json screens = Json::array();
  for (const ReportedScreen& screen : source.Screens) screens.push_back(ScreenJson(screen));
  Json json;
  json["version"] = 1;
  json["source"] = NameAsUtf8(source.Source);
  json["same_id"] = source.SameId;
  json["screens"] = std::move(screens);
  return json.dump(2) + "\n";
}

}  // namespace lymvex
