// Where the report goes: a parallel or serial port, a named file or the screen. The run's
// ChosenName gets "CANCEL", the chosen port, "SCREEN" or the typed file name.
#pragma once

namespace lymvex {

struct Run;

// Ok only ends the dialog once a destination has been chosen during this call, and never with a
// file that is the source file itself.
void ChooseDestination(Run& run);

}  // namespace lymvex
