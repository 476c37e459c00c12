#include "platform/lists/compact_lines.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace lymvex::platform {

namespace {

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

size_t RoundUp(size_t size, size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// Memory straight from the system, starting on a huge page's boundary: it costs what is touched
// of it, no allocator's header takes a page of its own beside it, and its first huge_bytes may be
// backed by huge pages (a hint; without them nothing changes). Null when the system has none.
char* MapBlock(size_t size, size_t huge_bytes, size_t huge_page) {
  const size_t span = size + huge_page;
  void* memory = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(memory);
  const uintptr_t aligned = RoundUp(start, huge_page);
  if (aligned > start) munmap(memory, aligned - start);
  if (start + span > aligned + size)
    munmap(reinterpret_cast<void*>(aligned + size), start + span - aligned - size);
  char* block = reinterpret_cast<char*>(aligned);
  if (huge_bytes > 0) madvise(block, huge_bytes, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void CompactLines::Free::operator()(char* memory) const {
  if (mapped_bytes > 0) {
    munmap(memory, mapped_bytes);
  } else {
    std::free(memory);
  }
}

CompactLines::CompactLines(size_t byte_budget, size_t line_limit)
    : budget_(byte_budget),
      line_limit_(std::min(line_limit, LongestLimit)),
      quick_limit_(byte_budget != 0 ? 0 : std::min<size_t>(line_limit_ + 1, LongLength)) {}

bool CompactLines::AddBlock(size_t size, size_t huge_bytes) {
  // Small blocks come from the allocator; large ones are mapped, whole pages.
  const bool mapped = size >= HugeSize;
  if (mapped) size = RoundUp(size, PageSize());
  try {
    blocks_.reserve(blocks_.size() + 1);
    used_.reserve(used_.size() + 1);
    char* memory =
        mapped ? MapBlock(size, huge_bytes, HugeSize) : static_cast<char*>(std::malloc(size));
    if (memory == nullptr) return false;
    blocks_.emplace_back(memory, Free{mapped ? size : 0});
  } catch (const std::bad_alloc&) {
    return false;
  }
  used_.push_back(0);
  block_bytes_ += size;
  last_size_ = size;
  return true;
}

bool CompactLines::OpenBlock(size_t at_least) {
  const size_t next = blocks_.empty() ? FirstBlockSize : std::min(HugeSize, last_size_ * 2);
  const size_t size = std::max(next, at_least);
  return AddBlock(size, size == HugeSize ? HugeSize : 0);
}

void CompactLines::Reserve(size_t bytes) {
  if (!blocks_.empty() || bytes < HugeSize) return;
  bytes = std::min(bytes, MaxReserve);
  // The text may end short of what was reserved (the caller's estimate is an upper bound): the
  // last stretch is left to small pages, so that a huge page is not taken for a part of it.
  const size_t huge_bytes = (bytes - bytes / 64) / HugeSize * HugeSize;
  if (AddBlock(bytes, huge_bytes)) {
    try {
      groups_.reserve(bytes / GroupSize / ReserveLineBytes);
    } catch (const std::bad_alloc&) {
    }
  }
}

bool CompactLines::AppendAny(std::string_view line) {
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
  write_ = at + needed;
  room_ = last_size_ - used_.back();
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

CompactLines::Place CompactLines::PlaceOf(size_t number) const {
  if (number > count_) return {static_cast<uint32_t>(blocks_.size() - 1), used_.back()};
  Place place = groups_[(number - 1) / GroupSize];
  for (size_t skip = (number - 1) % GroupSize; skip > 0; --skip) LineAt(place);
  return place;
}

namespace {

// A pattern prepared for the search: its mapped bytes and, for its first and last byte, the two
// text bytes that the map takes to each (the same one twice where only one does).
struct Prepared {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  const CompactLines::ByteMap* map = nullptr;
  std::array<size_t, 256> shift{};  // Horspool's, by the mapped last byte of the window
  unsigned char first[2] = {0, 0}, last[2] = {0, 0};
  bool anchored = true;  // no more than two text bytes map to the first or the last byte
};

bool TextBytesFor(unsigned char mapped, const CompactLines::ByteMap& map, unsigned char out[2]) {
  int found = 0;
  for (int c = 0; c < 256; ++c) {
    if (map[c] != mapped) continue;
    if (found == 2) return false;
    out[found++] = static_cast<unsigned char>(c);
  }
  if (found == 1) out[1] = out[0];
  return found > 0;
}

Prepared Prepare(std::string_view mapped_pattern, const CompactLines::ByteMap& map) {
  Prepared p;
  p.bytes = reinterpret_cast<const unsigned char*>(mapped_pattern.data());
  p.size = mapped_pattern.size();
  p.map = &map;
  p.shift.fill(p.size);
  for (size_t i = 0; i + 1 < p.size; ++i) p.shift[p.bytes[i]] = p.size - 1 - i;
  p.anchored =
      TextBytesFor(p.bytes[0], map, p.first) && TextBytesFor(p.bytes[p.size - 1], map, p.last);
  return p;
}

bool MatchesAt(const unsigned char* at, const Prepared& p) {
  for (size_t k = 0; k < p.size; ++k)
    if ((*p.map)[at[k]] != p.bytes[k]) return false;
  return true;
}

constexpr size_t NotFound = static_cast<size_t>(-1);

// Horspool's search: where the processor has no wide comparisons, and for the last bytes.
size_t NextMatchBytewise(const unsigned char* text, size_t from, size_t to, const Prepared& p) {
  const unsigned char last = p.bytes[p.size - 1];
  for (size_t at = from; at + p.size <= to;) {
    const unsigned char tail = (*p.map)[text[at + p.size - 1]];
    if (tail == last && MatchesAt(text + at, p)) return at;
    at += p.shift[tail];
  }
  return NotFound;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// 32 windows at a time: those whose first and last bytes could be the pattern's are checked
// whole, as memmem's own wide search does.
__attribute__((target("avx2"))) size_t NextMatchWide(const unsigned char* text, size_t from,
                                                     size_t to, const Prepared& p) {
  const __m256i first0 = _mm256_set1_epi8(static_cast<char>(p.first[0]));
  const __m256i first1 = _mm256_set1_epi8(static_cast<char>(p.first[1]));
  const __m256i last0 = _mm256_set1_epi8(static_cast<char>(p.last[0]));
  const __m256i last1 = _mm256_set1_epi8(static_cast<char>(p.last[1]));
  size_t at = from;
  for (; at + p.size - 1 + 32 <= to; at += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at + p.size - 1));
    const __m256i starts =
        _mm256_or_si256(_mm256_cmpeq_epi8(a, first0), _mm256_cmpeq_epi8(a, first1));
    const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(b, last0), _mm256_cmpeq_epi8(b, last1));
    auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(starts, ends)));
    while (mask != 0) {
      const size_t candidate = at + static_cast<size_t>(__builtin_ctz(mask));
      if (MatchesAt(text + candidate, p)) return candidate;
      mask &= mask - 1;
    }
  }
  return NextMatchBytewise(text, at, to, p);
}

bool HasWideComparisons() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#else
size_t NextMatchWide(const unsigned char* text, size_t from, size_t to, const Prepared& p) {
  return NextMatchBytewise(text, from, to, p);
}
bool HasWideComparisons() {
  return false;
}
#endif

// The first place from from on where the whole pattern stands in text[from, to).
size_t NextMatch(const unsigned char* text, size_t from, size_t to, const Prepared& p) {
  return p.anchored && HasWideComparisons() ? NextMatchWide(text, from, to, p)
                                            : NextMatchBytewise(text, from, to, p);
}

}  // namespace

size_t CompactLines::FindLine(size_t first, size_t last, std::string_view mapped_pattern,
                              const ByteMap& map) const {
  first = std::max<size_t>(first, 1);
  last = std::min(last, count_);
  if (mapped_pattern.empty() || first > last) return 0;
  // The search runs over each block's bytes, length heads included: a match is taken only
  // when it lies inside one line's text.
  const Prepared pattern = Prepare(mapped_pattern, map);
  const size_t m = pattern.size;
  const Place start = PlaceOf(first), end = PlaceOf(last + 1);
  size_t line = first;  // the line at place, walked forward only to a candidate's line
  Place place = start;
  for (uint32_t block = start.block; block <= end.block && block < blocks_.size(); ++block) {
    const auto* text = reinterpret_cast<const unsigned char*>(blocks_[block].get());
    const size_t to = block == end.block ? end.offset : used_[block];
    for (size_t at = block == start.block ? start.offset : 0;; ++at) {
      at = NextMatch(text, at, to, pattern);
      if (at == NotFound) break;
      // The line holding the match: the first one whose text ends past its start.
      Place next = place;
      std::string_view found;
      for (;;) {
        found = LineAt(next);
        if (next.block > block || (next.block == block && next.offset > at)) break;
        place = next;
        ++line;
      }
      const size_t text_start = next.offset - found.size();
      if (next.block == block && at >= text_start && at + m <= next.offset) return line;
    }
  }
  return 0;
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
  room_ = 0;
  write_ = nullptr;
  text_bytes_ = 0;
  count_ = 0;
  cursor_number_ = 0;
}

size_t CompactLines::BytesHeld() const {
  return block_bytes_ + groups_.capacity() * sizeof(Place) + used_.capacity() * sizeof(uint32_t);
}

}  // namespace lymvex::platform
