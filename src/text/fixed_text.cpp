#include "text/fixed_text.h"

#include <algorithm>

namespace lymvex {

FixedText& FixedText::Assign(std::string_view value) {
  const size_t n = std::min(value.size(), chars_.size());
  std::copy_n(value.data(), n, chars_.begin());
  const size_t written = std::min(blank_from_, chars_.size());
  if (written > n) {
    std::fill(chars_.begin() + static_cast<std::ptrdiff_t>(n),
              chars_.begin() + static_cast<std::ptrdiff_t>(written), ' ');
  }
  blank_from_ = n;
  return *this;
}

void FixedText::PutField(int pos, int width, std::string_view value) {
  const int64_t first = std::max<int64_t>(pos, 1),
                end = std::min<int64_t>(int64_t{pos} + width, Width() + 1);
  if (first >= end) return;
  // Text positions first..end-1 take value[first-pos ...], blanks past its end.
  const auto from = static_cast<size_t>(first - pos);
  const auto count = static_cast<size_t>(end - first);
  const size_t copied = from < value.size() ? std::min(count, value.size() - from) : 0;
  const auto at = chars_.begin() + (first - 1);
  std::copy_n(value.data() + from, copied, at);
  std::fill(at + static_cast<std::ptrdiff_t>(copied), at + static_cast<std::ptrdiff_t>(count), ' ');
  blank_from_ = std::max(blank_from_, static_cast<size_t>(end - 1));
}

void FixedText::Clear() {
  Assign({});
}

FixedText FixedText::Slice(int start, int length) const {
  if (start < 1 || start > Width() || length <= 0) return FixedText();
  const int n = std::min(length, Width() - start + 1);
  return Exact(View().substr(start - 1, n));
}

std::string_view FixedText::Clipped() const {
  std::string_view v = Written();
  const size_t end = v.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : v.substr(0, end + 1);
}

FixedText FixedText::Upper() const {
  FixedText result(*this);
  for (size_t i = 0; i < result.blank_from_; ++i) result.chars_[i] = UpperChar(result.chars_[i]);
  return result;
}

bool FixedText::IsBlank() const {
  return Significant().empty();
}

std::string_view FixedText::Significant() const {
  return SignificantPart(Written());
}

FixedText operator+(const FixedText& a, const FixedText& b) {
  std::string joined(a.View());
  joined.append(b.View());
  return FixedText::Exact(joined);
}

bool operator==(const FixedText& a, std::string_view b) {
  return a.Significant() == SignificantPart(b);
}

std::strong_ordering operator<=>(const FixedText& a, const FixedText& b) {
  return CompareTexts(a.View(), b.View());
}

std::strong_ordering CompareTexts(std::string_view a, std::string_view b) {
  // string_view compares as unsigned bytes; a proper prefix is the smaller.
  const int c = SignificantPart(a).compare(SignificantPart(b));
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

FixedText NumberText(int64_t value) {
  return FixedText::Exact(std::to_string(value));
}

}  // namespace lymvex
