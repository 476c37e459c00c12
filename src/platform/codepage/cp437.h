// Code page 437 as the terminal shows it: each byte's Unicode glyph, an ASCII stand-in for
// terminals without UTF-8, and the way back for typed characters.
#pragma once

#include <cstddef>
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

// File names are the file system's bytes, UTF-8 as the locale writes them; a screen cell and a
// report are code page 437. The character of a UTF-8 text that starts at byte at: its length in
// bytes (1 to 4) and its code point, or length 1 and NotACharacter for a byte that starts no
// valid character (a name in another encoding).
constexpr char32_t NotACharacter = 0xFFFFFFFF;
size_t Utf8CharAt(std::string_view text, size_t at, char32_t& ch);
// The parts of that reading for a caller that treats a broken sequence its own way: the length
// of the sequence a lead byte begins (2 to 4, or 0 when it begins none) with the lead's bits of
// the code point, and whether a whole sequence of that length spells a character (no overlong
// form, no surrogate, nothing past Unicode).
size_t Utf8SequenceLength(unsigned char lead, char32_t& bits);
bool Utf8SpellsCharacter(char32_t ch, size_t length);
// A name as code page 437: each character as its byte, or stand_in where code page 437 has none;
// a byte that starts no valid character stays the byte it is.
std::string NameToCp437(std::string_view name, char stand_in = '?');
// Every byte of a code page 437 text as its glyph, in UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);
// The same, appended to out; with keep_controls the bytes below 0x20 (a page feed, a line end)
// stay as they are, as a printed report needs them.
void AppendCp437AsUtf8(std::string& out, std::string_view bytes, bool keep_controls);
// The same with the ASCII stand-ins, for a terminal without UTF-8; controls stay as they are.
void AppendCp437AsAscii(std::string& out, std::string_view bytes);

}  // namespace lymvex::platform
