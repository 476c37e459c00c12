// Line ends found 64 bytes at a time: one look at a block of bytes answers for every line in it,
// where a search per line pays its start-up for every line, whatever its length.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lymvex::platform {

constexpr size_t LineEndBlock = 64;

// Bit k is set when bytes[k] is a line feed; all 64 bytes must be readable.
inline uint64_t LineEndsIn(const char* bytes) {
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  const auto part = [&](int k) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    return static_cast<uint64_t>(
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, feed))));
  };
  return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
#else
  uint64_t ends = 0;
  for (size_t k = 0; k < LineEndBlock; ++k) {
    ends |= static_cast<uint64_t>(bytes[k] == '\n') << k;
  }
  return ends;
#endif
}

}  // namespace lymvex::platform
