// Code page 437 as the terminal shows it: each byte's Unicode glyph, an ASCII stand-in for
// terminals without UTF-8, and the way back for typed characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lymvex::platform {

char32_t Cp437ToUnicode(uint8_t byte);
// The nearest ASCII character: lines become - | + =, blocks #, others ?.
char Cp437ToAscii(uint8_t byte);
// The byte whose glyph is the character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t ch);
std::string Utf8(char32_t ch);
// Every byte of a code page 437 text as its glyph, in UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);
// The same, appended to out; with keep_controls the bytes below 0x20 (a page feed, a line end)
// stay as they are, as a printed report needs them.
void AppendCp437AsUtf8(std::string& out, std::string_view bytes, bool keep_controls);
// The same with the ASCII stand-ins, for a terminal without UTF-8; controls stay as they are.
void AppendCp437AsAscii(std::string& out, std::string_view bytes);

}  // namespace lymvex::platform
