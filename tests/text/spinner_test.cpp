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
  SpinnerState spinner;
  redraws = 0;
  spinner.Show = CountRedraw;
  EXPECT_EQ(spinner.SpinnerChar.View(), " ");
  std::string shown;
  for (int call = 1; call <= 51; ++call) {
    AdvanceSpinner(spinner);
    if (call % 10 == 1) shown += spinner.SpinnerChar.At(1);
  }
  EXPECT_EQ(shown, "-\\|/-\\");
  EXPECT_EQ(redraws, 6);
  EXPECT_EQ(spinner.CallCounter, 51u);
  EXPECT_EQ(spinner.Phase, 2);
}

}  // namespace
}  // namespace lymvex
