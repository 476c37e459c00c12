#include "platform/lists/compact_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace lymvex::platform {
namespace {

TEST(CompactLinesTest, LinesComeBackInOrderWithTheirLengths) {
  CompactLines store;
  const std::string lines[] = {"first", "", std::string(250, 'x'), "  blanks kept  "};
  for (const std::string& line : lines) ASSERT_TRUE(store.Append(line));
  ASSERT_EQ(store.Count(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(store.Line(i + 1), lines[i]);
  EXPECT_EQ(store.Line(0), "");
  EXPECT_EQ(store.Line(5), "");
}

TEST(CompactLinesTest, ManyLinesAcrossBlocksStayIntactAndCompact) {
  CompactLines store;
  const size_t count = 20000;
  size_t text = 0;
  for (size_t i = 0; i < count; ++i) {
    std::string line = std::to_string(i) + std::string(i % 200, '.');
    text += line.size();
    ASSERT_TRUE(store.Append(line));
  }
  const auto expected = [](size_t i) { return std::to_string(i) + std::string(i % 200, '.'); };
  // In order, backwards, and by jumps: each way finds every line.
  for (size_t i = 0; i < count; ++i) ASSERT_EQ(store.Line(i + 1), expected(i)) << i;
  for (size_t i = count; i-- > 0;) ASSERT_EQ(store.Line(i + 1), expected(i)) << i;
  for (size_t i = 0; i < count; i += 997) EXPECT_EQ(store.Line(i + 1), expected(i));
  // Text plus a byte or two a line, not 255 bytes a line.
  EXPECT_LT(store.BytesHeld(), text + count * 2 + (size_t{2} << 20));
  store.Clear();
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.BytesHeld(), 0u);
}

// Room taken ahead holds the lines without a second block, and a text that outgrows it goes on
// in blocks of its own; a store that holds lines already takes no room ahead.
TEST(CompactLinesTest, ReservedRoomHoldsTheLinesAndMoreGoesOnBeyondIt) {
  CompactLines store;
  const size_t room = size_t{4} << 20;
  store.Reserve(room);
  EXPECT_GE(store.BytesHeld(), room);
  const auto line = [](size_t i) { return std::to_string(i) + std::string(i % 120, '-'); };
  size_t i = 0, held = 0;
  for (; held + 200 < room; ++i) {
    ASSERT_TRUE(store.Append(line(i)));
    held += line(i).size() + 1;
  }
  EXPECT_LT(store.BytesHeld(), room + (size_t{1} << 20));  // still the one block, and its index
  for (const size_t end = i + 50000; i < end; ++i) ASSERT_TRUE(store.Append(line(i)));
  for (size_t k = 0; k < i; k += 7) ASSERT_EQ(store.Line(k + 1), line(k)) << k;
  EXPECT_EQ(store.Line(i), line(i - 1));
  const size_t before = store.BytesHeld();
  store.Reserve(room);
  EXPECT_EQ(store.BytesHeld(), before);
  store.Clear();
  EXPECT_EQ(store.BytesHeld(), 0u);
}

TEST(CompactLinesTest, BudgetRefusesFurtherLinesAndKeepsTheOnesBefore) {
  CompactLines store(10);
  EXPECT_TRUE(store.Append("12345"));
  EXPECT_TRUE(store.Append("1234"));
  EXPECT_FALSE(store.Append("12"));
  ASSERT_EQ(store.Count(), 2u);
  EXPECT_EQ(store.Line(2), "1234");
}

TEST(CompactLinesTest, LineLimitCutsAndSortingMovesOnlyTheOrder) {
  CompactLines store(0, 4);
  for (const char* line : {"delta", "bb", "ccc", "a", "bb"}) ASSERT_TRUE(store.Append(line));
  EXPECT_EQ(store.Line(1), "delt");
  const size_t held = store.BytesHeld();
  store.SortLines([](std::string_view a, std::string_view b) { return a < b; });
  const std::string sorted[] = {"a", "bb", "bb", "ccc", "delt"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(store.Line(i + 1), sorted[i]);
  EXPECT_EQ(store.BytesHeld(), held);
  // A store whose limit is wider than a record keeps long lines whole, whatever their length
  // takes to write down, and lines appended after a reading are found in their turn.
  CompactLines wide(0, 1000);
  const size_t lengths[] = {700, 254, 255, 256, 0, 999};
  for (const size_t length : lengths) {
    ASSERT_TRUE(wide.Append(std::string(length, 'w')));
    EXPECT_EQ(wide.Line(wide.Count()).size(), length);
  }
  for (size_t i = 0; i < std::size(lengths); ++i) EXPECT_EQ(wide.Line(i + 1).size(), lengths[i]);
}

CompactLines::ByteMap Identity() {
  CompactLines::ByteMap map;
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
  return map;
}

// The search finds a line by its text alone: never across two lines or through the length
// heads between them, in every block, within the range asked, and through the byte map.
TEST(CompactLinesTest, FindLineFindsTheFirstLineOfTheRangeHoldingThePattern) {
  CompactLines store;
  // Line 1 ends in "ab", line 2 is 99 characters long ("c" as its length head) and starts "d":
  // "abcd" stands in the store's bytes, in no line.
  ASSERT_TRUE(store.Append("xxab"));
  ASSERT_TRUE(store.Append("d" + std::string(98, '.')));
  ASSERT_TRUE(store.Append("Mixed CASE"));
  for (int i = 4; i <= 30000; ++i) ASSERT_TRUE(store.Append("line " + std::to_string(i)));
  ASSERT_TRUE(store.Append(std::string(255, 'y') + "tail"));  // cut to 255: no "tail"
  const CompactLines::ByteMap same = Identity();
  CompactLines::ByteMap fold = same;
  for (int c = 'A'; c <= 'Z'; ++c) fold[c] = static_cast<uint8_t>(c + 32);
  struct Case {
    size_t first, last;
    std::string pattern;
    const CompactLines::ByteMap* map;
    size_t found;
  } cases[] = {
      {1, 30001, "abcd", &same, 0},            // only across the head between two lines
      {1, 30001, "xxab", &same, 1},            // a whole line
      {1, 30001, "line 29999", &same, 29999},  // in a later block
      {29000, 30001, "line 2", &same, 29000},  // the first from the range's start
      {1, 28999, "line 29999", &same, 0},      // outside the range
      {30000, 30000, "line 30000", &same, 30000},
      {1, 30001, "mixed case", &fold, 3},  // the map folds the text's case
      {1, 30001, "mixed case", &same, 0},
      {1, 30001, std::string(255, 'y'), &same, 30001},
      {1, 30001, "tail", &same, 0},
      {1, 30001, "", &same, 0},
      {5, 4, "line", &same, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store.FindLine(c.first, c.last, c.pattern, *c.map), c.found)
        << c.pattern << " in " << c.first << ".." << c.last;
  }
}

}  // namespace
}  // namespace lymvex::platform
