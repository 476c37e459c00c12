// The turning progress indicator shown while a report is produced: every tenth call moves it on
// through "-\|/" and redraws the open window. Its state lives for the whole run.
#pragma once

#include <cstdint>

#include "text/fixed_text.h"

namespace lymvex {

struct SpinnerState {
  static constexpr uint32_t Interval = 10;
  uint32_t CallCounter = 0;
  uint8_t Phase = 0;
  FixedText SpinnerChar{1};
};

extern SpinnerState Spinner;

// Gives the indicator its start values (at program start and before every test).
void ResetSpinner();
void AdvanceSpinner();

}  // namespace lymvex
