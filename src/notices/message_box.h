// The program's only message box: three centred lines and an Ok button, with its tone.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace lymvex {

constexpr int MessageLineWidth = 45;

// One message as the box shows it; each caller makes its own.
struct Message {
  FixedText MessageLine1{MessageLineWidth};  // blank once shown
  FixedText MessageLine2{MessageLineWidth};
  FixedText MessageLine3{MessageLineWidth};
  uint16_t MessageBeepTone = 150;   // Hz
  uint16_t MessageBeepLength = 16;  // hundredths of a second; 0 sounds nothing
};

// Shows the message's three lines centred with an Ok button and waits for the user; the lines are
// blank on return.
void ShowMessage(Message& message);

}  // namespace lymvex
