// The documented screen as the report's records hold it, for the report's data formats: the same
// work-file records, in the same key order and prepared as the text report prints them, so the
// formats cannot tell different stories about one source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/work_file.h"

namespace lymvex {

// A row image as its layout line prints it (code page 437, no trailing blanks).
struct ReportedRow {
  int16_t Row = 0;
  std::string Text;
};

// A field record; its texts in code page 437 without their blank padding.
struct ReportedField {
  uint8_t Type = EntryField;
  int16_t Row = 0;  // as written in the source, inside the screen
  uint8_t Col = 0;
  std::string IdChar;  // empty when all fields share one Id character
  std::string Use;
  std::string Format;
};

struct ReportedScreen {
  std::string Procedure;
  // Added to a field's row and column, they give its place in the row images.
  int64_t RowOffset = 0;
  int64_t ColOffset = 0;
  std::vector<ReportedRow> Rows;
  std::vector<ReportedField> Fields;
};

struct ReportedSource {
  std::string Source;  // the name as given
  bool SameId = false;
  std::vector<ReportedScreen> Screens;
};

// Whether every field shares one Id character, so the report shows no Id column.
bool SameIdForAll();
// The record in the buffer as the report prints it: control characters shown as "^", the Id
// character blanked when all fields share one.
void PrepareForReport(ScreenFieldRecord& record);

// The screen the last parse left in the open work file; nullopt when it holds no record (the
// report's no-screen notice).
std::optional<ReportedScreen> ReadReportedScreen();

// The kind of control a field record documents, named by its format: "entry" (a picture),
// "button", "check", "option", "pause", "text", "image", or "other".
std::string_view FieldKind(const ReportedField& field);
// The cells of the field's picture; nullopt for a control without one.
std::optional<int32_t> FieldWidth(const ReportedField& field);

// The source's name as valid UTF-8: kept as it is when it already is, else read as code page 437.
std::string NameAsUtf8(std::string_view name);

}  // namespace lymvex
