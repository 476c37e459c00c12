#include "platform/compact_lines.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace lymvex::platform {

namespace {

char* NewBlock(size_t size, size_t huge_page) {
  void* block = size == huge_page ? std::aligned_alloc(size, size) : std::malloc(size);
  if (block == nullptr) throw std::bad_alloc();
  if (size == huge_page) madvise(block, size, MADV_HUGEPAGE);  // a hint; without them no change
  return static_cast<char*>(block);
}

}  // namespace

void CompactLines::BlockFree::operator()(char* block) const {
  std::free(block);
}

void CompactLines::OpenBlock(size_t at_least) {
  const size_t next = blocks_.empty() ? FirstBlockSize : std::min(BlockSize, last_size_ * 2);
  const size_t size = std::max(next, at_least);
  blocks_.reserve(blocks_.size() + 1);
  blocks_.emplace_back(NewBlock(size, BlockSize));
  block_bytes_ += size;
  free_ = blocks_.back().get();
  free_bytes_ = size;
  last_size_ = size;
  used_ = 0;
}

bool CompactLines::Append(std::string_view line) {
  if (line.size() > line_limit_) line = line.substr(0, line_limit_);
  if (budget_ != 0 && text_bytes_ + line.size() > budget_) return false;
  if (index_.size() == index_.capacity() || blocks_.empty() || line.size() > free_bytes_) {
    // Make room first, so that a refusal leaves the store as it was.
    try {
      if (index_.size() == index_.capacity())
        index_.reserve(index_.empty() ? 1024 : index_.size() * 2);
      // A line never straddles two blocks.
      if (blocks_.empty() || line.size() > free_bytes_) OpenBlock(line.size());
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  std::memcpy(free_, line.data(), line.size());
  index_.push_back((uint64_t{blocks_.size() - 1} << BlockShift) | (uint64_t{used_} << OffsetShift) |
                   line.size());
  free_ += line.size();
  free_bytes_ -= line.size();
  used_ += line.size();
  text_bytes_ += line.size();
  return true;
}

void CompactLines::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  index_.clear();
  index_.shrink_to_fit();
  block_bytes_ = 0;
  free_ = nullptr;
  free_bytes_ = 0;
  used_ = 0;
  last_size_ = 0;
  text_bytes_ = 0;
}

size_t CompactLines::BytesHeld() const {
  return block_bytes_ + index_.capacity() * sizeof(uint64_t);
}

}  // namespace lymvex::platform
