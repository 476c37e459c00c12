// An in-memory list of fixed-width entries, as a list field shows it. Entries are kept without
// their trailing blanks, so a list of short lines costs what its text costs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lymvex::platform {

class EntryList {
 public:
  // Width: every entry is that wide (cut or blank padded); capacity 0 means no limit.
  explicit EntryList(int width, std::size_t capacity = 0) : width_(width), capacity_(capacity) {}

  // False when the list cannot take another entry (its capacity, or memory: error code 8).
  bool Add(std::string_view entry);
  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry with a 1-based number, blank padded to the width; blanks outside the list.
  std::string Get(int number) const;
  // Ascending character order of the padded entries.
  void Sort();
  void Empty();
  int Width() const { return width_; }

 private:
  int width_;
  std::size_t capacity_;
  std::vector<std::string> entries_;
};

}  // namespace lymvex::platform
