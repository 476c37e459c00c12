// The program's only message box: three centred lines and an Ok button, with its tone.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace lymvex {

constexpr int MessageLineWidth = 45;

extern FixedText MessageLine1;  // width 45, blank outside ShowMessage
extern FixedText MessageLine2;
extern FixedText MessageLine3;
extern uint16_t MessageBeepTone;    // Hz
extern uint16_t MessageBeepLength;  // hundredths of a second; 0 sounds nothing

// Gives the globals above their start values (at start-up and before every test).
void ResetMessageGlobals();

// Shows the three lines centred with an Ok button and waits for the user; the lines are blank
// on return.
void ShowMessage();

}  // namespace lymvex
