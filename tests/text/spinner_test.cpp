#include "text/spinner.h"

#include <gtest/gtest.h>

#include <string>

namespace lymvex {
namespace {

int redraws = 0;
void CountRedraw() {
  ++redraws;
}

TEST(AdvanceSpinner, TurnsEveryTenthCallAndShowsThen) {
  ResetSpinner();
  redraws = 0;
  SetSpinnerShow(CountRedraw);
  EXPECT_EQ(Spinner.SpinnerChar.View(), " ");
  std::string shown;
  for (int call = 1; call <= 51; ++call) {
    AdvanceSpinner();
    if (call % 10 == 1) shown += Spinner.SpinnerChar.At(1);
  }
  SetSpinnerShow(nullptr);
  EXPECT_EQ(shown, "-\\|/-\\");
  EXPECT_EQ(redraws, 6);
  EXPECT_EQ(Spinner.CallCounter, 51u);
  EXPECT_EQ(Spinner.Phase, 2);
}

}  // namespace
}  // namespace lymvex
