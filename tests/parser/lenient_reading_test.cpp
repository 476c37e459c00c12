// The lenient reading of hand-written sources: each case's screen lines as the default reading
// takes them and as the lenient one does, so that what changes, and only that, shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "parser/each_screen.h"
#include "parser/parser_state.h"
#include "parser/run.h"
#include "parser/work_file.h"
#include "parser_test_support.h"
#include "platform/files/file_error.h"

namespace lymvex::testing {
namespace {

using Lines = std::vector<std::string>;

class LenientReadingTest : public WorkFileTest {
 protected:
  Lines ParseScreen(const std::string& lines, bool lenient) {
    NewRun();
    run().LenientReading = lenient ? 1 : 0;
    run().ScreenFieldFile.Empty();
    Parse("P PROCEDURE\nS SCREEN\n" + lines);
    return Described();
  }
};

TEST_F(LenientReadingTest, HandWrittenLinesAreReadAsTheCompilerReadsThem) {
  struct Case {
    const char* name;
    std::string lines;
    Lines by_default;
    Lines lenient;
  } cases[] = {
      {"keywords in any case, names as written",
       " Row(1,2) String('Hi')\n row(2,1) entry(@s3),use(Cus:Name),skip\n"
       " ROW(3,1) Check('Ok'),Name('Paid')\n .\n",
       {},
       {"row 1:  Hi", "row 2: aaa", "row 3: [\xFB] Ok", "entry 3,1 [ ] 'Paid' | CheckBox",
        "display 2,1 [a] Cus:Name | @s3"}},
      {"TABs between words and before the close",
       "\tROW(1,1)\tSTRING('a')\n\tROW(2,1) ENTRY(@S2),\tUSE(X)\n\t.\n ROW(4,1) STRING('after')\n",
       {"row 4: after"},
       {"row 1: a", "row 2: aa", "entry 2,1 [a] X | @S2"}},
      {"a TAB in a literal stays in its text",
       " ROW(1,1) STRING('a\tb')\n .\n",
       {"row 1: a\tb"},
       {"row 1: a\tb"}},
      {"a TAB-indented comment line",
       "\t! ROW(1,1) STRING('no')\n ROW(2,1) STRING('yes')\n .\n",
       {"row 2: yes"},
       {"row 2: yes"}},
      {"statements after a ';' keep the line's position",
       " ROW(2,1) REPEAT(3);STRING('|<0{6}>|') .\n ROW(6,1) STRING('end')\n .\n",
       {"row 6: end"},
       {"row 2: |      |", "row 3: |      |", "row 4: |      |", "row 6: end"}},
      {"a ';' in a literal separates nothing",
       " ROW(1,1) STRING('a;b');COL(9) STRING('c')\n .\n",
       {"row 1: a;b"},
       {"row 1: a;b     c"}},
      {"a ';' in an unclosed literal separates nothing",
       " ROW(1,1) STRING('a;COL(9) b\n .\n",
       {"row 1: a;COL(9) b"},
       {"row 1: a;COL(9) b"}},
      {"a comment after '!' is not read",
       " ROW(1,1) ENTRY(@S2) ! USE(Wrong)\n .\n",
       {"row 1: aa", "entry 1,1 [a] Wrong | @S2"},
       {"row 1: aa", "entry 1,1 [a]  | @S2"}},
      {"code lists with repeat counts",
       " ROW(1,1) STRING('<201,205{3},187>')\n ROW(2,1) STRING('<0{4}>x')\n"
       " ROW(3,1) STRING('<65,x>')\n .\n",
       {"row 1: <201,20555,187>", "row 2: <0000>x", "row 3: <65,x>"},
       {"row 1: \xC9\xCD\xCD\xCD\xBB", "row 2:     x", "row 3: <65,x>"}},
      {"REPEAT(n,m) with EVERY(r,c) paints a grid and its close ends only the REPEAT",
       " ROW(2,1) REPEAT(2,3),EVERY(2,5),INDEX(I)\n ROW(2,1) STRING('ab')\n .\n"
       " ROW(9,1) STRING('after')\n .\n",
       {"row 2: ab"},
       {"row 2: ab   ab   ab", "row 4: ab   ab   ab", "row 9: after"}},
      {"columns default to the width painted, rows to one",
       " ROW(1,1) REPEAT(2,2)\n ROW(1,1) ENTRY(@S3),USE(F)\n .\n .\n",
       {"row 1: aaa", "entry 1,1 [a] F | @S3"},
       {"row 1: aaaaaa", "row 2: aaaaaa", "entry 1,1 [a] F | @S3"}},
      {"REPEAT(n),EVERY(r)",
       " ROW(1,1) REPEAT(2),EVERY(3);STRING('x') .\n .\n",
       {},
       {"row 1: x", "row 4: x"}},
      {"REPEAT(0,0) and EVERY(-1,-1) paint once and still open a structure",
       " ROW(1,1) REPEAT(0,0),EVERY(-1,-1)\n ROW(1,1) STRING('x')\n .\n ROW(2,1) STRING('y')\n .\n",
       {"row 1: x"},
       {"row 1: x", "row 2: y"}},
      {"an unclosed one-line structure runs on to the SCREEN's close",
       " ROW(1,1) REPEAT(2);STRING('x')\n ROW(4,1) STRING('y')\n .\n ROW(7,1) STRING('z')\n",
       {"row 4: y"},
       {"row 1: x", "row 2: x", "row 4: y", "row 5: y", "row 7: z"}},
      {"STRING(n) is a display area named by its line's label",
       "Note ROW(1,1) STRING(5)\n ROW(2,1) STRING(3)\n ROW(3,1) STRING(0)\n .\n",
       {"row 1: 5", "row 2: 3", "row 3: 0"},
       {"row 1: aaaaa", "row 2: bbb", "display 1,1 [a] Note | @S5", "display 2,1 [b]  | @S3"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseScreen(c.lines, false), c.by_default) << c.name;
    EXPECT_EQ(ParseScreen(c.lines, true), c.lenient) << c.name;
  }
}

// A hand-written line longer than the designer's 255 characters is read whole: its statements
// past the 255th character are fields like the others.
TEST_F(LenientReadingTest, AllTheStatementsOfALongLineAreRead) {
  std::string line;
  for (int k = 1; k <= 12; ++k) {
    line += " ROW(" + std::to_string(k) + ",1) ENTRY(@S10),USE(CUS_F" + (k < 10 ? "0" : "") +
            std::to_string(k) + ");";
  }
  line.pop_back();
  line.insert(0, std::string(494 - line.size(), ' '));
  ASSERT_EQ(line.size(), 494u);
  const Lines described = ParseScreen(line + "\n .\n", true);
  size_t fields = 0;
  for (const std::string& d : described) fields += d.rfind("entry ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(fields, 12u);
  EXPECT_NE(std::find(described.begin(), described.end(), "entry 12,1 [l] CUS_F12 | @S10"),
            described.end());
}

TEST_F(LenientReadingTest, TabsAroundHeadersFindTheScreenAndNameTheProcedure) {
  run().LenientReading = 1;
  Parse("Edit\tPROCEDURE(LONG\tId)\nScr\tSCREEN\tAT(2,3)\n ROW(1,1) STRING('x')\n .\n");
  EXPECT_EQ(run().ProcedureName, "Edit(LONG Id)");
  EXPECT_EQ(Described(), Lines{"row 2:   x"});
}

// A header that is one plain statement is kept without its line being read; any other is taken
// apart first. Both name the procedure as the line's reading would.
TEST_F(LenientReadingTest, EveryFormOfHeaderNamesTheProcedure) {
  struct Case {
    const char* name;
    std::string header;
    std::string procedure;
  } cases[] = {
      {"plain", "A PROCEDURE(X)", "A(X)"},
      {"a comment after it", "A PROCEDURE(X) ! note", "A(X)"},
      {"a second statement", "A PROCEDURE(X); B PROCEDURE(Y)", "A(X)"},
      // The statement after a ";" stands after the line's label: "A B PROCEDURE(Y)" is no header.
      {"a header after a \";\"", "A LONG; B PROCEDURE(Y)", "First"},
      {"ended by a period", "A PROCEDURE(X).", "A(X)"},
      {"longer than a line's width", "A PROCEDURE(" + std::string(300, 'x') + ")",
       "A(" + std::string(30, 'x')},
      {"blanks past a line's width", "A PROCEDURE(X)" + std::string(300, ' '), "A(X)"},
      {"a TAB before the keyword", "A\tPROCEDURE(X)", "A(X)"},
  };
  for (const auto& c : cases) {
    NewRun();
    run().LenientReading = 1;
    Parse("First PROCEDURE\n  CODE\n" + c.header + "\nTotal LONG\nS SCREEN\n .\n");
    EXPECT_EQ(std::string(run().ProcedureName.Clipped()), c.procedure) << c.name;
  }
}

TEST_F(LenientReadingTest, HugeRepeatsStayWithinTheScreenAndTheRowRange) {
  run().LenientReading = 1;
  Parse(
      "P PROCEDURE\nS SCREEN\n ROW(32765,70) REPEAT(2147483647,2147483647),EVERY(1,1)\n"
      " ROW(32765,70) STRING('ab')\n .\n"
      " ROW(-2147483647,1) REPEAT(2147483647),EVERY(2147483647)\n"
      " ROW(-2147483647,1) STRING('low')\n .\n .\n");
  const Lines described = Described();
  ASSERT_EQ(described.size(), 5u);
  EXPECT_EQ(described[0], "row -32768: low");
  EXPECT_EQ(described[1], "row 0: low");
  EXPECT_EQ(described[2], "row 32765: " + std::string(69, ' ') + std::string(11, 'a'));
  EXPECT_EQ(described[4], "row 32767: low" + std::string(66, ' ') + std::string(11, 'a'));
}

TEST_F(LenientReadingTest, EveryScreenInTurnWithItsOwnProcedureAndIdCharacters) {
  const std::string path = (dir_ / "three.cla").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "A PROCEDURE\nS1 SCREEN\n ROW(1,1) ENTRY(@S2),USE(X)\n .\n"
           "B PROCEDURE(Rec)\nNone PROCEDURE\n  CODE\nS2 SCREEN\n ROW(2,1) ENTRY(@S1),USE(Y)\n .\n"
           "S3 SCREEN\n .\n";
  }
  struct Seen {
    std::string procedure;
    Lines records;
    std::string work_file;
  };
  for (const bool all : {false, true}) {
    NewRun();
    run().AllScreens = all ? 1 : 0;
    run().SourceFile.Open(path, platform::ReadWriteDenyNone);
    std::vector<Seen> seen;
    ParseEachScreen(run(), [&](int screen, bool) {
      EXPECT_EQ(screen, static_cast<int>(seen.size()));
      seen.push_back(
          {std::string(run().ProcedureName.Clipped()), Described(), run().ScreenFieldFile.Name()});
      return true;
    });
    EXPECT_FALSE(run().SourceFile.IsOpen());
    const std::vector<Seen> first = {{"A", {"row 1: aa", "entry 1,1 [a] X | @S2"}, ""}};
    ASSERT_EQ(seen.size(), all ? 3u : 1u);
    EXPECT_EQ(seen[0].records, first[0].records);
    if (!all) continue;
    EXPECT_EQ(seen[1].procedure, "None");
    EXPECT_EQ(seen[1].records, (Lines{"row 2: a", "entry 2,1 [a] Y | @S1"}));
    EXPECT_EQ(seen[2].procedure, "None");
    EXPECT_EQ(seen[2].records, Lines{});
    EXPECT_EQ(seen[2].work_file, seen[0].work_file);
    run().ScreenFieldFile.Empty();
  }
}

TEST_F(LenientReadingTest, AFileWithoutAScreenIsOneCallWithNothing) {
  Parse("");  // makes the source file
  for (const bool all : {false, true}) {
    NewRun();
    run().AllScreens = all ? 1 : 0;
    run().SourceFile.Open((dir_ / "source.cla").string(), platform::ReadWriteDenyNone);
    int calls = 0;
    ParseEachScreen(run(), [&](int, bool) {
      ++calls;
      EXPECT_EQ(run().ScreenFieldFile.Count(), 0);
      return true;
    });
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace lymvex::testing
