// The reading of Windows-dialect sources: statements, declarations, FORMAT strings and the
// structures with their controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/list_format.h"
#include "windows/window_reader.h"
#include "windows/window_statements.h"
#include "windows/window_syntax.h"

namespace lymvex::windows {
namespace {

std::vector<WindowStatement> StatementsOf(const std::vector<std::string>& lines) {
  std::vector<WindowStatement> statements;
  StatementReader reader([&](const WindowStatement& s) { statements.push_back(s); });
  for (const std::string& line : lines) reader.Feed(line);
  reader.Finish();
  return statements;
}

TEST(WindowStatements, JoinContinuedLinesAndSplitAtSemicolons) {
  const std::vector<WindowStatement> statements = StatementsOf({
      "Win  WINDOW('A' & |  ! a comment after the bar",
      "       'B'),AT(,,100,50)",
      "  PROMPT('x;y!z'),AT(1,2) ; ENTRY(@s5),USE(V) ! ends here",
      "\tbutton('|'),at(0,0)",
      "  .",
      "  END.",
  });
  ASSERT_EQ(statements.size(), 6u);
  EXPECT_EQ(statements[0].Label, "Win");
  EXPECT_EQ(statements[0].Body, "WINDOW('A' & 'B'),AT(,,100,50)");
  EXPECT_EQ(statements[0].Line, 1);
  EXPECT_EQ(statements[1].Body, "PROMPT('x;y!z'),AT(1,2)");
  EXPECT_EQ(statements[1].Label, "");
  EXPECT_EQ(statements[2].Body, "ENTRY(@s5),USE(V)");
  EXPECT_EQ(statements[3].Body, "button('|'),at(0,0)");
  EXPECT_EQ(statements[4].Closes, 1);
  EXPECT_EQ(statements[4].Body, "");
  EXPECT_EQ(statements[5].Body, "END");
  EXPECT_EQ(statements[5].Closes, 1);
}

TEST(WindowStatements, AContinuationAtTheEndOfTheSourceIsHandedOver) {
  const std::vector<WindowStatement> statements = StatementsOf({"  STRING('x'), |"});
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].Body, "STRING('x'),");
}

TEST(WindowStatements, EndlessContinuationsStayBounded) {
  std::vector<WindowStatement> statements;
  StatementReader reader([&](const WindowStatement& s) { statements.push_back(s); });
  const std::string piece(1000, 'x');
  for (int i = 0; i < 2000; ++i) reader.Feed(piece + " |");
  reader.Finish();
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_LE(statements[0].Body.size(), StatementLimit);
}

TEST(WindowSyntax, SplitsADeclarationIntoItsParts) {
  const std::vector<Call> calls = SplitDeclaration(
      "entry(@P(###) ###-####P),at(1,,3),FONT('A,(B',8,,),use(?X:Y),req,MSG('it''s')");
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].Name, "ENTRY");
  ASSERT_EQ(calls[0].Args.size(), 1u);
  EXPECT_EQ(calls[0].Args[0], "@P(###) ###-####P");
  EXPECT_EQ(calls[1].Name, "AT");
  ASSERT_EQ(calls[1].Args.size(), 3u);
  EXPECT_EQ(calls[1].Args[1], "");
  EXPECT_EQ(calls[2].Args[0], "'A,(B'");
  EXPECT_EQ(calls[3].Args[0], "?X:Y");
  EXPECT_EQ(calls[4].Name, "REQ");
  EXPECT_FALSE(calls[4].HasArgs);
  EXPECT_EQ(LiteralValue(calls[5].Args[0]).value(), "it's");
}

TEST(WindowSyntax, AnArgumentListThatNeverClosesEndsWithTheDeclaration) {
  const std::vector<Call> calls = SplitDeclaration("LIST,FORMAT('20L~A~@s5@");
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_EQ(calls[1].Args.size(), 1u);
  EXPECT_EQ(LiteralValue(calls[1].Args[0]).value(), "20L~A~@s5@");
}

