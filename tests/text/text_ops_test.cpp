#include "text/text_ops.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace lymvex {
namespace {

using namespace std::string_literals;

FixedText T(const std::string& s) {
  return FixedText::Exact(s);
}

TEST(LastNonBlank, SkipsTrailingBlanksAndNuls) {
  EXPECT_EQ(LastNonBlank(T("   \0\0 "s)), 0);
  EXPECT_EQ(LastNonBlank(T("ab\0\0"s)), 2);
  EXPECT_EQ(LastNonBlank(T("a b  ")), 3);
  EXPECT_EQ(LastNonBlank(T("")), 0);
}

TEST(FindNoCase, FindsIgnoringCaseWithinTheLimit) {
  struct Case {
    std::string find, text;
    int32_t start, limit, expected;
  } cases[] = {
      {"s", "SCREEN", 1, 0, 1},  {"e", "SCREEN", 1, 0, 4}, {"e", "SCREEN", 5, 0, 5},
      {"n", "SCREEN", 1, 5, 0},  {"n", "SCREEN", 1, 6, 6}, {"n", "SCREEN", 1, 99, 6},
      {"s", "SCREEN", -3, 0, 1}, {"s", "SCREEN", 7, 0, 0}, {" ", "a b", 1, 0, 2},
      {"x", "SCREEN", 1, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindNoCase(T(c.find), T(c.text), c.start, c.limit), c.expected)
        << c.find << " in " << c.text << " from " << c.start << " limit " << c.limit;
  }
}

TEST(SkipPast, MovesJustPastTheNextOccurrence) {
  struct Case {
    std::string find, text;
    int32_t pos, expected;
  } cases[] = {
      {",", "AT(1,2)", 1, 6}, {"(", "at(1,2)", 4, 8}, {"X", "abc", 1, 4},
      {"a", "abc", 0, 2},     {"a", "abc", 4, 4},     {"a", "abc", 9, 9},
  };
  for (const auto& c : cases) {
    int32_t pos = c.pos;
    SkipPast(T(c.find), T(c.text), pos);
    EXPECT_EQ(pos, c.expected) << c.find << " in " << c.text << " from " << c.pos;
  }
}

TEST(ReplaceRange, InsertsReplacesAndOverwrites) {
  struct Case {
    std::string repl, text;
    int32_t start, count;
    std::string expected;
  } cases[] = {
      {"XY", "abcdef", 3, 0, "abXYcdef"},    // insert
      {"XY", "abcdef", 0, 0, "XYabcdef"},    // Start < 1 means 1
      {"XY", "abc", 9, 0, "abcXY"},          // insert beyond the end appends
      {"XY", "abcdef", 2, 3, "aXYef"},       // replace a range by a shorter text
      {"WXYZ", "abcdef", 5, 9, "abcdWXYZ"},  // End cut to L
      {"XY", "abc", 4, 2, "abc"},            // Start beyond the end: unchanged
      {"XY", "abcdef", 2, -4, "aXY  f"},     // overwrite, blank-filled
      {"WXYZ", "abcdef", 5, -9, "abcdWX"},   // overwrite keeps the length
      {"", "abcdef", 1, -2, "  cdef"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceRange(T(c.repl), T(c.text), c.start, c.count).View(), c.expected)
        << c.repl << " into " << c.text << " at " << c.start << " count " << c.count;
  }
}

TEST(ReplaceAll, ReplacesInsideTheRangeOnly) {
  struct Case {
    std::string find, repl, text;
    int32_t start, count;
    std::string expected;
  } cases[] = {
      {" ", "_", "a b c  ", 1, 5, "a_b_c  "},  // count = significant length
      {" ", "_", "a b c  ", 1, 0, "a_b_c__"},  {" ", "_", "a b c  ", -2, 2, "a_b c  "},
      {" ", "_", "a b c  ", 1, -3, "a b c__"},  // the last three characters
      {" ", "_", "a b", 1, -99, "a_b"},        {"a", "A", "aaa", 3, 9, "aaA"},
      {"a", "A", "aaa", 4, 1, "aaa"},          {"A", "x", "aAa", 1, 0, "axa"},  // exact case
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAll(T(c.find), T(c.repl), T(c.text), c.start, c.count).View(), c.expected)
        << "in " << c.text << " from " << c.start << " count " << c.count;
  }
}

TEST(ReplaceControlChars, ReplacesCodesBelow32InTheRange) {
  const FixedText text = T("a\tb\x1f\x7f\x80\xff\0"s);
  EXPECT_EQ(ReplaceControlChars(text, 1, 99, T(" ")).View(), "a b \x7f\x80\xff "s);
  EXPECT_EQ(ReplaceControlChars(text, 3, 4, T(".x")).View(), "a\tb.\x7f\x80\xff\0"s);
  EXPECT_EQ(ReplaceControlChars(text, -5, 2, T("?")).View(), "a?b\x1f\x7f\x80\xff\0"s);
}

TEST(TextToInteger, ReadsTheLeadingNumberAndCutsTowardZero) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  struct Case {
    std::string text;
    int32_t expected;
  } cases[] = {
      {"12", 12},
      {"  +34xyz", 34},
      {"-12.7", -12},
      {"7.9", 7},
      {"-7.9", -7},
      {"-0.5", 0},
      {".5e1", 5},
      {"1.5e2", 150},
      {"25E-1", 2},
      {"3d2", 300},
      {"3D+1", 30},
      {"4e", 4},
      {"4e+", 4},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"\t 8", 8},
      {std::string(40, ' ') + "5", 0},
      {std::string(38, ' ') + "123", 12},
      {"2147483647", Max},
      {"2147483648", Max},
      {"-2147483648", Min},
      {"-99999999999999", Min},
      {"1e999999999", Max},
      {"000000000000000000000000000000000001", 1},
      {"1e-99999", 0},
      {"999999999", 999999999},
      {"-000000007", -7},
      {"1234567890", 1234567890},
      {"12   ", 12},
      {"1 2", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToInteger(c.text), c.expected) << '"' << c.text << '"';
    // A token is a blank-padded field wider than the 40 characters read.
    EXPECT_EQ(TextToInteger(FixedText(64, c.text)), c.expected) << "field \"" << c.text << '"';
  }
}

}  // namespace
}  // namespace lymvex
