// The lexical scan of one source line: NextToken returns the next token at or after Pos, sets its
// class and moves Pos past it. It keeps no state and knows no keywords; the text it returns refers
// into the caller's line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "text/fixed_text.h"

namespace lymvex {

enum TokenClassCode : int32_t {
  NoToken = 0,
  WordToken = 1,
  NumberToken = 2,
  StringToken = 3,
  CharToken = 4,
};

std::string_view NextToken(std::string_view line, int32_t& pos, int32_t& token_class);
inline std::string_view NextToken(const FixedText& line, int32_t& pos, int32_t& token_class) {
  return NextToken(line.View(), pos, token_class);
}

// The characters a word goes on with, one look each: every label of a source is scanned.
inline constexpr auto WordChars = [] {
  std::array<bool, 256> chars{};
  for (int ch = 0; ch < 256; ++ch) {
    chars[ch] = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                ch == ':' || ch == '_';
  }
  return chars;
}();

// Where the word that starts at index start (a letter or "_") ends, one past its last character,
// as NextToken takes it: for a look at a line's first words without the whole scan.
inline size_t WordEnd(std::string_view line, size_t start) {
  size_t end = start + 1;
  while (end < line.size() && WordChars[static_cast<unsigned char>(line[end])]) ++end;
  if (end < line.size() && (line[end] == '$' || line[end] == '"' || line[end] == '#')) ++end;
  return end;
}

}  // namespace lymvex
