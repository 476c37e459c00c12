#include "text/text_ops.h"

#include <algorithm>
#include <limits>
#include <string>

namespace lymvex {

namespace {

char FirstChar(const FixedText& text) {
  return text.Width() > 0 ? text.At(1) : ' ';
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool IsWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f' ||
         ch == '\0';
}

}  // namespace

int32_t FindNoCase(const FixedText& find, const FixedText& text, int32_t start, int32_t limit) {
  int32_t length = text.Width();
  if (limit > 0 && limit < length) length = limit;
  if (start < 1) start = 1;
  const char wanted = UpperChar(FirstChar(find));
  for (int32_t k = start; k <= length; ++k) {
    if (UpperChar(text.At(k)) == wanted) return k;
  }
  return 0;
}

void SkipPast(const FixedText& find, const FixedText& text, int32_t& pos) {
  const int32_t length = text.Width();
  if (pos < 1) pos = 1;
  if (pos > length) return;
  const int32_t k = FindNoCase(find, text, pos, 0);
  pos = k > 0 ? k + 1 : length + 1;
}

FixedText ReplaceRange(const FixedText& repl, const FixedText& text, int32_t start, int32_t count) {
  const std::string_view t = text.View();
  const int64_t length = text.Width();
  if (start < 1) start = 1;
  const size_t head = static_cast<size_t>(std::min<int64_t>(start - 1, length));
  if (count == 0) {
    std::string result(t.substr(0, head));
    result.append(repl.View());
    result.append(t.substr(head));
    return FixedText::Exact(result);
  }
  const int64_t span = count > 0 ? int64_t{count} : -int64_t{count};
  const int64_t end = std::min<int64_t>(start + span - 1, length);
  if (end < start) return text;
  if (count > 0) {
    std::string result(t.substr(0, head));
    result.append(repl.View());
    result.append(t.substr(static_cast<size_t>(end)));
    return FixedText::Exact(result);
  }
  FixedText result(text);
  for (int64_t k = start; k <= end; ++k) {
    const int64_t from = k - start + 1;
    result.Put(static_cast<int>(k), from <= repl.Width() ? repl.At(static_cast<int>(from)) : ' ');
  }
  return result;
}

FixedText ReplaceAll(const FixedText& find, const FixedText& repl, const FixedText& text,
                     int32_t start, int32_t count) {
  const int64_t length = text.Width();
  int64_t first = std::max<int32_t>(start, 1);
  int64_t end = length;
  if (count > 0) {
    end = std::min<int64_t>(first + count - 1, length);
  } else if (count < 0) {
    first = std::max<int64_t>(length + count + 1, 1);
  }
  const char from = FirstChar(find);
  const char to = FirstChar(repl);
  FixedText result(text);
  for (int64_t k = first; k <= end; ++k) {
    if (result.At(static_cast<int>(k)) == from) result.Put(static_cast<int>(k), to);
  }
  return result;
}

FixedText ReplaceControlChars(const FixedText& text, int32_t start, int32_t end,
                              const FixedText& repl) {
  const char to = FirstChar(repl);
  if (start < 1) start = 1;
  if (end > text.Width()) end = text.Width();
  FixedText result(text);
  for (int32_t k = start; k <= end; ++k) {
    if (static_cast<unsigned char>(result.At(k)) < 0x20) result.Put(k, to);
  }
  return result;
}

int32_t TextToInteger(std::string_view text) {
  text = text.substr(0, 40);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Nearly every number of a source is a few digits alone, such as a row or a column.
  if (const size_t digit_count = text.size() - i; digit_count > 0 && digit_count <= 9) {
    int32_t value = 0;
    size_t k = i;
    while (k < text.size() && IsDigit(text[k])) value = value * 10 + (text[k++] - '0');
    if (k == text.size()) return negative ? -value : value;
  }

  // The value is Digits * 10^Scale, kept exact so that the cut toward zero is exact too.
  std::string digits;
  int64_t scale = 0;
  while (i < text.size() && IsDigit(text[i])) digits += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      digits += text[i++];
      --scale;
    }
  }
  if (digits.empty()) return 0;
  if (i < text.size() && std::string_view("dDeE").find(text[i]) != std::string_view::npos) {
    size_t j = i + 1;
    bool exp_negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp_negative = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      int64_t exponent = 0;
      while (j < text.size() && IsDigit(text[j])) {
        exponent = std::min<int64_t>(exponent * 10 + (text[j++] - '0'), 1000);
      }
      scale += exp_negative ? -exponent : exponent;
    }
  }

  if (scale < 0) {
    const size_t drop = static_cast<size_t>(std::min<int64_t>(-scale, digits.size()));
    digits.resize(digits.size() - drop);
    scale = 0;
  }
  const size_t first_significant = digits.find_first_not_of('0');
  if (first_significant == std::string::npos) return 0;
  digits.erase(0, first_significant);
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  int64_t value = 0;
  for (size_t k = 0; k < digits.size() + static_cast<size_t>(scale); ++k) {
    value = value * 10 + (k < digits.size() ? digits[k] - '0' : 0);
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace lymvex
