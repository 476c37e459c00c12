#include "parser/id_chars.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser_state.h"
#include "parser/run.h"
#include "parser_test_support.h"

namespace lymvex::testing {
namespace {

class IdCharsTest : public ::testing::Test, public TestRun {
 protected:
  // The characters handed out by N calls, in order.
  std::string Sequence(void (*next)(lymvex::Run&), int count) {
    std::string handed_out;
    for (int k = 0; k < count; ++k) {
      next(run());
      EXPECT_EQ(run().Parser.IdChar, run().Parser.GridChar);
      handed_out += run().Parser.IdChar.At(1);
    }
    return handed_out;
  }
};

TEST_F(IdCharsTest, AlphanumericFieldsCountUpThroughACycleOf58) {
  const std::string cycle = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`";
  EXPECT_EQ(Sequence(NextAlphaId, 59), cycle + "a");
  EXPECT_EQ(cycle[26], 'A');  // the 27th field
  EXPECT_EQ(cycle[52], '[');  // the 53rd
  EXPECT_EQ(run().NumericIdCounter, "9") << "the other counter does not move";
}

TEST_F(IdCharsTest, NumericFieldsCountDownThroughACycleOf68) {
  const std::string cycle = "987654321zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA@?>=<;:";
  ASSERT_EQ(cycle.size(), 68u);
  EXPECT_EQ(Sequence(NextNumericId, 69), cycle + "9");
  EXPECT_EQ(cycle[9], 'z');   // the 10th field
  EXPECT_EQ(cycle[61], '@');  // the 62nd
  EXPECT_EQ(run().AlphaIdCounter, "a");
}

TEST_F(IdCharsTest, TheSameIdOptionDrawsEveryFieldWithOneCharacter) {
  struct Case {
    void (*next)(lymvex::Run&);
    uint8_t lymvex::Run::*option;
    FixedText lymvex::Run::*counter;
    const char* start;
  } cases[] = {{NextAlphaId, &lymvex::Run::SameIdOption, &lymvex::Run::AlphaIdCounter, "x"},
               {NextNumericId, &lymvex::Run::SameIdNumeric, &lymvex::Run::NumericIdCounter, "9"}};
  for (const auto& c : cases) {
    NewRun();
    run().*c.option = 1;
    run().*c.counter = c.start;
    for (int k = 0; k < 3; ++k) {
      c.next(run());
      EXPECT_EQ(run().Parser.GridChar, c.start);
      EXPECT_EQ(run().Parser.IdChar.View(), " ");
    }
    EXPECT_EQ(run().*c.counter, c.start);
  }
  // Each counter follows its own flag.
  NewRun();
  run().SameIdOption = 1;
  NextNumericId(run());
  EXPECT_EQ(run().Parser.IdChar, "9");
}

TEST_F(IdCharsTest, DirectionsAreTheCountersOwn) {
  run().AlphaIdAscending = 0;
  run().AlphaIdCounter = "b";
  EXPECT_EQ(Sequence(NextAlphaId, 3), "baZ");
  run().NumericIdAscending = 1;
  run().NumericIdCounter = "8";
  EXPECT_EQ(Sequence(NextNumericId, 3), "89a");
}

}  // namespace
}  // namespace lymvex::testing