TEST(WindowSyntax, LiteralsAreJoinedAndDecoded) {
  struct Case {
    const char* Arg;
    const char* Text;
  };
  const Case cases[] = {
      {"'Name ' & 'here'", "Name here"},
      {"'a<<b'", "a<b"},
      {"'<65,66>C'", "ABC"},
      {"'x{3}y'", "xxxy"},
      {"'{{'", "{"},
      {"'open", "open"},
      {"'A' & CLIP(Name) & 'B'", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(LiteralValue(c.Arg).value(), c.Text) << c.Arg;
  EXPECT_FALSE(LiteralValue("Name").has_value());
}

TEST(WindowSyntax, NumbersAsWritten) {
  EXPECT_EQ(NumberValue(" 12 ").value(), 12);
  EXPECT_EQ(NumberValue("-8").value(), -8);
  EXPECT_EQ(NumberValue("9.75").value(), 9);
  EXPECT_EQ(NumberValue("2147483648").value(), 1'000'000'000);
  EXPECT_EQ(NumberValue("99999999999999999999999").value(), 1'000'000'000);
  EXPECT_FALSE(NumberValue("").has_value());
  EXPECT_FALSE(NumberValue("Width").has_value());
  EXPECT_FALSE(NumberValue("4+2").has_value());
}

TEST(ListFormat, ColumnsWithHeadingsAndPictures) {
  const std::vector<FormatColumn> columns =
      FormatColumns("40R(2)|M~Order~C(0)@n8@[60L(2)|M~Date~@d6@48L*~Who~L(1)@s20@]|M~Group~");
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].Width, 40);
  EXPECT_EQ(columns[0].Heading, "Order");
  EXPECT_EQ(columns[0].Picture, "@n8");
  EXPECT_EQ(columns[1].Heading, "Date");
  EXPECT_EQ(columns[1].Picture, "@d6");
  EXPECT_EQ(columns[2].Heading, "Who");
  EXPECT_EQ(columns[2].Picture, "@s20");
}

TEST(ListFormat, AStringCutShortGivesWhatStands) {
  const std::vector<FormatColumn> columns = FormatColumns("30L~Name");
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].Heading, "Name");
  EXPECT_TRUE(FormatColumns("").empty());
  EXPECT_EQ(FormatColumns("20L@s5").at(0).Picture, "@s5");
}

TEST(WindowReader, ReadsAWindowWithItsProcedureAndControls) {
  const std::vector<WindowStructure> windows = ReadWindows(
      "             MAP\n"
      "Other         PROCEDURE(LONG)\n"
      "             END\n"
      "Edit          FUNCTION(LONG Id),LONG\n"
      "Win           WINDOW('Edit &it'),AT(10,20,200,100),FONT('Arial',9)\n"
      "                SHEET,AT(2,2,196,80),USE(?Sheet)\n"
      "                  TAB('One')\n"
      "                    ENTRY(@s10),AT(10,20,40,10),USE(A:B),REQ,HIDE\n"
      "                  END\n"
      "                END\n"
      "                button('&Ok'),at(,,40,14),use(?Ok),disable,skip,readonly\n"
      "              END\n"
      "  CODE\n");
  ASSERT_EQ(windows.size(), 1u);
  const WindowStructure& win = windows[0];
  EXPECT_EQ(win.Procedure, "Edit(LONG Id)");
  EXPECT_EQ(win.Label, "Win");
  EXPECT_EQ(win.Title, "Edit &it");
  EXPECT_EQ(win.FontName, "Arial");
  EXPECT_EQ(win.FontSize, 9);
  EXPECT_EQ(win.At.X.value(), 10);
  EXPECT_TRUE(win.Closed);
  ASSERT_EQ(win.Controls.size(), 4u);
  EXPECT_EQ(win.Controls[0].Kind, ControlKind::Sheet);
  EXPECT_EQ(win.Controls[1].Kind, ControlKind::Tab);
  EXPECT_EQ(win.Controls[1].Parent, 0);
  EXPECT_EQ(win.Controls[2].Parent, 1);
  EXPECT_EQ(win.Controls[2].Picture, "@s10");
  EXPECT_EQ(win.Controls[2].Use, "A:B");
  EXPECT_EQ(win.Controls[2].Attributes, Req | Hide);
  EXPECT_EQ(win.Controls[3].Kind, ControlKind::Button);
  EXPECT_EQ(win.Controls[3].Parent, -1);
  EXPECT_EQ(win.Controls[3].Attributes, Disable | Skip | ReadOnly);
  EXPECT_FALSE(win.Controls[3].At.X.has_value());
  EXPECT_EQ(win.Controls[3].At.Width.value(), 40);
}

