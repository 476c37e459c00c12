// The lexical scan of one source line: NextToken returns the next token at or after Pos, sets its
// class and moves Pos past it. It keeps no state and knows no keywords; the text it returns refers
// into the caller's line.
#pragma once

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

}  // namespace lymvex
