#include "parser/pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser_state.h"
#include "parser/run.h"
#include "parser_test_support.h"

namespace lymvex::testing {
namespace {

struct Picture {
  int32_t width;
  std::string image;
  std::string format;
  char rest;  // the character Pos is left on
};

// ParsePicture on "ENTRY(" + Text, with Pos just after the "@", with the Id counters at Alpha
// and Numeric, in a fresh run of Fresh.
Picture Parsed(TestRun& fresh, const std::string& text, const char* alpha = "a",
               const char* numeric = "9") {
  fresh.NewRun();
  lymvex::Run& run = fresh.run();
  run.AlphaIdCounter = alpha;
  run.NumericIdCounter = numeric;
  const std::string line = "ENTRY(" + text;
  run.Parser.Line = line;
  run.Parser.LineLen = static_cast<int32_t>(line.size());
  run.Parser.Pos = 8;
  run.Parser.UseText = "Label";
  ParsePicture(run);
  EXPECT_TRUE(run.Parser.UseText.IsBlank()) << text;
  return {run.Parser.FieldWidth, std::string(run.Parser.FieldImage.Clipped()),
          std::string(run.Parser.FormatText.Clipped()), run.Parser.Line.At(run.Parser.Pos)};
}

TEST(ParsePicture, WidthsImagesAndFormats) {
  struct Case {
    const char* text;
    const char* alpha;
    Picture expected;
  } cases[] = {
      {"@S20)", "a", {20, std::string(20, 'a'), "@S20", ')'}},
      {"@s3),USE(X)", "a", {3, "aaa", "@s3", ')'}},
      {"@N-10.2)", "a", {10, std::string(10, '9'), "@N-10.2", ')'}},
      {"@N$9.2)", "a", {9, std::string(9, '9'), "@N$9.2", ')'}},
      {"@N9.2)", "a", {9, std::string(9, '9'), "@N9.2", ')'}},
      {"@n_5)", "a", {5, "99999", "@n_5", ')'}},
      {"@D1)", "b", {8, "bb/bb/bb", "@D1", ')'}},
      {"@D2-)", "c", {10, "cc-cc-cccc", "@D2-", ')'}},
      {"@D1_)", "d", {8, "dd dd dd", "@D1_", ')'}},
      {"@D1.)", "d", {8, "dd/dd/dd", "@D1.", ')'}},
      {"@D6')", "d", {10, "dd,dd,dddd", "@D6'", ')'}},
      {"@D4)", "d", {18, "ddddddddd dd, dddd", "@D4", ')'}},
      {"@D17)", "d", {8, "dd/dd/dd", "@D17", ')'}},
      {"@D0)", "d", {8, "dd/dd/dd", "@D0", ')'}},
      {"@D16?)", "d", {7, "dddd?dd", "@D16?", ')'}},
      {"@T3)", "e", {7, "ee:eeXM", "@T3", ')'}},
      {"@T6)", "e", {10, "ee:ee:eeXM", "@T6", ')'}},
      {"@T9)", "e", {5, "ee:ee", "@T9", ')'}},
      {"@P(###)###-##P)", "a", {11, std::string(11, 'a'), "@P(###)###-##P", ')'}},
      {"@p<<#P),SKIP", "a", {3, "aaa", "@p<<#P", ')'}},
      {"@Pabc", "a", {1, "a", "@P", 'a'}},  // no closing letter, no ")"
      {"@K##K)", "a", {1, "a", "@K##K", ')'}},
      {"@S10),USE(Cus:Name),SKIP", "a", {10, std::string(10, 'a'), "@S10", ')'}},
      {"@S100)", "a", {100, std::string(80, 'a'), "@S100", ')'}},
      {"@S-5)", "a", {-5, "", "@S-5", ')'}},
      {"@N)", "a", {0, "", "@N)", ' '}},  // the digit search runs to the end
  };
  TestRun fresh;
  for (const auto& c : cases) {
    const Picture got = Parsed(fresh, c.text, c.alpha);
    EXPECT_EQ(got.width, c.expected.width) << c.text;
    EXPECT_EQ(got.image, c.expected.image) << c.text;
    EXPECT_EQ(got.format, c.expected.format) << c.text;
    EXPECT_EQ(got.rest, c.expected.rest) << c.text;
    // The report's data formats take a field's width from its format alone.
    EXPECT_EQ(PictureWidth(got.format), got.width) << c.text;
  }
}

TEST(ParsePicture, NumericPicturesDrawFromTheNumericSequence) {
  TestRun fresh;
  Parsed(fresh, "@N3)");
  EXPECT_EQ(fresh.run().Parser.IdChar, "9");
  EXPECT_EQ(fresh.run().NumericIdCounter, "8");
  EXPECT_EQ(fresh.run().AlphaIdCounter, "a");
  Parsed(fresh, "@D1)");
  EXPECT_EQ(fresh.run().AlphaIdCounter, "b");
  EXPECT_EQ(fresh.run().NumericIdCounter, "9");
}

TEST(ParsePicture, SameIdOptionDrawsDatesAsTheBareTemplate) {
  TestRun fresh;
  lymvex::Run& run = fresh.run();
  run.SameIdOption = 1;
  run.AlphaIdCounter = "x";
  run.Parser.Line = "ENTRY(@D2)";
  run.Parser.LineLen = 10;
  run.Parser.Pos = 8;
  ParsePicture(run);
  EXPECT_EQ(run.Parser.FieldImage, "xx/xx/xxxx");
  EXPECT_TRUE(run.Parser.IdChar.IsBlank());
}

}  // namespace
}  // namespace lymvex::testing
