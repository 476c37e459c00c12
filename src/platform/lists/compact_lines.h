// Lines of text kept compactly: the text of all lines in large shared blocks plus one 8-byte
// index entry a line, so memory follows the text's size rather than a full record a line.
// Reordering the lines (SortLines) moves index entries, never text.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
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
  explicit CompactLines(size_t byte_budget = 0, size_t line_limit = MaxLineLength)
      : budget_(byte_budget), line_limit_(std::min(line_limit, LongestLimit)) {}

  // Appends a line (cut to the store's line limit). False when memory, or the budget, ran out;
  // the lines stored before stay.
  bool Append(std::string_view line);
  size_t Count() const { return count_; }
  // The line with a 1-based number; empty outside 1..Count.
  std::string_view Line(size_t number) const {
    if (number < 1 || number > count_) return {};
    return View(Entry(number - 1));
  }
  // Puts the lines in the order of less (a strict weak order on line texts), keeping equal
  // lines in the order they had.
  template <typename Less>
  void SortLines(Less less) {
    std::vector<uint64_t> order(count_);
    for (size_t i = 0; i < count_; ++i) order[i] = Entry(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint64_t a, uint64_t b) { return less(View(a), View(b)); });
    for (size_t i = 0; i < count_; ++i) Entry(i) = order[i];
  }
  void Clear();
  // The bytes held for the lines' text and index.
  size_t BytesHeld() const;

 private:
  struct Free {
    void operator()(void* memory) const;
  };
  // Text blocks grow from FirstBlockSize to HugeSize, so a short list stays small; a large
  // file's text and index are in huge pages, touched a page fault per 2 MiB, not per 4 KiB.
  // The index grows by whole chunks and is never copied.
  static constexpr size_t HugeSize = size_t{2} << 20;
  static constexpr size_t FirstBlockSize = size_t{64} << 10;
  // Index chunks double from 8192 entries to 2 MiB of entries, then stay at that.
  static constexpr int FirstChunkShift = 13;
  static constexpr int GrowingChunks = 6;
  static constexpr int ChunkShift = FirstChunkShift + GrowingChunks - 1;
  static constexpr size_t GrownEntries = ((size_t{1} << GrowingChunks) - 1) << FirstChunkShift;
  // An index entry: block number, offset in the block, length.
  static constexpr int OffsetShift = 16;
  static constexpr int BlockShift = 40;

  std::string_view View(uint64_t entry) const {
    const char* block = blocks_[entry >> BlockShift].get();
    return {block + ((entry >> OffsetShift) & ((uint64_t{1} << (BlockShift - OffsetShift)) - 1)),
            static_cast<size_t>(entry & 0xFFFF)};
  }
  uint64_t& Entry(size_t i) const {
    if (i < GrownEntries) {
      const int k = static_cast<int>(std::bit_width((i >> FirstChunkShift) + 1)) - 1;
      return chunks_[k].get()[i - ((((size_t{1} << k) - 1)) << FirstChunkShift)];
    }
    i -= GrownEntries;
    return chunks_[GrowingChunks + (i >> ChunkShift)].get()[i & ((size_t{1} << ChunkShift) - 1)];
  }
  void OpenBlock(size_t at_least);
  void OpenChunk();

  size_t budget_;
  size_t line_limit_;
  size_t text_bytes_ = 0;
  std::vector<std::unique_ptr<char, Free>> blocks_;
  size_t block_bytes_ = 0;  // all blocks' sizes together
  char* free_ = nullptr;    // the unused end of the last block
  size_t free_bytes_ = 0;
  size_t used_ = 0;  // of the last block
  size_t last_size_ = 0;
  std::vector<std::unique_ptr<uint64_t, Free>> chunks_;
  size_t count_ = 0;
  uint64_t* next_entry_ = nullptr;  // where the next line's entry goes
  size_t index_room_ = 0;           // entries the last chunk can still take
};

}  // namespace lymvex::platform
