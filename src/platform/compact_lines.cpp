#include "platform/compact_lines.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace lymvex::platform {

namespace {

char* NewBlock(size_t size) {
  void* block = std::aligned_alloc(size, size);
  if (block == nullptr) throw std::bad_alloc();
  madvise(block, size, MADV_HUGEPAGE);  // a hint; without huge pages nothing changes
  return static_cast<char*>(block);
}

}  // namespace

void CompactLines::BlockFree::operator()(char* block) const {
  std::free(block);
}

bool CompactLines::Append(std::string_view line) {
  if (line.size() > MaxLineLength) line = line.substr(0, MaxLineLength);
  if (budget_ != 0 && text_bytes_ + line.size() > budget_) return false;
  try {
    // Reserve the index first, so that a refusal leaves the store as it was.
    if (starts_.size() == starts_.capacity()) {
      size_t more = starts_.empty() ? 1024 : starts_.size();
      starts_.reserve(starts_.size() + more);
      lengths_.reserve(starts_.size() + more);
    }
    // A line never straddles two blocks.
    if (used_in_last_block_ + line.size() > BlockSize) {
      std::unique_ptr<char, BlockFree> block(NewBlock(BlockSize));
      blocks_.push_back(std::move(block));
      used_in_last_block_ = 0;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::memcpy(blocks_.back().get() + used_in_last_block_, line.data(), line.size());
  starts_.push_back((blocks_.size() - 1) * BlockSize + used_in_last_block_);
  lengths_.push_back(static_cast<uint8_t>(line.size()));
  used_in_last_block_ += line.size();
  text_bytes_ += line.size();
  return true;
}

std::string_view CompactLines::Line(size_t number) const {
  if (number < 1 || number > starts_.size()) return {};
  uint64_t start = starts_[number - 1];
  return {blocks_[start / BlockSize].get() + start % BlockSize, lengths_[number - 1]};
}

void CompactLines::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  starts_.clear();
  starts_.shrink_to_fit();
  lengths_.clear();
  lengths_.shrink_to_fit();
  used_in_last_block_ = BlockSize;
  text_bytes_ = 0;
}

size_t CompactLines::BytesHeld() const {
  return blocks_.size() * BlockSize + starts_.capacity() * sizeof(uint64_t) +
         lengths_.capacity() * sizeof(uint8_t);
}

}  // namespace lymvex::platform
