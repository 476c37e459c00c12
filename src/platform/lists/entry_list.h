// An in-memory list of fixed-width entries, as a list field shows it. Entries are kept compactly
// without their trailing blanks, so a list of short lines costs what its text costs; sorting
// reorders the list's index, not its text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/lists/compact_lines.h"

namespace lymvex::platform {

class EntryList {
 public:
  // Width: every entry is that wide (cut or blank padded, at most CompactLines::LongestLimit);
  // capacity 0 means no limit.
  explicit EntryList(int width, std::size_t capacity = 0);

  // False when the list cannot take another entry (its capacity, or memory: LYMVEX_NOMEM).
  bool Add(std::string_view entry) {
    if (capacity_ != 0 && entries_.Count() >= capacity_) return false;
    entry = entry.substr(0, Kept());
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    return entries_.Append(entry) || OutOfMemory();
  }
  int Count() const { return static_cast<int>(entries_.Count()); }
  // The entry with a 1-based number, blank padded to the width; blanks outside the list.
  std::string Get(int number) const;
  // Ascending character order of the padded entries; equal entries keep their order.
  void Sort();
  void Empty();
  // Room taken ahead for entries whose text comes to about bytes (one more a line for its
  // length), where the caller knows it: see CompactLines::Reserve.
  void Reserve(std::size_t bytes) { entries_.Reserve(bytes); }
  // The first entry from number first to number last that holds the pattern, each byte compared
  // as its image in the map (the pattern given mapped already); 0 when none.
  int Find(int first, int last, std::string_view mapped_pattern,
           const CompactLines::ByteMap& map) const;
  int Width() const { return width_; }

 private:
  std::size_t Kept() const { return static_cast<std::size_t>(width_ > 0 ? width_ : 0); }
  static bool OutOfMemory();  // sets LYMVEX_NOMEM; false

  int width_;
  std::size_t capacity_;
  CompactLines entries_;  // each entry cut to the width, without trailing blanks
};

}  // namespace lymvex::platform
