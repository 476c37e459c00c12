#include "text/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lymvex {
namespace {

using namespace std::string_literals;

TEST(FixedText, AssignmentPadsOrCutsToTheDeclaredWidth) {
  FixedText narrow(4);
  narrow = "abcdefghij";
  EXPECT_EQ(narrow.View(), "abcd");
  FixedText wide(12);
  wide = "abcdefghij";
  EXPECT_EQ(wide.View(), "abcdefghij  ");
  FixedText from_text(3);
  from_text = wide;  // keeps its own width
  EXPECT_EQ(from_text.Width(), 3);
  EXPECT_EQ(from_text.View(), "abc");
  wide.Clear();
  EXPECT_EQ(wide.View(), std::string(12, ' '));
}

TEST(FixedText, ComparisonIgnoresTrailingBlanksAndNuls) {
  struct Case {
    std::string a, b;
    int expected;  // sign of a <=> b
  } cases[] = {
      {"abc", "abc   ", 0},
      {"abc\0 \0"s, "abc \0"s, 0},
      {"", "  \0 "s, 0},
      {"ab", "abc", -1},
      {"abc", "ab  ", 1},
      {"ab c", "ab", 1},
      {"ABC", "abc", -1},
      {"\x80", "a", 1},  // unsigned bytes
      {"a\0b"s, "a", 1},  // an inner NUL counts
  };
  for (const auto& c : cases) {
    const FixedText a = FixedText::Exact(c.a);
    const FixedText b = FixedText::Exact(c.b);
    const auto order = a <=> b;
    const int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
    EXPECT_EQ(sign, c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(a == b, c.expected == 0) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
  EXPECT_TRUE(FixedText(5, " \0"s).IsBlank());
  EXPECT_FALSE(FixedText(5, "x").IsBlank());
  EXPECT_TRUE(FixedText(8, "SCREEN") == "SCREEN  \0"s);
}

TEST(FixedText, SliceConcatenationClipAndUpper) {
  const FixedText text(8, "Hello");
  EXPECT_EQ(text.Slice(2, 3).View(), "ell");
  EXPECT_EQ(text.Slice(4, 100).View(), "lo   ");
  EXPECT_EQ(text.Slice(9, 1).Width(), 0);
  EXPECT_EQ(text.Slice(0, 2).Width(), 0);
  EXPECT_EQ((FixedText(3, "a") + FixedText(2, "b")).View(), "a  b ");
  EXPECT_EQ(FixedText::Exact("ab \0 "s).Clipped(), "ab \0"s);
  EXPECT_EQ(FixedText::Exact("mIx_9z\x82").Upper().View(), "MIX_9Z\x82");
  EXPECT_EQ(text.At(1), 'H');
  EXPECT_EQ(text.At(0), '\0');
  EXPECT_EQ(text.At(9), '\0');
}

TEST(FixedText, NumbersBecomePlainDigits) {
  EXPECT_EQ(NumberText(0).View(), "0");
  EXPECT_EQ(NumberText(42).View(), "42");
  EXPECT_EQ(NumberText(-7).View(), "-7");
}

}  // namespace
}  // namespace lymvex
