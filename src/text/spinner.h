// The turning progress indicator shown while a report is produced: every tenth call moves it on
// through "-\|/" and asks whoever shows it to show the turn. A run keeps its own.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace lymvex {

// What shows a turn (the progress window installs its redraw while it is up); none: nothing.
using SpinnerShow = void (*)();

struct SpinnerState {
  static constexpr uint32_t Interval = 10;
  uint32_t CallCounter = 0;
  uint8_t Phase = 0;
  FixedText SpinnerChar{1};
  SpinnerShow Show = nullptr;
};

// Moves the indicator on and shows it; AdvanceSpinner calls it every Interval-th time.
void TurnSpinner(SpinnerState& spinner);
// Inline, as the parser calls it for every line it reads: nine calls in ten only count.
inline void AdvanceSpinner(SpinnerState& spinner) {
  if (spinner.CallCounter % SpinnerState::Interval == 0) TurnSpinner(spinner);
  ++spinner.CallCounter;
}

}  // namespace lymvex
