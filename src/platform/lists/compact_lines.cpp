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

CompactLines::CompactLines(size_t byte_budget, size_t line_limit)
    : budget_(byte_budget), line_limit_(std::min(line_limit, LongestLimit)) {}

bool CompactLines::OpenBlock(size_t at_least) {
  const size_t next = blocks_.empty() ? FirstBlockSize : std::min(HugeSize, last_size_ * 2);
  const size_t size = std::max(next, at_least);
  try {
    blocks_.reserve(blocks_.size() + 1);
    used_.reserve(used_.size() + 1);
    blocks_.emplace_back(static_cast<char*>(NewMemory(size, HugeSize)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  used_.push_back(0);
  block_bytes_ += size;
  last_size_ = size;
  return true;
}

bool CompactLines::Append(std::string_view line) {
  if (line.size() > line_limit_) line = line.substr(0, line_limit_);
  if (budget_ != 0 && text_bytes_ + line.size() > budget_) return false;
  const size_t head = line.size() < LongLength ? 1 : 3;
  const size_t needed = head + line.size();
  // A line never straddles two blocks. Room is made first, so that a refusal leaves the lines
  // as they were.
  if (blocks_.empty() || last_size_ - used_.back() < needed) {
    if (!OpenBlock(needed)) return false;
  }
  if (count_ % GroupSize == 0) {
    try {
      groups_.push_back({static_cast<uint32_t>(blocks_.size() - 1), used_.back()});
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  unsigned char* at = reinterpret_cast<unsigned char*>(blocks_.back().get()) + used_.back();
  if (head == 1) {
    at[0] = static_cast<unsigned char>(line.size());
  } else {
    at[0] = LongLength;
    at[1] = static_cast<unsigned char>(line.size() >> 8);
    at[2] = static_cast<unsigned char>(line.size() & 0xFF);
  }
  std::memcpy(at + head, line.data(), line.size());
  used_.back() += static_cast<uint32_t>(needed);
  text_bytes_ += line.size();
  ++count_;
  return true;
}

std::string_view CompactLines::LineAt(Place& place) const {
  // A block's used end is where the next line went to a fresh block.
  if (place.offset == used_[place.block]) {
    ++place.block;
    place.offset = 0;
  }
  const unsigned char* at =
      reinterpret_cast<const unsigned char*>(blocks_[place.block].get()) + place.offset;
  size_t length = at[0];
  size_t head = 1;
  if (length == LongLength) {
    length = (size_t{at[1]} << 8) | at[2];
    head = 3;
  }
  place.offset += static_cast<uint32_t>(head + length);
  return {reinterpret_cast<const char*>(at + head), length};
}

std::string_view CompactLines::Line(size_t number) const {
  if (number < 1 || number > count_) return {};
  if (number != cursor_number_ + 1 || cursor_number_ == 0) {
    const size_t group = (number - 1) / GroupSize;
    cursor_ = groups_[group];
    for (size_t skip = (number - 1) % GroupSize; skip > 0; --skip) LineAt(cursor_);
  }
  cursor_number_ = number;
  return LineAt(cursor_);
}

void CompactLines::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  used_.clear();
  used_.shrink_to_fit();
  groups_.clear();
  groups_.shrink_to_fit();
  block_bytes_ = 0;
  last_size_ = 0;
  text_bytes_ = 0;
  count_ = 0;
  cursor_number_ = 0;
}

size_t CompactLines::BytesHeld() const {
  return block_bytes_ + groups_.capacity() * sizeof(Place) + used_.capacity() * sizeof(uint32_t);
}

}  // namespace lymvex::platform
