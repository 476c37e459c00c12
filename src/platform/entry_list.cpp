#include "platform/entry_list.h"

#include <algorithm>
#include <new>

#include "platform/file_error.h"

namespace lymvex::platform {

namespace {

std::string_view Clipped(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Compares two clipped entries as their blank-padded forms compare.
bool PaddedLess(const std::string& a, const std::string& b) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb;
  }
  return false;
}

}  // namespace

bool EntryList::Add(std::string_view entry) {
  if (capacity_ != 0 && entries_.size() >= capacity_) return false;
  std::string_view kept = Clipped(entry.substr(0, std::max(width_, 0)));
  try {
    entries_.emplace_back(kept);
  } catch (const std::bad_alloc&) {
    SetError(8);
    return false;
  }
  return true;
}

std::string EntryList::Get(int number) const {
  std::string entry;
  if (number >= 1 && number <= Count()) entry = entries_[number - 1];
  entry.resize(std::max(width_, 0), ' ');
  return entry;
}

void EntryList::Sort() {
  std::stable_sort(entries_.begin(), entries_.end(), PaddedLess);
}

void EntryList::Empty() {
  entries_.clear();
  entries_.shrink_to_fit();
}

}  // namespace lymvex::platform
