#include "parser/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lymvex {
namespace {

using namespace std::string_literals;
using Tokens = std::vector<std::pair<std::string, int32_t>>;

// Scans a whole line as the parser does: Pos starts at 1 and is shared by every call.
Tokens ScanLine(const std::string& line) {
  Tokens tokens;
  int32_t pos = 1;
  int32_t token_class = -1;
  for (;;) {
    const std::string_view text = NextToken(line, pos, token_class);
    if (token_class == NoToken) {
      EXPECT_TRUE(text.empty());
      return tokens;
    }
    tokens.emplace_back(std::string(text), token_class);
  }
}

std::string Show(const Tokens& tokens) {
  std::string out;
  for (const auto& [text, cls] : tokens) out += "[" + text + "](" + std::to_string(cls) + ") ";
  return out;
}

TEST(NextToken, SplitsLinesIntoClassedTokens) {
  struct Case {
    std::string line;
    Tokens expected;
  } cases[] = {
      {"  SCF:TYPE = 5", {{"SCF:TYPE", 1}, {"=", 4}, {"5", 2}}},
      {"AT(3,-12)", {{"AT", 1}, {"(", 4}, {"3", 2}, {",", 4}, {"-12", 2}, {")", 4}}},
      {"- 12", {{"-", 4}, {"12", 2}}},
      {".5 -.5 1.2.3", {{".5", 2}, {"-.5", 2}, {"1.2", 2}, {".3", 2}}},
      {"1010b 12h 1.5h 0FFh",
       {{"1010b", 2}, {"12h", 2}, {"1.5", 2}, {"h", 1}, {"0", 2}, {"FFh", 1}}},
      {"'abc'", {{"abc'", 3}}},
      {"''", {{"'", 3}}},
      {"'it''s'", {{"it''s'", 3}}},
      {"'abc", {{"abc", 3}}},
      // Signs, points and suffix letters.
      {"+7 -x +.x -.",
       {{"+7", 2}, {"-", 4}, {"x", 1}, {"+", 4}, {".", 4}, {"x", 1}, {"-", 4}, {".", 4}}},
      {"ROW-3", {{"ROW", 1}, {"-3", 2}}},
      {"12.abc", {{"12.", 2}, {"abc", 1}}},
      {"1.5b 7O 8.h", {{"1.5", 2}, {"b", 1}, {"7O", 2}, {"8.", 2}, {"h", 1}}},
      {"1AFh", {{"1", 2}, {"AFh", 1}}},
      // "$", "#" and the double quote end a word and belong to it.
      {"a$b", {{"a$", 1}, {"b", 1}}},
      {"NAME\"X# _x1", {{"NAME\"", 1}, {"X#", 1}, {"_x1", 1}}},
      {"!|<{", {{"!", 4}, {"|", 4}, {"<", 4}, {"{", 4}}},
      // NULs separate tokens as blanks do; a TAB is a character of its own.
      {"A\0B\0\0"s, {{"A", 1}, {"B", 1}}},
      {"A\tB", {{"A", 1}, {"\t", 4}, {"B", 1}}},
      {"   \0 \0"s, {}},
      {"", {}},
      // Literals: doubled quotes kept, the closing quote returned, an unclosed one runs to the end.
      {"'a''' x", {{"a'''", 3}, {"x", 1}}},
      {"x '", {{"x", 1}, {"", 3}}},
      {"'ab  ", {{"ab", 3}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(ScanLine(c.line)), Show(c.expected)) << "line: " << c.line;
  }
}

TEST(NextToken, PositionRules) {
  int32_t cls = -1;
  int32_t pos = -4;  // below 1: treated as 1 and written back
  EXPECT_EQ(NextToken(std::string("   "), pos, cls), "");
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(cls, NoToken);

  pos = 0;
  EXPECT_EQ(NextToken(std::string("ab cd"), pos, cls), "ab");
  EXPECT_EQ(pos, 3);

  pos = 9;  // beyond L: unchanged
  EXPECT_EQ(NextToken(std::string("ab cd  "), pos, cls), "");
  EXPECT_EQ(pos, 9);
  EXPECT_EQ(cls, NoToken);

  pos = 3;  // a lone final quote is an empty literal and ends the line
  EXPECT_EQ(NextToken(std::string("x '  "), pos, cls), "");
  EXPECT_EQ(cls, StringToken);
  EXPECT_EQ(pos, 4);

  pos = 1;  // an unclosed literal leaves Pos at L + 1
  NextToken(std::string("'abc   "), pos, cls);
  EXPECT_EQ(pos, 5);

  // A saved position can be scanned again, and a FixedText line works the same way.
  const FixedText line(255, "ROW(2) COL(5)");
  pos = 8;
  EXPECT_EQ(NextToken(line, pos, cls), "COL");
  EXPECT_EQ(cls, WordToken);
  EXPECT_EQ(pos, 11);
}

TEST(NextToken, TextRefersIntoTheCallersLine) {
  const std::string line = "  ENTRY";
  int32_t pos = 1;
  int32_t cls = 0;
  const std::string_view text = NextToken(line, pos, cls);
  EXPECT_EQ(text.data(), line.data() + 2);
}

}  // namespace
}  // namespace lymvex
