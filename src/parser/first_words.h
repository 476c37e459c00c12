// A look at the first words of a line by tables of what each byte is to them, for a reader that
// turns most lines away before taking any apart: the first word of a line that starts with a
// blank, or the word after the label of one that does not, must start with a byte the tables mark
// and go on with a letter they allow after it. Blanks are blanks and TABs.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lymvex {

enum FirstWordByte : uint8_t {
  WordByte = 1,      // part of a word (a label's too)
  AnyLead = 4,       // may start a first word that matters
  LabelledLead = 8,  // may start a word that matters after a label
};

struct FirstWordSieve {
  std::array<uint8_t, 256> Bytes{};  // FirstWordByte flags
  // For a lead byte, the letters (bit k: the k-th letter of the alphabet, in either case) that
  // may come second in a word it starts.
  std::array<uint32_t, 256> Seconds{};
};

// The first byte from At that is none of Blanks (the line's size when none is), eight at a time:
// it runs for every line of a source.
template <char... Blanks>
[[gnu::always_inline]] inline size_t PastBytes(std::string_view line, size_t at) {
  static_assert(std::endian::native == std::endian::little);
  constexpr uint64_t Ones = 0x0101010101010101, Lows = Ones * 0x7F;
  // 0x80 in each byte of v that is zero, and in no other.
  const auto zero_bytes = [](uint64_t v) { return ~(((v & Lows) + Lows) | v | Lows); };
  for (; at + 8 <= line.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, line.data() + at, 8);
    const uint64_t blanks = (zero_bytes(word ^ (Ones * static_cast<uint8_t>(Blanks))) | ...);
    const uint64_t others = ~blanks & (Ones * 0x80);
    if (others != 0) return at + static_cast<size_t>(std::countr_zero(others) / 8);
  }
  while (at < line.size() && ((line[at] == Blanks) || ...)) ++at;
  return at;
}

// The first byte from At that is neither a blank nor a TAB.
[[gnu::always_inline]] inline size_t PastBlanks(std::string_view line, size_t at) {
  return PastBytes<' ', '\t'>(line, at);
}

// Where the word that starts at At ends, as the sieve reads words.
[[gnu::always_inline]] inline size_t PastWord(const FirstWordSieve& sieve, std::string_view line,
                                              size_t at) {
  while (at < line.size() && (sieve.Bytes[static_cast<uint8_t>(line[at])] & WordByte)) ++at;
  return at;
}

// Whether the word at At may matter: its first byte a lead of the kind, its second a letter the
// sieve allows after that lead. The lead alone turns most words away.
[[gnu::always_inline]] inline bool WordMayMatter(const FirstWordSieve& sieve, std::string_view line,
                                                 size_t at, uint8_t kind) {
  if (at >= line.size()) return false;
  const auto lead = static_cast<uint8_t>(line[at]);
  if (!(sieve.Bytes[lead] & kind) || at + 1 == line.size()) return false;
  const auto second = static_cast<uint8_t>(line[at + 1]);
  const unsigned letter = static_cast<unsigned>((second | 0x20) - 'a');
  return letter < 26 && ((sieve.Seconds[lead] >> letter) & 1);
}

// What a look made before the sieve's found of a line's first words, so that the sieve need not
// find them again. FirstWord: where the first word of a line that starts with a blank or a TAB
// stands (a look that passes NULs too may find it; a NUL before it ends the word the sieve reads,
// which then cannot matter either). LabelEnd: where the label of a line that starts with one
// ends, when only letters, digits, ":" and "_" make it and a blank or a TAB follows it; a sieve
// counts those as bytes of a word. npos: not found.
struct FirstWordsFound {
  size_t FirstWord = std::string_view::npos;
  size_t LabelEnd = std::string_view::npos;
};

// False when the line's first words, as the sieve reads them, cannot matter.
[[gnu::always_inline]] inline bool FirstWordMayMatter(const FirstWordSieve& sieve,
                                                      std::string_view line,
                                                      FirstWordsFound found = {}) {
  if (found.FirstWord != std::string_view::npos) {
    return WordMayMatter(sieve, line, found.FirstWord, AnyLead);
  }
  if (line.empty()) return false;
  size_t at = 0;
  uint8_t kind = AnyLead;
  if (line[0] != ' ' && line[0] != '\t') {
    at = found.LabelEnd != std::string_view::npos ? found.LabelEnd : PastWord(sieve, line, 0);
    kind = LabelledLead;
  }
  return WordMayMatter(sieve, line, PastBlanks(line, at), kind);
}

}  // namespace lymvex
