// Lines of text kept compactly: the text of all lines in large shared blocks, each line behind
// its length, plus one 8-byte index entry for every group of lines, so memory follows the text's
// size rather than a full record (or even an index entry) a line.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace lymvex::platform {

class CompactLines {
 public:
  static constexpr size_t MaxLineLength = 255;
  // The longest line any store can keep.
  static constexpr size_t LongestLimit = 0xFFFF;

  // Budget 0: limited only by the memory the system gives. A budget makes Append refuse lines
  // once the text held would pass it, as a full memory would. Lines are cut to line_limit
  // characters (at most LongestLimit).
  explicit CompactLines(size_t byte_budget = 0, size_t line_limit = MaxLineLength);

  // Appends a line (cut to the store's line limit). False when memory, or the budget, ran out;
  // the lines stored before stay.
  bool Append(std::string_view line) {
    // Most lines are short and go to the block in use inside a group: written here at once.
    if (line.size() < quick_limit_ && line.size() < room_ && count_ % GroupSize != 0) {
      *write_ = static_cast<unsigned char>(line.size());
      std::memcpy(write_ + 1, line.data(), line.size());
      write_ += line.size() + 1;
      room_ -= line.size() + 1;
      used_.back() += static_cast<uint32_t>(line.size() + 1);
      text_bytes_ += line.size();
      ++count_;
      return true;
    }
    return AppendAny(line);
  }
  size_t Count() const { return count_; }
  // The line with a 1-based number; empty outside 1..Count. Reading the lines in order costs a
  // step each; any other line is found from the start of its group.
  std::string_view Line(size_t number) const;
  // Puts the lines in the order of less (a strict weak order on line texts), keeping equal
  // lines in the order they had; the text is stored again in that order (when memory allows a
  // second copy for the while).
  template <typename Less>
  void SortLines(Less less);
  void Clear();
  // A byte map for FindLine: each byte of the text and of the pattern is compared as its image
  // (a map that folds case finds a text in any case).
  using ByteMap = std::array<uint8_t, 256>;
  // The first line from number first to number last (1-based) that holds the pattern, the
  // pattern given already mapped; 0 when none does (or the pattern is empty). One pass over the
  // text of those lines, not a step a line.
  size_t FindLine(size_t first, size_t last, std::string_view mapped_pattern,
                  const ByteMap& map) const;
  // Room for lines whose text and length heads come to about bytes, taken at once when nothing
  // is stored yet: a list whose size is known ahead grows without copies and without the slack
  // of doubling, and costs only what its lines fill. Without memory, it grows as it goes.
  void Reserve(size_t bytes);
  // The bytes held for the lines' text and index.
  size_t BytesHeld() const;

 private:
  struct Free {
    size_t mapped_bytes = 0;  // 0: from the allocator
    void operator()(char* memory) const;
  };
  // Text blocks grow from FirstBlockSize to HugeSize, so a short list stays small; a large
  // file's text is in huge pages, touched a page fault per 2 MiB, not per 4 KiB.
  static constexpr size_t HugeSize = size_t{2} << 20;
  static constexpr size_t FirstBlockSize = size_t{64} << 10;
  // The most Reserve takes at once (a block's offsets are 32 bits), and the shortest line on
  // average, head included, that its index is made ready for.
  static constexpr size_t MaxReserve = size_t{1} << 30;
  static constexpr size_t ReserveLineBytes = 8;
  // One index entry, where a group's first line starts, for every GroupSize lines.
  static constexpr size_t GroupSize = 32;
  // A length below LongLength takes one byte; a longer one that byte, then two more.
  static constexpr uint8_t LongLength = 0xFF;

  struct Place {
    uint32_t block = 0;
    uint32_t offset = 0;
  };
  // The line at place, and the place of the line after it.
  std::string_view LineAt(Place& place) const;
  Place PlaceOf(size_t number) const;  // where line number (1..count + 1) starts
  bool OpenBlock(size_t at_least);
  bool AddBlock(size_t size, size_t huge_bytes);
  bool AppendAny(std::string_view line);

  size_t budget_;
  size_t line_limit_;
  // Append's own way for lines shorter than this (0 under a budget, which AppendAny checks):
  // the room left in the block in use, and where the next line goes in it.
  size_t quick_limit_;
  size_t room_ = 0;
  unsigned char* write_ = nullptr;
  size_t text_bytes_ = 0;
  std::vector<std::unique_ptr<char, Free>> blocks_;
  std::vector<uint32_t> used_;  // bytes used of each block
  size_t block_bytes_ = 0;      // all blocks' sizes together
  size_t last_size_ = 0;
  std::vector<Place> groups_;
  size_t count_ = 0;
  // The line read last and the place of the one after it, for reading in order.
  mutable size_t cursor_number_ = 0;
  mutable Place cursor_{};
};

template <typename Less>
void CompactLines::SortLines(Less less) {
  std::vector<std::string_view> order;
  order.reserve(count_);
  Place place;
  for (size_t i = 0; i < count_; ++i) order.push_back(LineAt(place));
  std::stable_sort(order.begin(), order.end(), less);
  CompactLines sorted(budget_, line_limit_);
  for (const std::string_view line : order) {
    if (!sorted.Append(line)) return;  // no memory for the sorted copy: the order stays
  }
  *this = std::move(sorted);
}

}  // namespace lymvex::platform
