// The character sets a Clarion source may be saved in: the DOS code page 437 the program reads
// natively, the DOS code page 850 of Western Europe, Windows-1252 of Windows editors and UTF-8
// of modern ones. A source line in any of them is turned into code page 437, the report's own:
// each character as its code page 437 byte where it has one, else "?".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lymvex::platform {

enum class SourceEncoding { Cp437, Cp850, Cp1252, Utf8 };

// "cp437", "cp850", "cp1252" or "utf-8" (any case; "utf8" too); nothing for another name.
std::optional<SourceEncoding> SourceEncodingNamed(std::string_view name);

// The character of a byte of code page 850 or Windows-1252; 0 for a byte Windows-1252 leaves
// undefined. Bytes below 0x80 are ASCII in both.
char32_t Cp850ToUnicode(unsigned char byte);
char32_t Cp1252ToUnicode(unsigned char byte);

// The line in code page 437, appended to out. Bytes below blank (a TAB, a Ctrl-Z) and ASCII stay
// as they are. In UTF-8 a byte that begins no whole character is "?", except at the line's end,
// where a character cut by the reader's limit is dropped; a byte order mark is dropped.
void AppendAsCp437(std::string& out, std::string_view line, SourceEncoding encoding);
// The line as code page 437: the line itself when the source is saved so, else its decoding in
// decoded (which the view refers to).
std::string_view AsCp437(std::string& decoded, std::string_view line, SourceEncoding encoding);

}  // namespace lymvex::platform
