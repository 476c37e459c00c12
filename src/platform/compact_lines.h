// Lines of text kept compactly: the text of all lines in large shared blocks plus one 8-byte
// index entry a line, so memory follows the text's size rather than a full record a line.
// Reordering the lines (SortLines) moves index entries, never text.
#pragma once

#include <algorithm>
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
  size_t Count() const { return index_.size(); }
  // The line with a 1-based number; empty outside 1..Count.
  std::string_view Line(size_t number) const {
    if (number < 1 || number > index_.size()) return {};
    return View(index_[number - 1]);
  }
  // Puts the lines in the order of less (a strict weak order on line texts), keeping equal
  // lines in the order they had.
  template <typename Less>
  void SortLines(Less less) {
    std::stable_sort(index_.begin(), index_.end(),
                     [&](uint64_t a, uint64_t b) { return less(View(a), View(b)); });
  }
  void Clear();
  // The bytes held for the lines' text and index.
  size_t BytesHeld() const;

 private:
  // Blocks grow from FirstBlockSize to BlockSize, so a short list stays small; a large file's
  // text is in huge-page blocks, touched a page fault per 2 MiB, not per 4 KiB.
  static constexpr size_t FirstBlockSize = size_t{64} << 10;
  static constexpr size_t BlockSize = size_t{2} << 20;
  // An index entry: block number, offset in the block, length.
  static constexpr int OffsetShift = 16;
  static constexpr int BlockShift = 40;
  struct BlockFree {
    void operator()(char* block) const;
  };

  std::string_view View(uint64_t entry) const {
    const char* block = blocks_[entry >> BlockShift].get();
    return {block + ((entry >> OffsetShift) & ((uint64_t{1} << (BlockShift - OffsetShift)) - 1)),
            static_cast<size_t>(entry & 0xFFFF)};
  }
  void OpenBlock(size_t at_least);

  size_t budget_;
  size_t line_limit_;
  size_t text_bytes_ = 0;
  std::vector<std::unique_ptr<char, BlockFree>> blocks_;
  size_t block_bytes_ = 0;  // all blocks' sizes together
  char* free_ = nullptr;    // the unused end of the last block
  size_t free_bytes_ = 0;
  size_t used_ = 0;  // of the last block
  size_t last_size_ = 0;
  std::vector<uint64_t> index_;
};

}  // namespace lymvex::platform
