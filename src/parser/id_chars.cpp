#include "parser/id_chars.h"

#include <cstdint>

#include "parser/run.h"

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

void NextId(Run& run, FixedText& counter, uint8_t ascending, uint8_t same_id) {
  run.Parser.GridChar = counter;
  if (same_id) {
    run.Parser.IdChar.Clear();
    return;
  }
  run.Parser.IdChar = run.Parser.GridChar;
  counter.Put(1, NextIdChar(run.Parser.GridChar.At(1), ascending != 0));
}

}  // namespace

void StartIdCounters(Run& run) {
  if (run.SameIdOption == 0) {
    run.AlphaIdCounter = "a";
    run.AlphaIdAscending = 1;
  }
  if (run.SameIdNumeric == 0) {
    run.NumericIdCounter = "9";
    run.NumericIdAscending = 0;
  }
}

void NextAlphaId(Run& run) {
  NextId(run, run.AlphaIdCounter, run.AlphaIdAscending, run.SameIdOption);
}

void NextNumericId(Run& run) {
  NextId(run, run.NumericIdCounter, run.NumericIdAscending, run.SameIdNumeric);
}

}  // namespace lymvex
