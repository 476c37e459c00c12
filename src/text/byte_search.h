// Whether a short text holds any of a few bytes, sixteen bytes at a time where the machine can:
// a search per byte sought pays its start-up for each of them, on every line that asks.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lymvex {

template <class... Bytes>
bool HoldsAnyOf(std::string_view text, Bytes... bytes) {
#if defined(__SSE2__)
  const auto holds = [&](size_t at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    return _mm_movemask_epi8((_mm_cmpeq_epi8(chunk, _mm_set1_epi8(bytes)) | ...)) != 0;
  };
  if (text.size() >= 16) {
    for (size_t at = 0; at + 16 <= text.size(); at += 16) {
      if (holds(at)) return true;
    }
    // The last sixteen bytes, which may overlap the ones looked at.
    return text.size() % 16 != 0 && holds(text.size() - 16);
  }
#endif
  for (const char ch : text) {
    if (((ch == bytes) || ...)) return true;
  }
  return false;
}

}  // namespace lymvex
