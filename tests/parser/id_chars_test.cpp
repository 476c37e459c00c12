#include "parser/id_chars.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser_state.h"
#include "parser/program_globals.h"
#include "parser_test_support.h"

namespace lymvex::testing {
namespace {

class IdCharsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetParserGlobals(); }
};

// The characters handed out by N calls, in order.
std::string Sequence(void (*next)(), int count) {
  std::string handed_out;
  for (int k = 0; k < count; ++k) {
    next();
    EXPECT_EQ(Parser.IdChar, Parser.GridChar);
    handed_out += Parser.IdChar.At(1);
  }
  return handed_out;
}

TEST_F(IdCharsTest, AlphanumericFieldsCountUpThroughACycleOf58) {
  const std::string cycle = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`";
  EXPECT_EQ(Sequence(NextAlphaId, 59), cycle + "a");
  EXPECT_EQ(cycle[26], 'A');  // the 27th field
  EXPECT_EQ(cycle[52], '[');  // the 53rd
  EXPECT_EQ(NumericIdCounter, "9") << "the other counter does not move";
}

TEST_F(IdCharsTest, NumericFieldsCountDownThroughACycleOf68) {
  const std::string cycle = "987654321zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA@?>=<;:";
  ASSERT_EQ(cycle.size(), 68u);
  EXPECT_EQ(Sequence(NextNumericId, 69), cycle + "9");
  EXPECT_EQ(cycle[9], 'z');   // the 10th field
  EXPECT_EQ(cycle[61], '@');  // the 62nd
  EXPECT_EQ(AlphaIdCounter, "a");
}

TEST_F(IdCharsTest, TheSameIdOptionDrawsEveryFieldWithOneCharacter) {
  struct Case {
    void (*next)();
    uint8_t* option;
    FixedText* counter;
    const char* start;
  } cases[] = {{NextAlphaId, &SameIdOption, &AlphaIdCounter, "x"},
               {NextNumericId, &SameIdNumeric, &NumericIdCounter, "9"}};
  for (const auto& c : cases) {
    ResetParserGlobals();
    *c.option = 1;
    *c.counter = c.start;
    for (int k = 0; k < 3; ++k) {
      c.next();
      EXPECT_EQ(Parser.GridChar, c.start);
      EXPECT_EQ(Parser.IdChar.View(), " ");
    }
    EXPECT_EQ(*c.counter, c.start);
  }
  // Each counter follows its own flag.
  ResetParserGlobals();
  SameIdOption = 1;
  NextNumericId();
  EXPECT_EQ(Parser.IdChar, "9");
}

TEST_F(IdCharsTest, DirectionsAreTheCountersOwn) {
  AlphaIdAscending = 0;
  AlphaIdCounter = "b";
  EXPECT_EQ(Sequence(NextAlphaId, 3), "baZ");
  NumericIdAscending = 1;
  NumericIdCounter = "8";
  EXPECT_EQ(Sequence(NextNumericId, 3), "89a");
}

}  // namespace
}  // namespace lymvex::testing
