#include "text/spinner.h"

namespace lymvex {

void TurnSpinner(SpinnerState& spinner) {
  spinner.Phase = spinner.Phase >= 1 && spinner.Phase <= 3 ? spinner.Phase + 1 : 1;
  spinner.SpinnerChar = std::string_view("-\\|/").substr(spinner.Phase - 1, 1);
  if (spinner.Show != nullptr) spinner.Show();
}

}  // namespace lymvex
