#include "platform/lists/entry_list.h"

#include <algorithm>
#include <cstring>

#include "platform/files/file_error.h"

namespace lymvex::platform {

namespace {

// Compares two clipped entries as their blank-padded forms compare, byte by byte unsigned.
bool PaddedLess(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (c != 0) return c < 0;
  // One is a prefix of the other: the longer one's rest stands against blanks.
  const bool a_longer = a.size() > b.size();
  const std::string_view rest = (a_longer ? a : b).substr(common);
  const size_t first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const bool rest_below_blank = static_cast<unsigned char>(rest[first]) < ' ';
  return a_longer == rest_below_blank;
}

}  // namespace

EntryList::EntryList(int width, std::size_t capacity)
    : width_(width), capacity_(capacity), entries_(0, static_cast<size_t>(std::max(width, 0))) {}

bool EntryList::OutOfMemory() {
  SetError(LYMVEX_NOMEM);
  return false;
}

std::string EntryList::Get(int number) const {
  std::string entry;
  if (number >= 1 && number <= Count()) entry = entries_.Line(static_cast<size_t>(number));
  entry.resize(Kept(), ' ');
  return entry;
}

void EntryList::Sort() {
  entries_.SortLines(PaddedLess);
}

int EntryList::Find(int first, int last, std::string_view mapped_pattern,
                    const CompactLines::ByteMap& map) const {
  if (first > last || last < 1) return 0;
  return static_cast<int>(entries_.FindLine(static_cast<size_t>(std::max(first, 1)),
                                            static_cast<size_t>(last), mapped_pattern, map));
}

void EntryList::Empty() {
  entries_.Clear();
}

}  // namespace lymvex::platform
