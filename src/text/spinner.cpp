#include "text/spinner.h"

namespace lymvex {

SpinnerState Spinner;

namespace {
SpinnerShow shown_by = nullptr;
}

void SetSpinnerShow(SpinnerShow show) {
  shown_by = show;
}

void ResetSpinner() {
  Spinner = SpinnerState();
}

void TurnSpinner() {
  Spinner.Phase = Spinner.Phase >= 1 && Spinner.Phase <= 3 ? Spinner.Phase + 1 : 1;
  Spinner.SpinnerChar = std::string_view("-\\|/").substr(Spinner.Phase - 1, 1);
  if (shown_by != nullptr) shown_by();
}

}  // namespace lymvex
