// The documented screen as typed facts: what every report format is made from. One reader walks
// the work file in key order and hands over each row image and field as a typed record, prepared
// as the text report prints it, so no format can tell a different story about one source. A huge
// screen is read as a stream of records; a whole screen can be gathered into a TypedScreen.
//
// Texts are code page 437 bytes with control characters shown as "^" and without padding. New
// facts (other structures, their units, pages or attributes) are added as members with start
// values that say what a DOS SCREEN has, so the records of a SCREEN read as before.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "parser/control_kind.h"
#include "windows/window_document.h"

namespace lymvex {

struct Run;
struct DocumentRun;

// The structure a screen comes from: a SCREEN, or a window of the Windows dialect.
enum class ScreenStructure : uint8_t { Screen, Window, Application };

// The list a field is printed in: entry fields, or display fields (those with SKIP, or in a
// window READONLY or DISABLE ones and the STRINGs that show a value).
enum class FieldSection : uint8_t { Entry, Display };

// An AT attribute in the dialect's dialog units; a part left out is none.
struct DialogUnits {
  std::optional<int64_t> X, Y, Width, Height;
};

// One row of the screen drawing, as its layout line prints it (no trailing blanks).
struct ScreenRow {
  int32_t Row = 0;  // the screen row: the source's row plus the screen's row offset
  std::string Text;
};

struct ScreenField {
  FieldSection Section = FieldSection::Entry;
  ControlKind Kind = ControlKind::Other;
  int32_t Row = 0;     // as written in the source, inside the screen
  int32_t Column = 0;  // the same
  std::string Id;      // empty when every field shares one Id character
  std::string Use;
  std::string Format;            // the picture, or the word that names the control
  std::optional<int32_t> Width;  // the cells of the picture; none for a control without one
  PaintedCopies Copies;          // how often the drawing shows the field
  // A window's field: its AT as written, the TAB pages around it, its attributes ("REQ", ...)
  // and the lines the text report prints under it (its kind, page, attributes, a list's columns,
  // an option's values).
  std::optional<DialogUnits> At;
  std::optional<int32_t> Cells;  // the columns of its box in the drawing
  std::string Page;
  std::vector<std::string> Attributes;
  std::vector<std::string> Notes;
};

struct ScreenHeader {
  ScreenStructure Structure = ScreenStructure::Screen;
  std::string Procedure;  // the procedure that owns the screen
  // Added to a field's row and column, they give its place in the drawing.
  int64_t RowOffset = 0;
  int64_t ColumnOffset = 0;
  // A window's title and AT as written.
  std::string Title;
  std::optional<DialogUnits> At;
};

struct TypedScreen {
  ScreenHeader Header;
  std::vector<ScreenRow> Rows;      // in row order
  std::vector<ScreenField> Fields;  // entry fields, then display fields, each by row and column
  // A window as read, for the formats that draw it at its true geometry.
  std::shared_ptr<const windows::DocumentedWindow> Window;
};

// What one documentation of a source found: every screen asked for, in source order. A source
// without a screen has none; a screen without controls has neither rows nor fields.
struct TypedSource {
  std::string Source;   // the name as given, whole
  bool SameId = false;  // every field shares one Id character, so no Id is shown
  std::vector<TypedScreen> Screens;
};

// A record of the stream, in key order: every row image first, then the fields.
using ScreenRecord = std::variant<ScreenRow, ScreenField>;

// The one reader of the work file: the screen the last parse left in it, record by record.
class ScreenReader {
 public:
  // Starts before the first record of the run's open work file.
  explicit ScreenReader(DocumentRun& run);
  // The screen's header, from the parse that filled the work file.
  const ScreenHeader& Header() const { return header_; }
  // The next record; none at the end, or when the work file failed to give one back (Failed).
  std::optional<ScreenRecord> Next();
  // Whether a record was lost on the way: the work file keeps the failure (its Error).
  bool Failed() const;

 private:
  DocumentRun& run_;
  ScreenHeader header_;
};

// The whole screen in the work file, through a ScreenReader; nullopt when a record was lost.
std::optional<TypedScreen> ReadTypedScreen(DocumentRun& run);

// Whether every field shares one Id character, so the reports show no Id column.
bool SameIdForAll(const Run& run);

// The lower-case word a format names a kind by: "entry", "button", "check", "option", "pause",
// "text", "image" or "other".
std::string_view KindName(ControlKind kind);

}  // namespace lymvex
