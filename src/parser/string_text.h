// The text a string literal shows on the screen: character-code escapes "<65>", repeat escapes
// "x{3}" and doubled "<" decoded, the hot-key "&" removed for controls that have hot keys, a
// button's text cut at "|".
#pragma once

namespace lymvex {

struct Run;

// Rewrites Token, which holds a literal as NextToken returns it, into its text, and sets
// TextLen; ControlWord decides how "&" and "|" are treated.
void DecodeStringText(Run& run);

}  // namespace lymvex
