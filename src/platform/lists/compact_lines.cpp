#include "platform/lists/compact_lines.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace lymvex::platform {

namespace {

void* NewMemory(size_t size, size_t huge_page) {
  void* memory = size == huge_page ? std::aligned_alloc(size, size) : std::malloc(size);
  if (memory == nullptr) throw std::bad_alloc();
  if (size == huge_page) madvise(memory, size, MADV_HUGEPAGE);  // a hint; without them no change
  return memory;
}

}  // namespace

void CompactLines::Free::operator()(void* memory) const {
  std::free(memory);
}

void CompactLines::OpenBlock(size_t at_least) {
  const size_t next = blocks_.empty() ? FirstBlockSize : std::min(HugeSize, last_size_ * 2);
  const size_t size = std::max(next, at_least);
  blocks_.reserve(blocks_.size() + 1);
  blocks_.emplace_back(static_cast<char*>(NewMemory(size, HugeSize)));
  block_bytes_ += size;
  free_ = blocks_.back().get();
  free_bytes_ = size;
  last_size_ = size;
  used_ = 0;
}

void CompactLines::OpenChunk() {
  const int k = static_cast<int>(std::min<size_t>(chunks_.size(), GrowingChunks - 1));
  const size_t entries = size_t{1} << (FirstChunkShift + k);
  chunks_.reserve(chunks_.size() + 1);
  chunks_.emplace_back(static_cast<uint64_t*>(NewMemory(entries * sizeof(uint64_t), HugeSize)));
  next_entry_ = chunks_.back().get();
  index_room_ = entries;
}

bool CompactLines::Append(std::string_view line) {
  if (line.size() > line_limit_) line = line.substr(0, line_limit_);
  if (budget_ != 0 && text_bytes_ + line.size() > budget_) return false;
  if (index_room_ == 0 || blocks_.empty() || line.size() > free_bytes_) {
    // Make room first, so that a refusal leaves the lines as they were.
    try {
      if (index_room_ == 0) OpenChunk();
      // A line never straddles two blocks.
      if (blocks_.empty() || line.size() > free_bytes_) OpenBlock(line.size());
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  std::memcpy(free_, line.data(), line.size());
  Entry(count_) =
      (uint64_t{blocks_.size() - 1} << BlockShift) | (uint64_t{used_} << OffsetShift) | line.size();
  ++count_;
  --index_room_;
  free_ += line.size();
  free_bytes_ -= line.size();
  used_ += line.size();
  text_bytes_ += line.size();
  return true;
}

void CompactLines::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  chunks_.clear();
  chunks_.shrink_to_fit();
  block_bytes_ = 0;
  free_ = nullptr;
  free_bytes_ = 0;
  used_ = 0;
  last_size_ = 0;
  text_bytes_ = 0;
  count_ = 0;
  next_entry_ = nullptr;
  index_room_ = 0;
}

size_t CompactLines::BytesHeld() const {
  size_t index = 0;
  for (size_t k = 0; k < chunks_.size(); ++k)
    index += sizeof(uint64_t) << (FirstChunkShift + std::min<size_t>(k, GrowingChunks - 1));
  return block_bytes_ + index;
}

}  // namespace lymvex::platform
