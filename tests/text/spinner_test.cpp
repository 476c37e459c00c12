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

// Calls counted together leave the indicator as as many single calls would, shown once if it
// turned, and it turns on from there as before.
TEST(AdvanceSpinner, ManyCallsAtOnceEndAsSingleCalls) {
  for (const uint64_t first : {0u, 1u, 9u, 10u, 11u}) {
    for (const uint64_t together : {0u, 1u, 8u, 9u, 10u, 11u, 25u, 1000u, 12345u}) {
      SpinnerState one_by_one, at_once;
      for (uint64_t k = 0; k < first; ++k) {
        AdvanceSpinner(one_by_one);
        AdvanceSpinner(at_once);
      }
      bool turns = false;
      for (uint64_t k = first; k < first + together; ++k) turns = turns || k % 10 == 0;
      redraws = 0;
      at_once.Show = CountRedraw;
      for (uint64_t k = 0; k < together; ++k) AdvanceSpinner(one_by_one);
      AdvanceSpinner(at_once, together);
      EXPECT_EQ(redraws, turns ? 1 : 0) << first << " then " << together;
      for (int k = 0; k < 12; ++k) {
        AdvanceSpinner(one_by_one);
        AdvanceSpinner(at_once);
        EXPECT_EQ(at_once.CallCounter, one_by_one.CallCounter) << first << " then " << together;
        EXPECT_EQ(at_once.Phase, one_by_one.Phase) << first << " then " << together;
        EXPECT_EQ(at_once.SpinnerChar.View(), one_by_one.SpinnerChar.View());
      }
    }
  }
}

}  // namespace
}  // namespace lymvex
