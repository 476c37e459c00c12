// Lymvex as a library: documents the SCREEN layout of a Clarion 3 for DOS source held in memory,
// exactly as the batch command lymvex-report does, without creating any file. Link with
// `pkg-config --cflags --libs lymvex`; docs/library.md shows a whole program.
#pragma once

#include <string>
#include <string_view>

namespace lymvex {

// The report's kind: the printed text report, or one of the data formats.
enum class Format { Text, Json, Html };
// The text report's characters and line ends, as lymvex-report's --encoding and --newline; the
// default is what it writes to a file. The data formats are always UTF-8 with LF.
enum class Encoding { Cp437, Utf8 };
enum class Newline { CrLf, Lf };

struct Options {
  bool same_id = false;      // --same-id: one Id character for every field
  bool lenient = false;      // --lenient: hand-written source read as the compiler does
  bool all_screens = false;  // --all-screens: every labelled SCREEN, each from a new page
  Format format = Format::Text;
  Encoding encoding = Encoding::Cp437;
  Newline newline = Newline::CrLf;
};

struct Result {
  bool ok = false;     // true when a report was made
  std::string report;  // the bytes lymvex-report writes for the same bytes, name and options
  std::string error;   // when !ok, the one-line reason, as lymvex-report tells it after its name
};

// Documents the source's bytes; file_name is what the report's header shows after "File Name:"
// (at most 255 characters, as lymvex-report takes). Safe to call from several threads at once.
Result Document(std::string_view source_bytes, std::string_view file_name,
                const Options& options = {});

}  // namespace lymvex
