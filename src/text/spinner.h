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
  uint32_t NextTurn = 0;  // the count of calls at which it turns next
  uint8_t Phase = 0;
  FixedText SpinnerChar{1};
  SpinnerShow Show = nullptr;
};

// Moves the indicator on and shows it; AdvanceSpinner calls it every Interval-th time.
void TurnSpinner(SpinnerState& spinner);
// Inline, as the parser calls it for every line it reads: nine calls in ten only count.
inline void AdvanceSpinner(SpinnerState& spinner) {
  if (spinner.CallCounter == spinner.NextTurn) TurnSpinner(spinner);
  ++spinner.CallCounter;
}
// As many calls as `calls` at once (lines passed over together): the indicator ends where they
// would have left it, and is shown once if it turned.
void AdvanceSpinner(SpinnerState& spinner, uint64_t calls);

}  // namespace lymvex
