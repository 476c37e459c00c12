// Whether a short text holds any of a few bytes, sixteen bytes at a time where the machine can
// and eight at a time below that: a search per byte sought pays its start-up for each of them, on
// every line that asks, and most texts asked are a line's few words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lymvex {

template <class... Bytes>
[[gnu::always_inline]] inline bool HoldsAnyOf(std::string_view text, Bytes... bytes) {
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
  if (text.size() >= 8) {
    constexpr uint64_t Ones = 0x0101010101010101, Highs = Ones * 0x80;
    // Nonzero when any byte of v is zero (the bytes above a zero one may be marked as well).
    const auto any_zero = [](uint64_t v) { return (v - Ones) & ~v & Highs; };
    const auto holds8 = [&](size_t at) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      return ((any_zero(word ^ (Ones * static_cast<uint8_t>(bytes)))) | ...) != 0;
    };
    // The first eight bytes and the last eight, which overlap them in a text shorter than 16.
    for (size_t at = 0; at + 8 < text.size(); at += 8) {
      if (holds8(at)) return true;
    }
    return holds8(text.size() - 8);
  }
  for (const char ch : text) {
    if (((ch == bytes) || ...)) return true;
  }
  return false;
}

}  // namespace lymvex
