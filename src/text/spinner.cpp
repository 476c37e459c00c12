#include "text/spinner.h"

namespace lymvex {

namespace {

void MoveOn(SpinnerState& spinner) {
  spinner.Phase = spinner.Phase >= 1 && spinner.Phase <= 3 ? spinner.Phase + 1 : 1;
  spinner.NextTurn = spinner.CallCounter + SpinnerState::Interval;
}

void Show(SpinnerState& spinner) {
  spinner.SpinnerChar = std::string_view("-\\|/").substr(spinner.Phase - 1, 1);
  if (spinner.Show != nullptr) spinner.Show();
}

}  // namespace

void TurnSpinner(SpinnerState& spinner) {
  MoveOn(spinner);
  Show(spinner);
}

void AdvanceSpinner(SpinnerState& spinner, uint64_t calls) {
  bool turned = false;
  for (;;) {
    // The calls before the next turn only count.
    const uint32_t before_turn = spinner.NextTurn - spinner.CallCounter;
    if (calls <= before_turn) {
      spinner.CallCounter += static_cast<uint32_t>(calls);
      break;
    }
    spinner.CallCounter = spinner.NextTurn;
    calls -= before_turn;
    MoveOn(spinner);
    ++spinner.CallCounter;
    --calls;
    turned = true;
  }
  if (turned) Show(spinner);
}

}  // namespace lymvex
