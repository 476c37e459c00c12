// Lines of text kept compactly: the text of all lines in large shared blocks plus a small index
// entry a line, so memory follows the text's size rather than a full record a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lymvex::platform {

class CompactLines {
 public:
  static constexpr size_t MaxLineLength = 255;

  // Budget 0: limited only by the memory the system gives. A budget makes Append refuse lines
  // once the text held would pass it, as a full memory would.
  explicit CompactLines(size_t byte_budget = 0) : budget_(byte_budget) {}

  // Appends a line (cut to MaxLineLength). False when memory, or the budget, ran out; the lines
  // stored before stay.
  bool Append(std::string_view line);
  size_t Count() const { return starts_.size(); }
  // The line with a 1-based number; empty outside 1..Count.
  std::string_view Line(size_t number) const;
  void Clear();
  // The bytes held for the lines' text and index.
  size_t BytesHeld() const;

 private:
  // One huge page: a large file's text is touched a page fault per 2 MiB, not per 4 KiB.
  static constexpr size_t BlockSize = size_t{2} << 20;
  struct BlockFree {
    void operator()(char* block) const;
  };

  size_t budget_;
  size_t text_bytes_ = 0;
  std::vector<std::unique_ptr<char, BlockFree>> blocks_;
  size_t used_in_last_block_ = BlockSize;  // no block yet: the next line opens one
  // Per line: where it starts (block * BlockSize + offset) and its length.
  std::vector<uint64_t> starts_;
  std::vector<uint8_t> lengths_;
};

}  // namespace lymvex::platform
