#include "parser/parse_driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parser/controls.h"
#include "parser/id_chars.h"
#include "parser/parser_state.h"
#include "parser/run.h"
#include "parser_test_support.h"
#include "platform/files/file_error.h"
#include "text/spinner.h"

namespace lymvex::testing {
namespace {

using Lines = std::vector<std::string>;

class ParseDriverTest : public WorkFileTest {};

TEST_F(ParseDriverTest, ProcedureNameIsTheLastHeaderBeforeTheScreen) {
  struct Case {
    const char* name;
    std::string source;
    std::string procedure;
  } cases[] = {
      {"second procedure owns the screen",
       "First PROCEDURE(Rec)\r\n  CODE\r\nSecond FUNCTION(LONG Id),LONG\r\n"
       "Scr SCREEN\r\n  .\r\n",
       "Second(LONG Id)"},
      {"no parameters", "Edit PROCEDURE\nScr SCREEN\n.\n", "Edit"},
      {"no closing parenthesis", "Edit procedure(Rec\nScr SCREEN\n.\n", "Edit(Rec"},
      {"keyword in any case", "Edit Procedure (Rec)\nScr screen\n.\n", "Edit(Rec)"},
      {"cut to 32 characters",
       "VeryLongProcedureName PROCEDURE(STRING FirstParameter)\nS SCREEN\n.\n",
       "VeryLongProcedureName(STRING Fir"},
      {"screen before any procedure", "Scr SCREEN\n.\nLater PROCEDURE\n", ""},
      {"a header after the screen is not read", "A PROCEDURE\nS SCREEN\n.\nB PROCEDURE\n", "A"},
      {"no screen: the last header", "A PROCEDURE\nB PROCEDURE(X)\n  CODE\n", "B(X)"},
      {"indented header is no header", " Edit PROCEDURE(Rec)\nS SCREEN\n.\n", ""},
      // The lines passed over unread around headers: data labels, comments, code, long lines.
      {"comments and data between",
       "A PROCEDURE\n  ! note\n!x\nTotal LONG\nSaved STRING(1)\n  CODE\n" + std::string(300, 'x') +
           "\n  " + std::string(300, ' ') + "B PROCEDURE\nS SCREEN\n.\n",
       "A"},
      {"a header in an OMIT block", "A PROCEDURE\n  OMIT('**')\nB PROCEDURE\n**\nS SCREEN\n.\n",
       "A"},
      {"an OMIT at the line's start", "A PROCEDURE\nOMIT('**')\nB PROCEDURE\n**\nS SCREEN\n.\n",
       "A"},
      {"a label before OMIT is no OMIT", "A PROCEDURE\nOMITTED PROCEDURE\nS SCREEN\n.\n",
       "OMITTED"},
      {"a label with a suffix", "Name$ PROCEDURE\nS SCREEN\n.\n", "Name$"},
      {"NULs before the keyword", std::string("A\0\0PROCEDURE\nS SCREEN\n.\n", 24), "A"},
      {"a TAB is no blank here", "A\tPROCEDURE\nB PROCEDURE\nS SCREEN\n.\n", "B"},
      {"a keyword's likeness", "A PROCEDURES\nB PROC\nC FUNCTION\nS SCREEN\n.\n", "C"},
      {"a keyword with a suffix is none",
       "A PROCEDURE$\nB FUNCTION#(X)\nC PROCEDURE\"\nD PROCEDURE\nS SCREEN$\nT SCREEN\n.\n", "D"},
      {"blanks to a column, NULs among them",
       std::string(
           "A           PROCEDURE(X)\nB  \0     \0\0   FUNCTION(Y)\nS           SCREEN\n.\n", 72),
       "B(Y)"},
      {"a comment just before the screen", "A PROCEDURE\n! x\nS SCREEN\n.\n", "A"},
      {"blanks before the parameters", "A PROCEDURE    (LONG X)\nS SCREEN\n.\n", "A(LONG X)"},
      {"parameters past the line's width",
       "A PROCEDURE(" + std::string(300, 'x') + "\nS SCREEN\n.\n", "A(" + std::string(30, 'x')},
      {"a long label", std::string(70, 'L') + " PROCEDURE(Rec)\nS SCREEN\n.\n",
       std::string(32, 'L')},
      {"a header after a Ctrl-Z is not read",
       "A PROCEDURE\nS SCREEN\n.\n\x1a"
       "B PROCEDURE\n",
       "A"},
  };
  for (const auto& c : cases) {
    NewRun();
    Parse(c.source);
    EXPECT_EQ(run().ProcedureName, c.procedure) << c.name;
  }
}

TEST_F(ParseDriverTest, ScreenHeaderAtGivesTheOffsets) {
  struct Case {
    const char* header;
    int row_base, col_base;
  } cases[] = {
      {"Scr SCREEN WINDOW(10,40),AT(5,20),PRE(S)", 4, 19},
      {"Scr SCREEN PRE(S),WINDOW(10,40)", 0, 0},
      {"Scr SCREEN HLP('Help (x)'),at(3,2)", 2, 1},
      {"Scr SCREEN AT(7)", 6, -1},
  };
  for (const auto& c : cases) {
    run().ScreenFieldFile.Empty();
    Parse(std::string(c.header) + "\n  ROW(1,1) STRING('x')\n  .\n");
    EXPECT_EQ(run().Parser.RowBase, c.row_base) << c.header;
    EXPECT_EQ(run().Parser.ColBase, c.col_base) << c.header;
  }
  // The first control is painted at the screen position the AT makes.
  run().ScreenFieldFile.Empty();
  Parse("Scr SCREEN WINDOW(10,40),AT(5,20)\n  ROW(1,1) STRING('x')\n.\n");
  EXPECT_EQ(Described(), Lines({"row 5: " + std::string(19, ' ') + "x"}));
}

// The records a screen body gives, for the structure rules of the driver.
TEST_F(ParseDriverTest, ScreenLinesAndStructures) {
  const std::string at_col_5(4, ' ');
  struct Case {
    const char* name;
    std::string body;  // the lines between the SCREEN line and the end of the file
    Lines records;
  } cases[] = {
      {"indented with blanks, labelled, or with a TAB",
       "  ROW(2,3) STRING('a')\nLbl ROW(3,3) STRING('b')\n\tROW(4,3) STRING('c')\n",
       {"row 2:   a", "row 3:   b"}},
      {"ROW with one number keeps the column; an empty row is 0",
       " ROW(2,5) STRING('a')\n ROW(4) STRING('b')\n ROW(,12) STRING('c')\n",
       {"row 0: " + std::string(11, ' ') + "c", "row 2:" + at_col_5 + " a",
        "row 4:" + at_col_5 + " b"}},
      {"COL keeps the row",
       " ROW(2,5) STRING('a')\n COL(9) STRING('b')\n col(12) STRING('c')\n",
       {"row 2:" + at_col_5 + " a   b  c"}},
      {"malformed ROW and COL lines are passed over",
       " ROW(2,5 STRING('a')\n COL 9 STRING('b')\n ROW(x,1) STRING('c')\n",
       {}},
      {"REPEAT paints on its rows until its own \".\"",
       " REPEAT(3)\n ROW(2,1) STRING('ab')\n .\n ROW(6,1) STRING('c')\n",
       {"row 2: ab", "row 3: ab", "row 4: ab", "row 6: c"}},
      {"REPEAT count keeps its low 8 bits, 300 gives 44",
       " REPEAT(300)\n ROW(1,1) STRING('x')\n",
       {}},
      {"REPEAT without a number or closing parenthesis repeats nothing",
       " REPEAT(x)\n ROW(1,1) STRING('a')\n REPEAT(3\n ROW(5,1) STRING('b')\n",
       {"row 1: a", "row 5: b"}},
      {"OPTION closes first, then REPEAT, then the SCREEN",
       " REPEAT(2)\n OPTION,USE(Pick)\n .\n ROW(1,1) STRING('a')\n .\n ROW(5,1) STRING('b')\n"
       " .\n ROW(9,1) STRING('lost')\n",
       {"row 1: a", "row 2: a", "row 5: b", "entry 0,0 [ ] Pick | Option"}},
      {"a comment line before a control", " ! a comment\n ROW(2,1) STRING('ok')\n", {"row 2: ok"}},
      {"a \"!\" later in a line is no comment", " ROW(2,1) STRING('a') ! note\n", {"row 2: a"}},
      {"a line of blanks and NULs",
       std::string(" \0 \0\n ROW(2,1) STRING('a')\n", 24),
       {"row 2: a"}},
      {"OMIT in lower case, ended by the terminator as written",
       " omit('**END**')\n ROW(1,1) STRING('no')\n **end**\n ROW(2,1) STRING('no')\n"
       " x **END** x\n ROW(3,1) STRING('yes')\n",
       {"row 3: yes"}},
      {"the terminator's line goes with the block; the next one is handled",
       " OMIT('!')\n ROW(1,1) STRING('no')\n!\n ROW(3,1) STRING('a')\n",
       {"row 3: a"}},
      {"an empty OMIT literal never ends: it swallows the rest of the file",
       " ROW(1,1) STRING('a')\n OMIT('')\n ROW(2,1) STRING('no')\n\n .\n ROW(3,1) STRING('no')\n",
       {"row 1: a"}},
      {"a comment right after an OMIT block",
       " OMIT('x')\n x\n ! c\n ROW(4,1) STRING('b')\n",
       {"row 4: b"}},
      {"OMIT that is not the first token",
       " ROW(1,1) STRING('a') OMIT('x')\n ROW(2,1) STRING('b')\n",
       {"row 1: a", "row 2: b"}},
      {"a SCREEN closed by END runs to the end of the file",
       " ROW(1,1) STRING('a')\n END\nOther PROCEDURE\n ROW(2,1) STRING('b')\n",
       {"row 1: a", "row 2: b"}},
      {"only the first labelled SCREEN is documented",
       " ROW(1,1) STRING('a')\n .\nTwo SCREEN\n ROW(2,1) STRING('b')\n .\n",
       {"row 1: a"}},
  };
  for (const auto& c : cases) {
    NewRun();
    run().ScreenFieldFile.Empty();
    Parse("Main PROCEDURE\nScr SCREEN PRE(S)\n" + c.body);
    if (std::string(c.name).starts_with("REPEAT count")) {
      EXPECT_EQ(run().Parser.RepeatCount, 44) << c.name;
      EXPECT_EQ(Records().size(), 44u) << c.name;
      continue;
    }
    EXPECT_EQ(Described(), c.records) << c.name;
  }
}

TEST_F(ParseDriverTest, ScreenLinesNeedALabelInColumnOne) {
  for (const char* header : {" Scr SCREEN", "\tScr SCREEN", "Scr  WINDOW", "  SCREEN"}) {
    run().ScreenFieldFile.Empty();
    Parse("Main PROCEDURE\n" + std::string(header) + "\n ROW(2,1) STRING('a')\n .\n");
    EXPECT_EQ(Records().size(), 0u) << header;
    EXPECT_EQ(run().Parser.Phase, ParsePhase::SeekScreen) << header;
  }
}

TEST_F(ParseDriverTest, NextAttributeWordStepsOverGroupsAndLiterals) {
  struct Case {
    const char* line;
    Lines words;
  } cases[] = {
      {"ENTRY(@S10),HLP('a (b) c'),USE(Amount),SKIP", {"ENTRY", "HLP", "USE", "SKIP"}},
      {"X(1,(2),Y)", {"X", "Y"}},
      {"A('unclosed ) B", {"A"}},
      {"_x=5 ,'lit' B", {"x", "lit", "B"}},
  };
  for (const auto& c : cases) {
    run().Parser.Line = c.line;
    run().Parser.LineLen = static_cast<int32_t>(std::string_view(c.line).size());
    run().Parser.Pos = 1;
    Lines words;
    for (;;) {
      NextAttributeWord(run());
      if (run().Parser.Token.IsBlank()) break;
      words.emplace_back(run().Parser.Token.Clipped());
    }
    EXPECT_EQ(words, c.words) << c.line;
  }
}

TEST_F(ParseDriverTest, ParseRowColSetsWhatItReads) {
  struct Case {
    const char* args;
    int row, col;
    const char* last;
  } cases[] = {
      {"(3,12)", 3, 12, ")"}, {"(3)", 3, 99, ")"},     {"(,12)", 0, 12, ")"},
      {"(3,x)", 3, 99, "x"},  {"3,12", 88, 99, "3"},   {"(-2,+5) X", -2, 5, ")"},
      {"(3,12", 3, 12, ""},   {"(x,12)", 88, 99, "x"},
  };
  for (const auto& c : cases) {
    run().Parser.Line = c.args;
    run().Parser.LineLen = static_cast<int32_t>(std::string_view(c.args).size());
    run().Parser.Pos = 1;
    run().Parser.CurRow = 88;
    run().Parser.CurCol = 99;
    ParseRowCol(run());
    EXPECT_EQ(run().Parser.CurRow, c.row) << c.args;
    EXPECT_EQ(run().Parser.CurCol, c.col) << c.args;
    EXPECT_EQ(run().Parser.Token, c.last) << c.args;
  }
}

// A run is a value: two of them in one process, each over a work file of its own, keep their own
// reading, procedure, Id characters and records, whatever the other parses in between.
TEST_F(ParseDriverTest, TwoRunsKeepTheirOwnStateSideBySide) {
  KeyedWorkFile other_file((dir_ / "other").string());
  other_file.Create();
  other_file.Open(ReadWriteDenyWrite);
  ASSERT_EQ(platform::ErrorCode(), 0);
  lymvex::Run other(other_file);
  StartIdCounters(other);
  other.LenientReading = 1;
  const auto parse_other = [&](const std::string& source) {
    const std::filesystem::path path = dir_ / "other.cla";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << source;
    other.SourceFile.Open(path.string(), platform::ReadWriteDenyNone);
    ASSERT_EQ(ParseSource(other), ParseEnd::Done);
  };

  Parse("First PROCEDURE\nS SCREEN\n ROW(1,1) ENTRY(@S2),USE(A)\n .\n");
  // Only the lenient reading takes the tab-separated header and the keywords in lower case.
  parse_other("Second\tPROCEDURE\nS\tscreen\n row(2,1) entry(@S3),use(B)\n .\n");
  EXPECT_EQ(run().ProcedureName, "First");
  EXPECT_EQ(other.ProcedureName, "Second");
  EXPECT_EQ(run().LenientReading, 0);
  EXPECT_EQ(Described(), Lines({"row 1: aa", "entry 1,1 [a] A | @S2"}));
  EXPECT_EQ(run().AlphaIdCounter, "b");
  EXPECT_EQ(other.AlphaIdCounter, "b");
  other_file.Rewind();
  other_file.Next();
  EXPECT_EQ(other_file.Buffer.ROW, 2);
  EXPECT_EQ(other_file.Buffer.BODY.Clipped(), "aaa");
  other_file.Close();
}

// A failure is kept by the file it belongs to: a source that fails to read and a work file that
// fails to take records each keep their own, whatever the other does after, and what either
// parse tells is its own file's failure even once the error state has moved on.
TEST_F(ParseDriverTest, EachFileKeepsItsOwnFailure) {
  // /proc/self/mem fails with EIO from its first byte.
  run().SourceFile.Open("/proc/self/mem", platform::ReadOnlyDenyNone);
  if (platform::ErrorCode() != 0) GTEST_SKIP() << "/proc/self/mem does not open here";
  ASSERT_EQ(ParseSource(run()), ParseEnd::SourceFailed);
  const platform::FileError read_failure = run().SourceFile.Error();
  EXPECT_EQ(read_failure.File, "/proc/self/mem");
  EXPECT_EQ(read_failure.SystemErrno, EIO);
  EXPECT_FALSE(run().ScreenFieldFile.Error().Failed()) << "the work file did not fail";

  // A work file that cannot take the records of another run's parse.
  KeyedWorkFile other_file((dir_ / "other").string());
  other_file.Create();
  other_file.Open(ReadWriteDenyWrite);
  other_file.Close();
  lymvex::Run other(other_file);
  StartIdCounters(other);
  const std::filesystem::path path = dir_ / "other.cla";
  std::ofstream(path, std::ios::binary) << "Main PROCEDURE\nS SCREEN\n ROW(2,3) STRING('Hi')\n .\n";
  other.SourceFile.Open(path.string(), platform::ReadOnlyDenyNone);
  ASSERT_EQ(ParseSource(other), ParseEnd::WorkFileFailed);
  EXPECT_EQ(ParseFailure(other, ParseEnd::WorkFileFailed).Code, platform::LYMVEX_NOTOPEN);
  EXPECT_EQ(ParseFailure(other, ParseEnd::WorkFileFailed).File, other_file.Name());
  EXPECT_FALSE(other.SourceFile.Error().Failed()) << "the source read to its end";

  // The first run's source failure is as it was; so is the work file's after another failed read
  // and a parse that went well.
  EXPECT_EQ(ParseFailure(run(), ParseEnd::SourceFailed).Code, read_failure.Code);
  EXPECT_EQ(ParseFailure(run(), ParseEnd::SourceFailed).File, "/proc/self/mem");
  run().SourceFile.Open("/proc/self/mem", platform::ReadOnlyDenyNone);
  EXPECT_EQ(ParseSource(run()), ParseEnd::SourceFailed);
  Parse("Main PROCEDURE\nS SCREEN\n ROW(1,1) STRING('A')\n .\n");
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_OK);
  EXPECT_FALSE(run().SourceFile.Error().Failed()) << "a source that opens again starts clear";
  EXPECT_EQ(other_file.Error().Code, platform::LYMVEX_NOTOPEN);
  EXPECT_EQ(other_file.Error().File, other_file.Name());
}

TEST_F(ParseDriverTest, EveryPassOfTheLineLoopTurnsTheSpinner) {
  Parse("\n!c1\n!c2\nA\nB\n");
  // One pass each for the empty line, "!c1" (whose skip reads "!c2" and "A"), "B" and the end.
  EXPECT_EQ(run().Spinner.CallCounter, 4u);
}

}  // namespace
}  // namespace lymvex::testing
