#include "dialogs/viewer_navigation.h"

#include <algorithm>

namespace lymvex {

namespace {

using ByteMap = platform::CompactLines::ByteMap;

// Each byte's lower-case form: the ASCII letters and code page 437's letters that have both cases.
ByteMap MakeCaseFold() {
  ByteMap fold;
  for (int i = 0; i < 256; ++i) fold[i] = static_cast<uint8_t>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  constexpr std::pair<uint8_t, uint8_t> Pairs[] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82},
                                                   {0x8E, 0x84}, {0x8F, 0x86}, {0x92, 0x91},
                                                   {0x99, 0x94}, {0xA5, 0xA4}};
  for (const auto& [upper, lower] : Pairs) fold[upper] = lower;
  return fold;
}

const ByteMap& CaseFold() {
  static const ByteMap fold = MakeCaseFold();
  return fold;
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(CaseFold()[static_cast<unsigned char>(c)]);
  return folded;
}

// The last line of first..last that holds the pattern, or 0.
int LastMatch(const platform::EntryList& lines, int first, int last, std::string_view pattern) {
  int found = 0;
  for (int at = lines.Find(first, last, pattern, CaseFold()); at != 0;
       at = lines.Find(at + 1, last, pattern, CaseFold()))
    found = at;
  return found;
}

}  // namespace

int FindMatch(const platform::EntryList& lines, int from, std::string_view text, bool forward) {
  const std::string pattern = Folded(text);
  const int count = lines.Count();
  if (pattern.empty() || count == 0) return 0;
  from = std::clamp(from, 1, count);
  if (forward) {
    const int after = lines.Find(from + 1, count, pattern, CaseFold());
    return after != 0 ? after : lines.Find(1, from, pattern, CaseFold());
  }
  const int before = LastMatch(lines, 1, from - 1, pattern);
  return before != 0 ? before : LastMatch(lines, from, count, pattern);
}

std::vector<std::pair<int, int>> MatchesIn(std::string_view line, std::string_view text) {
  std::vector<std::pair<int, int>> matches;
  if (text.empty()) return matches;
  const std::string folded_line = Folded(line), pattern = Folded(text);
  for (size_t at = folded_line.find(pattern); at != std::string::npos;
       at = folded_line.find(pattern, at + pattern.size()))
    matches.emplace_back(static_cast<int>(at), static_cast<int>(pattern.size()));
  return matches;
}

int ViewerPages::PageOf(int line) const {
  return 1 +
         static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), line) - starts_.begin());
}

int ViewerPages::FirstLine(int page) const {
  return page <= 1 ? 1 : starts_[std::min<size_t>(page - 2, starts_.size() - 1)];
}

bool IsPageBreak(std::string_view line) {
  return !line.empty() && line[0] == '\f' &&
         line.find_first_not_of(" \f") == std::string_view::npos;
}

}  // namespace lymvex
