#include "text/spinner.h"

namespace lymvex {

namespace {

void Show(SpinnerState& spinner) {
  // One character put in place: it turns every few lines a pass reads.
  spinner.SpinnerChar.Put(1, "-\\|/"[spinner.Phase - 1]);
  if (spinner.Show != nullptr) spinner.Show();
}

}  // namespace

void TurnSpinner(SpinnerState& spinner) {
  spinner.Phase = spinner.Phase >= 1 && spinner.Phase <= 3 ? spinner.Phase + 1 : 1;
  spinner.NextTurn = spinner.CallCounter + SpinnerState::Interval;
  Show(spinner);
}

void AdvanceSpinner(SpinnerState& spinner, uint64_t calls) {
  // The calls before the next turn only count; from there it turns every Interval-th call.
  const uint32_t before_turn = spinner.NextTurn - spinner.CallCounter;
  if (calls <= before_turn) {
    spinner.CallCounter += static_cast<uint32_t>(calls);
    return;
  }
  const uint64_t turns = 1 + (calls - before_turn - 1) / SpinnerState::Interval;
  uint64_t phase = spinner.Phase;
  uint64_t moves = turns;
  if (phase < 1 || phase > 4) {
    phase = 1;
    --moves;
  }
  spinner.Phase = static_cast<uint8_t>((phase - 1 + moves) % 4 + 1);
  spinner.NextTurn = spinner.CallCounter + before_turn +
                     static_cast<uint32_t>((turns - 1) * SpinnerState::Interval) +
                     SpinnerState::Interval;
  spinner.CallCounter += static_cast<uint32_t>(calls);
  Show(spinner);
}

}  // namespace lymvex