TEST(WindowReader, AWindowLeftOpenEndsAtItsCodeOrTheSourcesEnd) {
  const std::vector<WindowStructure> at_code = ReadWindows(
      "P PROCEDURE\n"
      "W WINDOW('a')\n"
      "    STRING('x'),AT(1,1)\n"
      "  CODE\n"
      "  IF X THEN Y.\n"
      "Q PROCEDURE\n"
      "V APPLICATION('b')\n"
      "    STRING('y'),AT(1,1)\n");
  ASSERT_EQ(at_code.size(), 2u);
  EXPECT_FALSE(at_code[0].Closed);
  EXPECT_EQ(at_code[0].Controls.size(), 1u);
  EXPECT_EQ(at_code[1].Kind, WindowKind::Application);
  EXPECT_EQ(at_code[1].Procedure, "Q");
  EXPECT_FALSE(at_code[1].Closed);
  EXPECT_EQ(at_code[1].Controls.size(), 1u);
}

TEST(WindowReader, ProcedureHeadersReadTheSameOnEveryRoad) {
  // Plain header lines are read without being taken apart; the rest as any statement.
  const char* headers[][2] = {
      {"A PROCEDURE(LONG Id, *STRING Name)", "A(LONG Id, *STRING Name)"},
      {"B procedure", "B"},
      {"C FUNCTION(A,),LONG", "C(A, )"},
      {"D PROCEDURE()", "D()"},
      {"E PROCEDURE(STRING S='x;y')", "E(STRING S='x;y')"},
      {"F PROCEDURE(LONG X) ! a comment", "F(LONG X)"},
      {"G PROCEDURE(LONG X, |\n    LONG Y)", "G(LONG X, LONG Y)"},
      {"H\tPROCEDURE(LONG X)", "H(LONG X)"},
      {"J PROCEDURE(STRING S(2))", "J(STRING S(2))"},
      {"K PROCEDURE(LONG X) (Y)", "K(LONG X)"},
      {"M PROCEDURE(LONG X", "M(LONG X)"},
      {"N PROCEDURE x", "N"},
  };
  for (const auto& [header, title] : headers) {
    const std::vector<WindowStructure> windows =
        ReadWindows(std::string(header) + "\nW WINDOW('w')\n END\n");
    ASSERT_EQ(windows.size(), 1u) << header;
    EXPECT_EQ(windows[0].Procedure, title) << header;
  }
}

TEST(WindowReader, TheLastHeaderNamesTheWindowWhicheverWayItWasRead) {
  const std::vector<WindowStructure> windows = ReadWindows(
      "A PROCEDURE(LONG X,LONG Y)\n"
      "B PROCEDURE ! taken apart as a statement\n"
      "W WINDOW('b')\n END\n"
      "C PROCEDURE ! taken apart as a statement\n"
      "D PROCEDURE(LONG X,LONG Y)\n"
      "V WINDOW('d')\n END\n"
      "U WINDOW('d again')\n END\n");
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].Procedure, "B");
  EXPECT_EQ(windows[1].Procedure, "D(LONG X, LONG Y)");
  EXPECT_EQ(windows[2].Procedure, "D(LONG X, LONG Y)");
}

