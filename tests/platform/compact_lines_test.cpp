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

}  // namespace
}  // namespace lymvex::platform
