#include "parser/tokenizer.h"

#include <array>

#include "text/text_ops.h"

namespace lymvex {

namespace {

constexpr char Quote = '\'';

constexpr bool IsLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
constexpr bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Each scan takes characters while End <= L and leaves End just past the last one taken.
void ScanNumber(std::string_view line, int32_t last, int32_t& end, bool dot_seen) {
  while (end <= last) {
    const char ch = line[end - 1];
    if (IsDigit(ch)) {
      ++end;
    } else if (ch == '.') {
      if (dot_seen) return;
      dot_seen = true;
      ++end;
    } else {
      const bool suffix =
          ch == 'b' || ch == 'B' || ch == 'h' || ch == 'H' || ch == 'o' || ch == 'O';
      if (suffix && !dot_seen) ++end;
      return;
    }
  }
}

void ScanString(std::string_view line, int32_t last, int32_t& end) {
  while (end <= last) {
    const char ch = line[end - 1];
    ++end;
    if (ch == Quote) {
      if (end <= last && line[end - 1] == Quote) {
        ++end;
      } else {
        return;
      }
    }
  }
}

}  // namespace

std::string_view NextToken(std::string_view line, int32_t& pos, int32_t& token_class) {
  if (pos < 1) pos = 1;
  const int32_t last = LastNonBlank(line);
  if (pos > last) {
    token_class = NoToken;
    return {};
  }
  while (pos <= last && (line[pos - 1] == ' ' || line[pos - 1] == '\0')) ++pos;

  int32_t start = pos;
  int32_t end = pos + 1;
  const char ch = line[start - 1];
  const auto at = [&](int32_t k) { return k <= last ? line[k - 1] : '\0'; };
  if (IsLetter(ch) || ch == '_') {
    const std::string_view scanned = line.substr(0, static_cast<size_t>(last));
    end = static_cast<int32_t>(WordEnd(scanned, static_cast<size_t>(start - 1))) + 1;
    token_class = WordToken;
  } else if (IsDigit(ch)) {
    ScanNumber(line, last, end, false);
    token_class = NumberToken;
  } else if (ch == '+' || ch == '-') {
    if (IsDigit(at(end))) {
      ScanNumber(line, last, end, false);
      token_class = NumberToken;
    } else if (at(end) == '.' && end + 1 <= last && IsDigit(at(end + 1))) {
      ++end;
      ScanNumber(line, last, end, true);
      token_class = NumberToken;
    } else {
      token_class = CharToken;
    }
  } else if (ch == '.') {
    if (IsDigit(at(end))) {
      ++end;
      ScanNumber(line, last, end, true);
      token_class = NumberToken;
    } else {
      token_class = CharToken;
    }
  } else if (ch == Quote) {
    ScanString(line, last, end);
    ++start;
    token_class = StringToken;
  } else {
    token_class = CharToken;
  }
  pos = end;
  return line.substr(start - 1, end - start);
}

}  // namespace lymvex
