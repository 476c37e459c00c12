#include "parser/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parser_state.h"
#include "parser/run.h"
#include "parser_test_support.h"

namespace lymvex::testing {
namespace {

using Lines = std::vector<std::string>;

// "row N: " and the text at column Col.
std::string RowAt(int row, int col, const std::string& text) {
  return "row " + std::to_string(row) + ": " + std::string(col - 1, ' ') + text;
}

std::string Repeated(int count, char ch) {
  return std::string(count, ch);
}

class ControlsTest : public WorkFileTest {};

TEST_F(ControlsTest, WhatEachControlPaintsAndStores) {
  const std::string bar(1, ButtonFill);
  const std::string radio = std::string(RadioMark) + " ";
  const std::string check = std::string(CheckMark) + " ";
  struct Case {
    const char* name;
    std::string body;  // control lines of a SCREEN without AT
    Lines records;
  } cases[] = {
      {"STRING paints its text, no record", " ROW(3,5) STRING('Name:')\n", {RowAt(3, 5, "Name:")}},
      {"keywords must be capitals",
       " ROW(3,5) string('Name:')\n ROW(4,5) ENTRY(@S3),use(X)\n",
       {RowAt(4, 5, "aaa"), "entry 4,5 [a]  | @S3"}},
      {"STRING of a variable or a number shows it as written; of a picture nothing",
       " ROW(1,1) STRING(Cus:Name)\n ROW(2,1) STRING(12)\nLbl ROW(3,1) STRING(@N3),USE(X)\n",
       {RowAt(1, 1, "Cus:Name"), RowAt(2, 1, "12")}},
      {"PROMPT removes the hot-key mark; PROMPTS is a PROMPT",
       " ROW(1,1) PROMPT('&Name:')\n ROW(2,1) PROMPTS('x&&y')\n ROW(3,1) PROMPT(Var)\n",
       {RowAt(1, 1, "Name:"), RowAt(2, 1, "x&y"), RowAt(3, 1, "Var")}},
      {"PAUSE is listed with its text",
       " ROW(20,10) PAUSE('Press &any key')\n",
       {RowAt(20, 10, "Press &any key"), "entry 20,10 [ ] Press &any key | Pause"}},
      {"BUTTON is a solid bar, listed with its text in apostrophes",
       " ROW(10,30) BUTTON(' &OK ')\n ROW(12,30) BUTTON('&Save|Changes')\n",
       {RowAt(10, 30, bar + "OK" + bar), RowAt(12, 30, "Save"), "entry 10,30 [ ] ' OK ' | Button",
        "entry 12,30 [ ] 'Save' | Button"}},
      {"BUTTON of a variable is listed by the variable's name",
       "Lbl ROW(5,2) BUTTON(Btn:Text),USE(?Ok)\n",
       {RowAt(5, 2, "Btn:Text"), "entry 5,2 [ ] Btn:Text | Button"}},
      {"ENTRY with SKIP is a display field, drawn with its Id character",
       " ROW(2,5) ENTRY(@S10),USE(Cus:Name),SKIP\n",
       {RowAt(2, 5, Repeated(10, 'a')), "display 2,5 [a] Cus:Name | @S10"}},
      {"NAME gives the name between apostrophes; the last USE or NAME wins",
       " ROW(2,1) ENTRY(@S2),NAME('Customer')\n ROW(3,1) ENTRY(@N2),USE(A),NAME(B)\n"
       " ROW(4,1) ENTRY(@S1),USE(C),USE(?Field)\n",
       {RowAt(2, 1, "aa"), RowAt(3, 1, "99"), RowAt(4, 1, "b"), "entry 2,1 [a] 'Customer' | @S2",
        "entry 3,1 [9] B | @N2", "entry 4,1 [b] C | @S1"}},
      {"a help literal holding a parenthesis does not hide USE",
       " ROW(2,1) ENTRY(@N5),HLP('see (note'),USE(Amount)\n",
       {RowAt(2, 1, "99999"), "entry 2,1 [9] Amount | @N5"}},
      {"ENTRY needs a picture and is drawn once inside a REPEAT",
       " ROW(1,1) ENTRY(Var),USE(X)\n REPEAT(3)\n ROW(4,1) ENTRY(@S2),USE(Y)\n .\n",
       {RowAt(4, 1, "aa"), "entry 4,1 [a] Y | @S2"}},
      {"OPTION takes the place of its first RADIO",
       " OPTION,USE(Choice)\n ROW(4,8) RADIO('&One')\n ROW(5,8) RADIO(Two)\n .\n",
       {RowAt(4, 8, radio + "One"), RowAt(5, 8, "Two"), "entry 4,8 [ ] Choice | Option"}},
      {"an OPTION with SKIP stays at row 0 and column 0",
       " OPTION,USE(Choice),SKIP\n ROW(4,8) RADIO('One')\n .\n",
       {RowAt(4, 8, radio + "One"), "display 0,0 [ ] Choice | Option"}},
      {"a RADIO without a text argument does not move the OPTION",
       " OPTION,USE(Choice)\n ROW(4,8) RADIO(3)\n ROW(5,8) RADIO('A')\n .\n",
       {RowAt(5, 8, radio + "A"), "entry 5,8 [ ] Choice | Option"}},
      {"an OPTION whose first RADIO lands on a taken place stays at row 0 and column 0",
       " ROW(3,5) CHECK('&Paid'),USE(CUS:PAID)\n OPTION,USE(CUS:TYPE)\n ROW(3,5) RADIO('Retail')\n"
       " .\n",
       {RowAt(3, 5, radio + "Retail"), "entry 0,0 [ ] CUS:TYPE | Option",
        "entry 3,5 [ ] CUS:PAID | CheckBox"}},
      {"an ENTRY before any RADIO replaces the OPTION at row 0",
       " OPTION,USE(Choice)\n ROW(6,2) ENTRY(@S1),USE(Other)\n .\n",
       {RowAt(6, 2, "a"), "entry 0,0 [a] Other | @S1"}},
      {"CHECK paints its mark and is listed without an Id",
       " ROW(7,3) CHECK('&Paid'),USE(Inv:Paid)\n ROW(8,3) CHECK(Flag),USE(F),SKIP\n",
       {RowAt(7, 3, check + "Paid"), RowAt(8, 3, "Flag"), "entry 7,3 [ ] Inv:Paid | CheckBox",
        "display 8,3 [ ] F | CheckBox"}},
      {"LIST is a box without a record; the next COL stays on its row",
       " ROW(2,10) LIST(3,5),USE(L)\n COL(40) STRING('x')\n",
       {RowAt(2, 10, Repeated(5, ListFill)) + Repeated(25, ' ') + "x",
        RowAt(3, 10, Repeated(5, ListFill)), RowAt(4, 10, Repeated(5, ListFill))}},
      {"IMAGE is a box with a record",
       " ROW(2,1) IMAGE(2,3),USE(Logo)\n",
       {RowAt(2, 1, Repeated(3, ImageFill)), RowAt(3, 1, Repeated(3, ImageFill)),
        "entry 2,1 [ ] Logo | Image"}},
      {"TEXT is drawn with its Id character and listed as Text",
       " ROW(1,1) ENTRY(@S2),USE(A)\n ROW(3,2) TEXT(2,4),USE(Notes)\n ROW(9,1) LIST(1,2)\n"
       " ROW(10,1) TEXT(1,2),USE(More)\n",
       {RowAt(1, 1, "aa"), RowAt(3, 2, "bbbb"), RowAt(4, 2, "bbbb"),
        RowAt(9, 1, Repeated(2, ListFill)), RowAt(10, 1, "cc"), "entry 1,1 [a] A | @S2",
        "entry 3,2 [b] Notes | Text", "entry 10,1 [c] More | Text"}},
      {"boxes need a height, a width and the closing parenthesis",
       " ROW(1,1) LIST(x,2)\n ROW(2,1) IMAGE(2)\n ROW(3,1) TEXT(2,3\n ROW(4,1) LIST(2,3),\n",
       {RowAt(4, 1, Repeated(3, ListFill)), RowAt(5, 1, Repeated(3, ListFill))}},
      {"a control after a comma or without a keyword does nothing",
       " ROW(1,1) STRING,AT(1,1)\n ROW(2,1) 'text'\n ROW(3,1) WINDOW('x')\n",
       {}},
  };
  for (const auto& c : cases) {
    NewRun();
    run().ScreenFieldFile.Empty();
    Parse("Main PROCEDURE\nScr SCREEN PRE(S)\n" + c.body + " .\n");
    EXPECT_EQ(Described(), c.records) << c.name;
    EXPECT_FALSE(run().ScreenFieldFile.RecallFailure()) << c.name << ": the work file failed";
  }
}

// The kind of control and its painted copies are the control's own, whatever its format says.
TEST_F(ControlsTest, EveryFieldRecordCarriesItsControlsKindAndCopies) {
  struct Case {
    const char* name;
    bool lenient;
    std::string body;  // one field, at row 2, column 3
    ControlKind kind;
    PaintedCopies copies;
  } cases[] = {
      {"entry", false, " ROW(2,3) ENTRY(@S4),USE(A)\n", ControlKind::Entry, {}},
      {"a lenient STRING(n) is an entry", true, "F ROW(2,3) STRING(5)\n", ControlKind::Entry, {}},
      {"button", false, " ROW(2,3) BUTTON('Ok')\n", ControlKind::Button, {}},
      {"check", false, " ROW(2,3) CHECK('Paid'),USE(P)\n", ControlKind::Check, {}},
      {"option at its first radio",
       false,
       " OPTION,USE(T)\n ROW(2,3) RADIO('A')\n .\n",
       ControlKind::Option,
       {}},
      {"pause", false, " ROW(2,3) PAUSE('Wait')\n", ControlKind::Pause, {}},
      {"text", false, " ROW(2,3) TEXT(2,4),USE(N)\n", ControlKind::Text, {}},
      {"image", false, " ROW(2,3) IMAGE(2,4)\n", ControlKind::Image, {}},
      {"REPEAT(n) paints a button on n rows",
       false,
       " REPEAT(4)\n ROW(2,3) BUTTON('Ok')\n .\n",
       ControlKind::Button,
       {4, 1, 1, 1}},
      {"REPEAT(n) paints an entry once",
       false,
       " REPEAT(4)\n ROW(2,3) ENTRY(@S4),USE(A)\n .\n",
       ControlKind::Entry,
       {}},
      {"a lenient REPEAT paints an entry in every copy, its width apart",
       true,
       " ROW(2,3) REPEAT(16,10)\n ROW(2,3) ENTRY(@S4),USE(A)\n .\n",
       ControlKind::Entry,
       {16, 10, 1, 4}},
      {"EVERY sets the steps",
       true,
       " ROW(2,3) REPEAT(3,2),EVERY(2,9)\n ROW(2,3) CHECK('x'),USE(C)\n .\n",
       ControlKind::Check,
       {3, 2, 2, 9}},
  };
  for (const auto& c : cases) {
    NewRun();
    run().LenientReading = c.lenient ? 1 : 0;
    run().ScreenFieldFile.Empty();
    Parse("Main PROCEDURE\nScr SCREEN PRE(S)\n" + c.body + " .\n");
    // The one field record, after the row images.
    const ScreenFieldRecord& record = run().ScreenFieldFile.Buffer;
    run().ScreenFieldFile.Rewind();
    do {
      run().ScreenFieldFile.Next();
      ASSERT_EQ(platform::ErrorCode(), platform::LYMVEX_OK) << c.name << ": no field record";
    } while (record.TYPE == RowImage);
    EXPECT_EQ(record.ROW, 2) << c.name;
    EXPECT_EQ(record.COL, 3) << c.name;
    EXPECT_EQ(record.KIND, c.kind) << c.name;
    EXPECT_EQ(record.COPIES, c.copies) << c.name;
  }
  run().LenientReading = 0;
}

TEST_F(ControlsTest, ScreenOffsetsMoveThePaintingNotTheRecords) {
  Parse(
      "Main PROCEDURE\nScr SCREEN AT(5,20)\n ROW(2,3) ENTRY(@S2),USE(A)\n"
      " ROW(3,3) STRING('t')\n .\n");
  EXPECT_EQ(Described(), Lines({RowAt(6, 22, "aa"), RowAt(7, 22, "t"), "entry 2,3 [a] A | @S2"}));
}

TEST_F(ControlsTest, ColumnsKeepTheirLow8BitsAndRowsTheir16BitRange) {
  Parse(
      "Main PROCEDURE\nScr SCREEN\n ROW(2,300) ENTRY(@S2),USE(A)\n ROW(70000,1) CHECK('c')\n .\n");
  EXPECT_EQ(Described(), Lines({"row 2: ", RowAt(32767, 1, std::string(CheckMark) + " c"),
                                "entry 2,44 [a] A | @S2", "entry 32767,1 [ ]  | CheckBox"}))
      << "column 300 is off the screen, but its row has a record";
}

}  // namespace
}  // namespace lymvex::testing