TEST(WindowReader, TheLookAtFirstWordsKeepsEveryLineThatMayMatter) {
  // Each line as the sieve reads it, and also by what a look before it found: the first word of
  // a line that starts with a blank, the end of a label that a blank follows.
  const auto may_matter = [](std::string_view line) {
    const bool kept = FirstWordMayMatter(OutsideSieve, line);
    const size_t word = line.find_first_not_of(" \t");
    if ((line.empty() || line[0] == ' ' || line[0] == '\t') && word != std::string_view::npos) {
      EXPECT_EQ(FirstWordMayMatter(OutsideSieve, line, {.FirstWord = word}), kept) << line;
    }
    const size_t label_end = line.find_first_of(" \t");
    if (word == 0 && label_end != std::string_view::npos &&
        line.substr(0, label_end).find_first_of("?.") == std::string_view::npos) {
      EXPECT_EQ(FirstWordMayMatter(OutsideSieve, line, {.LabelEnd = label_end}), kept) << line;
    }
    return kept;
  };
  for (const char* line : {"W WINDOW('x')", "  window('x')", "?App APPLICATION('a')", "  MAP",
                           "\tomit('**')", "P\tPROCEDURE", "F function(LONG)", "S2 Screen",
                           "C CLASS", "I INTERFACE", "Lbl    wInDoW", "A.B:C WINDOW"}) {
    EXPECT_TRUE(may_matter(line)) << line;
  }
  for (const char* line : {"Saved STRING(30)", "  SET(X)", "Count LONG", "  ! a comment",
                           "  IF A THEN B.", "Scr2 SHORT", "  W", "", "   ", "Pay PSTRING(4)",
                           "  CODE", "  ASSERT(A)", "Map MEMO(100)"}) {
    EXPECT_FALSE(may_matter(line)) << line;
  }
}

TEST(WindowReader, TellsWhereTheScreensStand) {
  WindowReader reader([](WindowStructure&&) { return true; });
  for (const char* line : {"P PROCEDURE", "Scr SCREEN WINDOW(5,5)", "  ROW(1,1) STRING('x')", " .",
                           "W WINDOW('a')", " END", "Two screen('lower case')", " ."}) {
    reader.Feed(line);
  }
  reader.Finish();
  EXPECT_EQ(reader.ScreenLines(), (std::vector<int64_t>{2, 7}));
}

TEST(WindowReader, PassesOverOmitBlocksButNotConditionalOnes) {
  const std::vector<WindowStructure> windows = ReadWindows(
      "  OMIT('**end**')\n"
      "Old WINDOW('old')\n"
      " END\n"
      "  **end** the old one\n"
      "  omit('***',_WIDTH32_)\n"
      "New WINDOW('new')\n"
      " END\n"
      "  ***\n");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].Title, "new");
}

TEST(WindowReader, StopsWhenAsked) {
  int seen = 0;
  WindowReader reader([&](WindowStructure&&) { return ++seen < 1; });
  for (const char* line : {"A WINDOW('a')", " END", "B WINDOW('b')", " END"}) reader.Feed(line);
  reader.Finish();
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(reader.Stopped());
}

TEST(WindowReader, StructuresNestedAThousandDeep) {
  std::string source = "W WINDOW('deep'),AT(,,100,60)\n";
  for (int i = 0; i < 1000; ++i) source += " GROUP('g'),AT(0,0,100,60)\n";
  source += "  STRING('inside'),AT(4,4)\n";
  for (int i = 0; i < 1000; ++i) source += " END\n";
  source += " END\n";
  const std::vector<WindowStructure> windows = ReadWindows(source);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(windows[0].Closed);
  ASSERT_EQ(windows[0].Controls.size(), 1001u);
  EXPECT_EQ(windows[0].Controls.back().Parent, 999);
}

}  // namespace
}  // namespace lymvex::windows
