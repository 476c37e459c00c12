// The start of a run as far as the parser's road goes: the error state, the spinner, the program
// globals and the parser's own state back at their start values.
#pragma once

namespace lymvex {

// Each subsystem keeps its own reset; this calls those of the parser and the layers below it.
void ResetParserRun();

}  // namespace lymvex
