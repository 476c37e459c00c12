// FixedText: a blank-padded text of a declared width, the program's one text type.
// Assignment keeps the target's width (pads or cuts on the right); comparison ignores trailing
// blanks and NULs; positions are 1-based.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace lymvex {

class FixedText {
 public:
  FixedText() = default;
  explicit FixedText(int width) : chars_(width > 0 ? width : 0, ' ') {}
  FixedText(int width, std::string_view value) : FixedText(width) { Assign(value); }
  // A text exactly as wide as its value: what the text operations return.
  static FixedText Exact(std::string_view value) {
    return FixedText(static_cast<int>(value.size()), value);
  }

  FixedText(const FixedText&) = default;
  FixedText(FixedText&& other) noexcept
      : chars_(std::move(other.chars_)), blank_from_(std::exchange(other.blank_from_, 0)) {}
  FixedText& operator=(const FixedText& other) { return Assign(other.Written()); }
  FixedText& operator=(FixedText&& other) { return Assign(other.Written()); }
  FixedText& operator=(std::string_view value) { return Assign(value); }
  FixedText& operator=(const char* value) { return Assign(value); }

  FixedText& Assign(std::string_view value);
  void Clear();

  int Width() const { return static_cast<int>(chars_.size()); }
  std::string_view View() const { return chars_; }
  // The character at a 1-based position; NUL outside the text.
  char At(int pos) const { return pos >= 1 && pos <= Width() ? chars_[pos - 1] : '\0'; }
  // Sets the character at a 1-based position; a position outside the text changes nothing.
  void Put(int pos, char ch) {
    if (pos < 1 || pos > Width()) return;
    chars_[pos - 1] = ch;
    if (static_cast<size_t>(pos) > blank_from_) blank_from_ = static_cast<size_t>(pos);
  }

  // Writes Value's first Width characters from the 1-based position Pos on, blanks where Value
  // is shorter: as Put does for each of them, what falls outside the text dropped.
  void PutField(int pos, int width, std::string_view value);

  // Length characters from Start, stopping at the end of the text.
  FixedText Slice(int start, int length) const;
  // The text without trailing blanks (0x20 only).
  std::string_view Clipped() const;
  FixedText Upper() const;
  // True when the text holds only blanks and NULs.
  bool IsBlank() const;
  // The text without trailing blanks and NULs: what comparison looks at.
  std::string_view Significant() const;

  friend FixedText operator+(const FixedText& a, const FixedText& b);
  friend bool operator==(const FixedText& a, const FixedText& b) {
    return a.Significant() == b.Significant();
  }
  friend bool operator==(const FixedText& a, std::string_view b);
  friend std::strong_ordering operator<=>(const FixedText& a, const FixedText& b);

 private:
  // The characters before blank_from_: everything after them is known to be blank, so an
  // assignment need only blank what the text held before, not its whole width.
  std::string_view Written() const { return View().substr(0, blank_from_); }

  std::string chars_;
  size_t blank_from_ = 0;
};

// The text without trailing blanks and NULs; inline, as every source line asks for it.
inline std::string_view SignificantPart(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}
// Comparison of plain texts by the FixedText rule.
std::strong_ordering CompareTexts(std::string_view a, std::string_view b);

// A number as text: plain decimal digits, a leading "-" when negative.
FixedText NumberText(int64_t value);

// Upper-casing by table: the parser upper-cases every keyword it reads, a character at a time.
inline constexpr std::array<char, 256> UpperChars = [] {
  std::array<char, 256> chars{};
  for (int ch = 0; ch < 256; ++ch) {
    chars[ch] = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  }
  return chars;
}();
inline char UpperChar(char ch) {
  return UpperChars[static_cast<unsigned char>(ch)];
}
// Whether text begins with the keyword (given in capitals, letters only) in any case: a letter
// and its capital differ in one bit alone, and no other byte has either's other bits. Eight
// letters are compared at once.
inline bool StartsWithKeyword(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  size_t i = 0;
  if (keyword.size() >= 8) {
    constexpr uint64_t Small = 0x2020202020202020;
    uint64_t have = 0, want = 0;
    std::memcpy(&have, text.data(), 8);
    std::memcpy(&want, keyword.data(), 8);
    if ((have | Small) != (want | Small)) return false;
    i = 8;
  }
  for (; i < keyword.size(); ++i) {
    if ((text[i] | 0x20) != (keyword[i] | 0x20)) return false;
  }
  return true;
}

}  // namespace lymvex
