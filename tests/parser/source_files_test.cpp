// Whole source files: a realistic screen against its expected records, and bad input that must
// end the parse with whatever records apply.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "parser/parse_driver.h"
#include "parser/parser_state.h"
#include "parser/run.h"
#include "parser_test_support.h"
#include "platform/files/file_error.h"

namespace lymvex::testing {
namespace {

using Lines = std::vector<std::string>;

class SourceFilesTest : public WorkFileTest {};

// The expected records of a fixture, one described record a line (bytes as in the report).
Lines ExpectedLines(const char* name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(SourceFilesTest, ACustomerFormGivesItsScreen) {
  ParseFile(FixturePath("customer.cla"));
  EXPECT_EQ(run().ProcedureName, "UpdateCust(Action)");
  EXPECT_EQ(Described(), ExpectedLines("customer.expected"));
}

TEST_F(SourceFilesTest, BadInputEndsTheParseWithWhatApplies) {
  struct Case {
    const char* file;
    Lines records;  // empty with check_all false: only that the parse ends
    bool check_all;
  } cases[] = {
      {"empty.cla", {}, true},
      {"screen_without_controls.cla", {}, true},
      {"no_final_line_end.cla", {"row 2: end"}, true},
      {"omit_never_ends.cla", {"row 1: seen"}, true},
      {"nul_lines.cla", {std::string("row 2: a\0b", 10)}, true},
      {"long_lines.cla",
       {"row 1: " + std::string(80, 'x'), "row 2: aaaa", "row 3: ok", "entry 2,1 [a]  | @S4"},
       true},
      {"binary.cla", {}, false},
  };
  for (const auto& c : cases) {
    NewRun();
    run().ScreenFieldFile.Empty();
    ParseFile(FixturePath(c.file));
    if (c.check_all) {
      EXPECT_EQ(Described(), c.records) << c.file;
    } else {
      const Lines got = Described();
      ASSERT_FALSE(got.empty()) << c.file;
      EXPECT_EQ(got.front(), "row 2:  before") << c.file;
    }
  }
}

// Control lines glued together from pieces of the language, many of them malformed, read the
// default way and the lenient way.
TEST_F(SourceFilesTest, ScramblesOfControlLinesEndTheParse) {
  const std::string pieces[] = {" ROW(",      "COL(",    "3",
                                ",",          "-7",      "0",
                                "2147483647", ")",       "(",
                                "'",          "STRING",  "ENTRY",
                                "BUTTON",     "RADIO",   "CHECK",
                                "LIST",       "IMAGE",   "TEXT",
                                "PAUSE",      "PROMPT",  "OPTION",
                                "REPEAT",     ".",       "@",
                                "S",          "N",       "D",
                                "T",          "P",       "K",
                                "<",          ">",       "{",
                                "}",          "&",       "|",
                                "USE",        "NAME",    "SKIP",
                                " ",          "\t",      "!",
                                "OMIT",       ";",       "EVERY(",
                                "string",     "<0{90},", "'x'",
                                "''",         "Lbl",     std::string(1, '\0')};
  std::mt19937 random(5);
  for (int file = 0; file < 200; ++file) {
    std::string source = "P PROCEDURE\nS SCREEN AT(2,3)\n";
    for (int line = 0; line < 40; ++line) {
      const int length = static_cast<int>(random() % 14);
      std::string text = random() % 2 ? " ROW(" : " ";
      for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
      source += text + (random() % 3 ? "\n" : "\r\n");
    }
    // Both readings of the same lines; only the lenient one splits them at ";".
    for (const uint8_t lenient : {0, 1}) {
      run().LenientReading = lenient;
      run().ScreenFieldFile.Empty();
      Parse(source);
      for (const auto& r : Records()) {
        ASSERT_TRUE(r.type == RowImage || r.type == EntryField || r.type == DisplayField) << source;
        ASSERT_EQ(r.body.size(), 80u) << source;
      }
    }
  }
}

TEST_F(SourceFilesTest, AFileWithoutAScreenIsReadToItsEnd) {
  Parse("A PROCEDURE\r\n  CODE\r\nB FUNCTION(X)\r\n");
  EXPECT_EQ(Records().size(), 0u);
  EXPECT_EQ(run().ProcedureName, "B(X)");
  EXPECT_EQ(run().Parser.Phase, ParsePhase::SeekScreen);
}

TEST_F(SourceFilesTest, TheIdCountersLiveOnAfterTheParse) {
  Parse("A PROCEDURE\nS SCREEN\n ROW(1,1) ENTRY(@S1)\n ROW(2,1) ENTRY(@N1)\n .\n");
  EXPECT_EQ(run().AlphaIdCounter, "b");
  EXPECT_EQ(run().NumericIdCounter, "8");
}

}  // namespace
}  // namespace lymvex::testing
