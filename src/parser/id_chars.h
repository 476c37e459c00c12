// The two Id-character sequences: each data field is drawn with its Id character, by which the
// screen drawing and the field lists refer to it. Alphanumeric fields count up from "a",
// numeric fields down from "9", as the main dialog starts them.
#pragma once

namespace lymvex {

struct Run;

// GridChar and IdChar from AlphaIdCounter, which moves on unless all fields share one character.
void NextAlphaId(Run& run);
// The same from NumericIdCounter.
void NextNumericId(Run& run);

// The character that follows the one just handed out, counting up (alphanumeric fields) or
// down (numeric fields).
char NextIdChar(char handed_out, bool ascending);

// The counters' start as the main dialog gives them when it opens: "a" upward unless the
// same-Id option is set, "9" downward unless its numeric copy is.
void StartIdCounters(Run& run);

}  // namespace lymvex
