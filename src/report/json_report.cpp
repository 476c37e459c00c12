// The JSON document of a source's screens; docs/screens.schema.json describes it. The document
// is written record by record as the one reader hands them over, laid out as a two-space
// indented dump of the whole document would be, so a huge screen is never held as a tree.
#include <nlohmann/json.hpp>

#include "platform/codepage/cp437.h"
#include "report/data_report.h"

namespace lymvex {

namespace {

using Json = nlohmann::ordered_json;

using platform::Cp437ToUtf8;

// Where the items of the document's arrays stand: screens, then a screen's rows and fields.
constexpr int ScreenIndent = 4;
constexpr int ItemIndent = 8;

// The value as the dump of the document shows it at that indent (its first line too).
void AppendIndented(std::string& out, const Json& value, int indent) {
  const std::string margin(static_cast<size_t>(indent), ' ');
  const std::string dumped = value.dump(2);
  out += margin;
  for (const char c : dumped) {
    out += c;
    if (c == '\n') out += margin;
  }
}

// The value's dump as it stands after a member's name at that indent.
std::string Indented(const Json& value, int indent) {
  std::string out;
  for (const char c : value.dump(2)) {
    out += c;
    if (c == '\n') out.append(static_cast<size_t>(indent), ' ');
  }
  return out;
}

Json UnitsJson(const DialogUnits& at) {
  const auto part = [](const std::optional<int64_t>& value) {
    return value ? Json(*value) : Json(nullptr);
  };
  return {
      {"x", part(at.X)}, {"y", part(at.Y)}, {"width", part(at.Width)}, {"height", part(at.Height)}};
}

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
  // A window's field: what the Windows dialect adds.
  if (field.At) {
    json["at"] = UnitsJson(*field.At);
    json["page"] = Cp437ToUtf8(field.Page);
    Json attributes = Json::array();
    for (const std::string& word : field.Attributes) attributes.push_back(word);
    json["attributes"] = std::move(attributes);
  }
  return json;
}

// The document, screen by screen and record by record.
class JsonDocument {
 public:
  JsonDocument(std::string_view source, bool same_id) {
    text_ = "{\n  \"version\": 1,\n  \"source\": " + Json(NameAsUtf8(source)).dump() +
            ",\n  \"same_id\": " + (same_id ? "true" : "false") + ",\n  \"screens\": [";
  }

  void BeginScreen(const ScreenHeader& header) {
    EndScreen();
    header_ = header;
    text_ += screens_++ == 0 ? "\n" : ",\n";
    text_ += std::string(ScreenIndent, ' ') +
             "{\n      \"procedure\": " + Json(Cp437ToUtf8(header.Procedure)).dump();
    if (header.Structure != ScreenStructure::Screen) {
      // A window's structure, title and place.
      text_ += ",\n      \"structure\": ";
      text_ += header.Structure == ScreenStructure::Application ? "\"APPLICATION\"" : "\"WINDOW\"";
      text_ += ",\n      \"title\": " + Json(Cp437ToUtf8(header.Title)).dump();
      text_ += ",\n      \"at\": " + Indented(UnitsJson(header.At.value_or(DialogUnits{})), 6);
    }
    text_ += ",\n      \"rows\": [";
    part_ = Part::Rows;
    items_ = 0;
  }
  void Add(const ScreenRow& row) {
    AppendItem(Json{{"row", row.Row}, {"text", Cp437ToUtf8(row.Text)}});
  }
  void Add(const ScreenField& field) {
    if (part_ == Part::Rows) StartFields();
    AppendItem(FieldJson(field, header_));
  }

  std::string Finish() {
    EndScreen();
    text_ += screens_ == 0 ? "]\n}\n" : "\n  ]\n}\n";
    return std::move(text_);
  }

 private:
  enum class Part { None, Rows, Fields };

  void AppendItem(const Json& item) {
    text_ += items_++ == 0 ? "\n" : ",\n";
    AppendIndented(text_, item, ItemIndent);
  }
  void CloseArray() { text_ += items_ == 0 ? "]" : "\n      ]"; }
  void StartFields() {
    CloseArray();
    text_ += ",\n      \"fields\": [";
    part_ = Part::Fields;
    items_ = 0;
  }
  void EndScreen() {
    if (part_ == Part::None) return;
    if (part_ == Part::Rows) StartFields();
    CloseArray();
    text_ += "\n" + std::string(ScreenIndent, ' ') + "}";
    part_ = Part::None;
  }

  std::string text_;
  ScreenHeader header_;
  Part part_ = Part::None;
  size_t screens_ = 0;
  size_t items_ = 0;
};

// Writes each screen into the document as the reader gives it; the report is opened only once
// the whole source is read, as the other data formats do.
class JsonReportWriter : public FormatWriter {
 public:
  JsonReportWriter(DocumentRun& run, const ReportRun& print, std::string_view source)
      : run_(run), print_(print), document_(source, SameIdForAll(run)) {}

  ReportEnd Screen(int, bool found) override {
    if (!found) return ReportEnd::Completed;
    ScreenReader reader(run_);
    document_.BeginScreen(reader.Header());
    while (const std::optional<ScreenRecord> record = reader.Next()) {
      std::visit([this](const auto& typed) { document_.Add(typed); }, *record);
    }
    // Records the work file failed to give back would be missing from the data; nothing is
    // written then.
    return reader.Failed() ? ReportEnd::WorkFileFailed : ReportEnd::Completed;
  }
  ReportEnd Typed(int, const TypedScreen& screen) override {
    document_.BeginScreen(screen.Header);
    for (const ScreenRow& row : screen.Rows) document_.Add(row);
    for (const ScreenField& field : screen.Fields) document_.Add(field);
    return ReportEnd::Completed;
  }
  ReportEnd Finish() override { return WriteDocument(run_, print_, document_.Finish()); }
  void Discard() override {}

 private:
  DocumentRun& run_;
  const ReportRun& print_;
  JsonDocument document_;
};

}  // namespace

std::string JsonReport(const TypedSource& source) {
  JsonDocument document(source.Source, source.SameId);
  for (const TypedScreen& screen : source.Screens) {
    document.BeginScreen(screen.Header);
    for (const ScreenRow& row : screen.Rows) document.Add(row);
    for (const ScreenField& field : screen.Fields) document.Add(field);
  }
  return document.Finish();
}

std::unique_ptr<FormatWriter> JsonWriter(DocumentRun& run, const ReportRun& print,
                                         std::string_view source) {
  return std::make_unique<JsonReportWriter>(run, print, source);
}

}  // namespace lymvex
