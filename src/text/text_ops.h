// The small library of text operations shared by the tokenizer, the parser and the report.
// None fails: positions and ranges outside the text are clamped or give the not-found result.
// Find and Repl are used with their full width; Find is a single character.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/fixed_text.h"

namespace lymvex {

// Position of the last character that is neither a blank nor a NUL; 0 for a blank text.
inline int32_t LastNonBlank(std::string_view text) {
  return static_cast<int32_t>(SignificantPart(text).size());
}
inline int32_t LastNonBlank(const FixedText& text) {
  return LastNonBlank(text.View());
}

// First position from Start (up to Limit when 0 < Limit < length) holding Find, ignoring case.
int32_t FindNoCase(const FixedText& find, const FixedText& text, int32_t start, int32_t limit);

// Moves Pos just past the next Find (ignoring case), or to length + 1 when there is none.
void SkipPast(const FixedText& find, const FixedText& text, int32_t& pos);

// Count 0 inserts Repl at Start; Count > 0 replaces Count characters by Repl; Count < 0
// overwrites |Count| characters in place, blank-filling what Repl does not cover.
FixedText ReplaceRange(const FixedText& repl, const FixedText& text, int32_t start, int32_t count);

// Replaces every Find by Repl from Start for Count characters (0: to the end; < 0: the last
// |Count|).
FixedText ReplaceAll(const FixedText& find, const FixedText& repl, const FixedText& text,
                     int32_t start, int32_t count);

// Replaces every character of code 0 to 31 from Start to End by the first character of Repl.
FixedText ReplaceControlChars(const FixedText& text, int32_t start, int32_t end,
                              const FixedText& repl);

// The numeric value of the first 40 characters, cut toward zero. Values beyond the signed 32-bit
// range saturate to its nearest end.
int32_t TextToInteger(std::string_view text);
inline int32_t TextToInteger(const FixedText& text) {
  return TextToInteger(text.Clipped());  // the same value, without the trailing blanks to pass
}

}  // namespace lymvex
