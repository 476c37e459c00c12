#include "text/spinner.h"

#include "platform/terminal/redraw.h"

namespace lymvex {

SpinnerState Spinner;

void ResetSpinner() {
  Spinner = SpinnerState();
}

void TurnSpinner() {
  Spinner.Phase = Spinner.Phase >= 1 && Spinner.Phase <= 3 ? Spinner.Phase + 1 : 1;
  Spinner.SpinnerChar = std::string_view("-\\|/").substr(Spinner.Phase - 1, 1);
  platform::RedrawOpenWindow();
}

}  // namespace lymvex
