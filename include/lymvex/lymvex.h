// Lymvex as a library: documents the SCREEN layout of a Clarion 3 for DOS source held in memory,
// exactly as the batch command lymvex-report does, without creating any file. Link with
// `pkg-config --cflags --libs lymvex`; docs/library.md shows a whole program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lymvex {

// The report's kind: the printed text report, or one of the data formats.
enum class Format { Text, Json, Html };
// The text report's characters and line ends, as lymvex-report's --encoding and --newline; the
// default is what it writes to a file. The data formats are always UTF-8 with LF.
enum class Encoding { Cp437, Utf8 };
enum class Newline { CrLf, Lf };
// The characters the source is saved in, as lymvex-report's --source-encoding.
enum class SourceEncoding { Cp437, Cp850, Cp1252, Utf8 };

struct Options {
  bool same_id = false;      // --same-id: one Id character for every field
  bool lenient = false;      // --lenient: hand-written source read as the compiler does
  bool all_screens = false;  // --all-screens: every labelled SCREEN, each from a new page
  Format format = Format::Text;
  Encoding encoding = Encoding::Cp437;
  Newline newline = Newline::CrLf;
  bool windows = false;  // --windows: the Windows dialect's WINDOW and APPLICATION structures too
  SourceEncoding source_encoding = SourceEncoding::Cp437;  // --source-encoding
};

struct Result {
  bool ok = false;     // true when a report was made
  std::string report;  // the bytes lymvex-report writes for the same bytes, name and options
  std::string error;   // when !ok, the one-line reason, as lymvex-report tells it after its name
};

// What the data formats are made from, typed. Texts are UTF-8, as in the JSON format, with
// control characters shown as "^".
enum class FieldKind { Entry, Button, Check, Option, Pause, Text, Image, Other };

struct Field {
  FieldKind kind = FieldKind::Other;
  bool display = false;  // listed with the display fields (SKIP), not the entry fields
  std::string id;        // the Id character; empty when every field shares one (same_id)
  std::string use;       // the USE variable
  std::string picture;   // the picture, or the word that names the control
  int32_t row = 0;       // as written in the source, inside the screen
  int32_t column = 0;
  std::optional<int32_t> width;  // the cells of the picture; none for a control without one
};

struct RowImage {
  int32_t row = 0;   // the row of the screen drawing
  std::string text;  // as the layout line prints it, without trailing blanks
};

struct Screen {
  std::string procedure;  // the procedure that owns the screen
  int64_t row_offset = 0;  // added to a field's row and column, they give its place in the rows
  int64_t column_offset = 0;
  std::vector<RowImage> rows;  // in row order
  std::vector<Field> fields;   // entry fields, then display fields, each by row and column
};

struct Screens {
  bool ok = false;
  std::vector<Screen> screens;  // every screen the options ask for; none when the source has none
  std::string error;            // when !ok, as Result's
};

// Documents the source's bytes; file_name is what the report's header shows after "File Name:"
// (at most 255 characters, as lymvex-report takes). Safe to call from several threads at once.
Result Document(std::string_view source_bytes, std::string_view file_name,
                const Options& options = {});

// The same documentation as typed screens (format, encoding and newline play no part). It reads
// SCREEN structures only, as without `windows`, which it ignores: a window's controls and
// attributes do not fit these screens.
Screens ReadScreens(std::string_view source_bytes, std::string_view file_name,
                    const Options& options = {});

}  // namespace lymvex
