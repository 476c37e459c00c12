#include "parser/id_chars.h"

#include <cstdint>

#include "parser/parser_state.h"
#include "parser/program_globals.h"

namespace lymvex {

// Ascending: a to z, A to Z, then on by code; descending: 9 to 1, z to a, Z to A, then on by code.
char NextIdChar(char handed_out, bool ascending) {
  if (ascending) {
    if (handed_out == 'z') return 'A';
    if (handed_out == '9') return 'a';
    return static_cast<char>(static_cast<uint8_t>(handed_out) + 1);
  }
  if (handed_out == 'a') return 'Z';
  if (handed_out == '1') return 'z';
  return static_cast<char>(static_cast<uint8_t>(handed_out) - 1);
}

namespace {

void NextId(FixedText& counter, uint8_t ascending, uint8_t same_id) {
  Parser.GridChar = counter;
  if (same_id) {
    Parser.IdChar.Clear();
    return;
  }
  Parser.IdChar = Parser.GridChar;
  counter.Put(1, NextIdChar(Parser.GridChar.At(1), ascending != 0));
}

}  // namespace

void StartIdCounters() {
  if (SameIdOption == 0) {
    AlphaIdCounter = "a";
    AlphaIdAscending = 1;
  }
  if (SameIdNumeric == 0) {
    NumericIdCounter = "9";
    NumericIdAscending = 0;
  }
}

void NextAlphaId() {
  NextId(AlphaIdCounter, AlphaIdAscending, SameIdOption);
}

void NextNumericId() {
  NextId(NumericIdCounter, NumericIdAscending, SameIdNumeric);
}

}  // namespace lymvex
