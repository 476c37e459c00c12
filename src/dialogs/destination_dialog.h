// Where the report goes: a parallel or serial port, a named file or the screen. ChosenName gets
// "CANCEL", the chosen port, "SCREEN" or the typed file name.
#pragma once

namespace lymvex {

// Ok only ends the dialog once a destination has been chosen during this call, and never with a
// file that is the source file itself.
void ChooseDestination();

}  // namespace lymvex
