// One reset of the program-wide state for a run, used wherever a run starts: the interactive
// program, each source the batch command documents, and the tests.
#pragma once

namespace lymvex {

// The parser's road (ResetParserRun), the message box, the report's variables and the viewer at
// their start values; a new program-wide variable gets its reset in its own subsystem's.
void ResetRun();

}  // namespace lymvex
