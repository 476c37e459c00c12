// The drawing of windows, their geometry and their fields, and their bounds on absurd input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "windows/window_document.h"
#include "windows/window_reader.h"

namespace lymvex::windows {
namespace {

DocumentedWindow Documented(const std::string& source, bool same_id = false) {
  std::vector<WindowStructure> windows = ReadWindows(source);
  EXPECT_FALSE(windows.empty());
  return DocumentWindow(windows.empty() ? WindowStructure{} : std::move(windows[0]), same_id);
}

std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(LYMVEX_FIXTURES) + "/windows/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The drawing's row that holds Text, or "" when none does.
std::string RowWith(const WindowDrawing& drawing, const std::string& text) {
  for (const std::string& row : drawing.Rows) {
    if (row.find(text) != std::string::npos) return row;
  }
  return "";
}

const WindowField* FieldNamed(const DocumentedWindow& window, const std::string& use) {
  for (const WindowField& field : window.Fields) {
    if (field.Use == use) return &field;
  }
  return nullptr;
}

TEST(WindowGeometry, DialogUnitsBecomeCellsAndEmptyPartsTheirDefaults) {
  const DocumentedWindow doc = Documented(
      "W WINDOW('Geometry'),AT(,,160,80)\n"
      "   PROMPT('&Name:'),AT(8,16)\n"
      "   ENTRY(@s12),AT(40,16)\n"
      "   ENTRY(@n5),AT(40,32,80,10)\n"
      "   BUTTON('&OK'),AT(40,48)\n"
      "   CHECK('Paid'),AT(100,48)\n"
      "   STRING('below')\n"
      " END\n");
  const WindowLayout& layout = doc.Drawn.Layout;
  // 160 by 80 units: 40 columns by 10 rows inside a frame, centred on the 80 by 25 screen.
  EXPECT_EQ(layout.Client.Cols, 40);
  EXPECT_EQ(layout.Client.Rows, 10);
  EXPECT_EQ(layout.Frame.Col, 19);
  EXPECT_EQ(layout.Frame.Row, 6);
  const CellBox prompt = layout.Boxes[0];
  EXPECT_EQ(prompt.Col, layout.Client.Col + 2);
  EXPECT_EQ(prompt.Row, layout.Client.Row + 2);
  EXPECT_EQ(prompt.Cols, 5);                                // its text without the "&"
  EXPECT_EQ(layout.Boxes[1].Cols, 12);                      // its picture
  EXPECT_EQ(layout.Boxes[2].Cols, 20);                      // its own width
  EXPECT_EQ(layout.Boxes[3].Cols, 4);                       // "[OK]"
  EXPECT_EQ(layout.Boxes[4].Cols, 8);                       // "[ ] Paid"
  EXPECT_EQ(layout.Boxes[5].Row, layout.Boxes[4].Row + 1);  // no x or y: below the one before
  EXPECT_EQ(layout.Boxes[5].Col, layout.Boxes[4].Col);
}

TEST(WindowGeometry, AWindowWithItsPlaceAndToolbarControlsOfTheirOwn) {
  const DocumentedWindow doc = Documented(
      "W APPLICATION('Frame'),AT(8,16,200,100)\n"
      "   MENUBAR\n"
      "     MENU('&File')\n"
      "       ITEM('E&xit')\n"
      "     END\n"
      "   END\n"
      "   TOOLBAR,AT(0,0,200,16)\n"
      "     BUTTON('Go'),AT(4,0,24,12)\n"
      "   END\n"
      "   STRING('Client'),AT(4,0)\n"
      " END\n");
  const WindowLayout& layout = doc.Drawn.Layout;
  EXPECT_EQ(layout.Frame.Col, 2);
  EXPECT_EQ(layout.Frame.Row, 2);
  EXPECT_EQ(layout.MenuRow, 3);
  EXPECT_EQ(layout.Toolbar.Row, 4);
  EXPECT_EQ(layout.Toolbar.Rows, 2);
  EXPECT_EQ(layout.Client.Row, 6);
  EXPECT_EQ(layout.Boxes[4].Row, layout.Toolbar.Row);
  EXPECT_EQ(layout.Boxes[5].Row, layout.Client.Row);
  const WindowDrawing& drawing = doc.Drawn.Drawings.at(0);
  EXPECT_NE(RowWith(drawing, " File ").find("\xBA"), std::string::npos);
  EXPECT_NE(RowWith(drawing, "[ Go ]"), "");
  EXPECT_EQ(RowWith(drawing, "Exit"), "");  // a menu's items are inside it
}

TEST(WindowDrawing, ASheetIsDrawnOncePerPageWithOnlyThatPagesControls) {
  const DocumentedWindow doc = Documented(Fixture("form.clw"));
  const std::vector<WindowDrawing>& drawings = doc.Drawn.Drawings;
  ASSERT_EQ(drawings.size(), 3u);
  EXPECT_EQ(drawings[0].Page, "General");
  EXPECT_EQ(drawings[1].Page, "Storage");
  EXPECT_EQ(drawings[2].Page, "Audit");
  EXPECT_NE(RowWith(drawings[0], "\xAFGeneral\xAE Storage  Audit"), "");
  EXPECT_NE(RowWith(drawings[1], " General \xAFStorage\xAE Audit"), "");
  EXPECT_NE(RowWith(drawings[0], "Number:"), "");
  EXPECT_EQ(RowWith(drawings[0], "Bought in"), "");
  EXPECT_NE(RowWith(drawings[1], "( ) Bought in"), "");
  EXPECT_EQ(RowWith(drawings[1], "Number:"), "");
  // The controls outside the sheet are on every page; the HIDE button on none.
  for (const WindowDrawing& drawing : drawings) {
    EXPECT_NE(RowWith(drawing, "[    OK    ]"), "");
    EXPECT_EQ(RowWith(drawing, "Help"), "");
    EXPECT_EQ(drawing.Rows.front().substr(6, 17), "\xC9 Update a part \xCD");
  }
  EXPECT_EQ(drawings[1].Top, drawings[0].Top + doc.Drawn.Layout.Frame.Rows + 1);
}

TEST(WindowDrawing, NestedSheetsShowThePageThatHoldsThem) {
  const DocumentedWindow doc = Documented(
      "W WINDOW('n'),AT(,,200,100)\n"
      "  SHEET,AT(0,0,200,100)\n"
      "    TAB('Outer1')\n"
      "      STRING('first'),AT(4,20)\n"
      "    END\n"
      "    TAB('Outer2')\n"
      "      SHEET,AT(4,20,190,70)\n"
      "        TAB('InnerA')\n"
      "          STRING('alpha'),AT(8,40)\n"
      "        END\n"
      "        TAB('InnerB')\n"
      "          STRING('beta'),AT(8,40)\n"
      "        END\n"
      "      END\n"
      "    END\n"
      "  END\n"
      "END\n");
  const std::vector<WindowDrawing>& drawings = doc.Drawn.Drawings;
  ASSERT_EQ(drawings.size(), 3u);
  EXPECT_NE(RowWith(drawings[0], "first"), "");
  EXPECT_NE(RowWith(drawings[1], "alpha"), "");
  EXPECT_NE(RowWith(drawings[2], "beta"), "");
  EXPECT_EQ(RowWith(drawings[2], "first"), "");
  EXPECT_EQ(drawings[2].Page, "InnerB");
}

TEST(WindowDrawing, ControlsAsTheDialectShowsThem) {
  const DocumentedWindow doc = Documented(
      "W WINDOW('Kinds'),AT(0,0,400,120)\n"
      "  STRING('&&Co'),AT(0,0)\n"
      "  RADIO('R&1'),AT(40,0)\n"
      "  GROUP('Grp'),AT(0,8,60,24)\n"
      "  END\n"
      "  LINE,AT(80,8,40,0)\n"
      "  LINE,AT(130,8,0,24)\n"
      "  IMAGE('pic.bmp'),AT(140,8,48,16)\n"
      "  PROGRESS,AT(200,8,48,8)\n"
      "  LIST,AT(0,40,160,40),FORMAT('40L~First~80L~Second~')\n"
      "  TEXT,AT(200,40,40,16),USE(Memo)\n"
      "  STRING('under'),AT(0,96)\n"
      "  STRING('over'),AT(0,96)\n"
      "END\n");
  const WindowDrawing& drawing = doc.Drawn.Drawings.at(0);
  EXPECT_EQ(drawing.Rows.size(), 17u);
  EXPECT_EQ(drawing.Rows[0].size(), 102u);  // wider than 80 columns, kept whole
  EXPECT_EQ(drawing.Rows[1].substr(1, 16), "&Co       ( ) R1");
  EXPECT_EQ(drawing.Rows[2].substr(1, 6), "\xDA Grp ");
  EXPECT_EQ(drawing.Rows[2].substr(21, 10), std::string(10, '\xC4'));
  EXPECT_EQ(drawing.Rows[3].substr(33, 1), "\xB3");
  EXPECT_EQ(drawing.Rows[2].substr(36, 12), "pic.bmp\xB0\xB0\xB0\xB0\xB0");
  EXPECT_EQ(drawing.Rows[2].substr(51, 9), "PROGRESS\xB1");
  EXPECT_EQ(drawing.Rows[7].substr(2, 15), "First     Secon");
  EXPECT_EQ(drawing.Rows[6].substr(51, 10), std::string(10, 'a'));
  EXPECT_EQ(drawing.Rows[7].substr(51, 10), std::string(10, 'a'));
  EXPECT_EQ(drawing.Rows[13].substr(1, 5), "overr");  // the later control wins
}

TEST(WindowFields, EntryAndDisplayFieldsWithTheirPagesAndAttributes) {
  const DocumentedWindow doc = Documented(Fixture("form.clw"));
  const WindowField* number = FieldNamed(doc, "PAR:Number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Section, FieldSection::Entry);
  EXPECT_EQ(number->IdChar, "9");
  EXPECT_EQ(number->Format, "@n_7");
  EXPECT_EQ(number->Page, "General");
  EXPECT_EQ(number->Attributes, Req);
  EXPECT_EQ(number->Notes, std::vector<std::string>{"ENTRY, tab General, REQ"});

  const WindowField* kind = FieldNamed(doc, "PAR:Kind");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Format, "Option");
  EXPECT_EQ(kind->Values, (std::vector<std::string>{"Bought in", "Made here"}));

  const WindowField* bin = FieldNamed(doc, "PAR:Bin");
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(bin->Section, FieldSection::Display);  // READONLY

  const WindowField* changed = FieldNamed(doc, "PAR:Changed");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->Section, FieldSection::Display);
  EXPECT_EQ(changed->Format, "@d6");

  const WindowField* help = FieldNamed(doc, "'Help'");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Format, "Button");
  EXPECT_EQ(help->Attributes, Hide);

  EXPECT_EQ(FieldNamed(doc, "?PAR:Number:Prompt"), nullptr);  // a prompt is no field
  // The entry fields come first, each section in source order.
  bool display_seen = false;
  for (const WindowField& field : doc.Fields) {
    if (field.Section == FieldSection::Display) display_seen = true;
    EXPECT_FALSE(display_seen && field.Section == FieldSection::Entry);
  }
}

TEST(WindowFields, HiddenControlsThatAreNoFieldAreNamed) {
  const DocumentedWindow doc = Documented(Fixture("frame.clw"));
  EXPECT_EQ(HiddenControls(doc.Window), std::vector<std::string>{"PROGRESS ?Progress"});
  EXPECT_EQ(HiddenControls(Documented(Fixture("form.clw")).Window),
            std::vector<std::string>{});  // its hidden Help button is a field
}

TEST(WindowFields, IdCharactersFollowTheScreensSequences) {
  std::string source = "W WINDOW('ids'),AT(,,100,100)\n";
  for (int i = 0; i < 30; ++i) source += "  ENTRY(@s2),AT(0,0)\n";
  source += "  ENTRY(@n3),AT(0,0)\n  ENTRY(@e9.2),AT(0,0)\n  CHECK('c'),AT(0,0)\nEND\n";
  const DocumentedWindow doc = Documented(source);
  ASSERT_EQ(doc.Fields.size(), 33u);
  EXPECT_EQ(doc.Fields[0].IdChar, "a");
  EXPECT_EQ(doc.Fields[26].IdChar, "A");
  EXPECT_EQ(doc.Fields[30].IdChar, "9");
  EXPECT_EQ(doc.Fields[31].IdChar, "8");
  EXPECT_EQ(doc.Fields[32].IdChar, "");

  const DocumentedWindow same = Documented(source, true);
  EXPECT_EQ(same.Fields[26].IdChar, "");
  EXPECT_EQ(same.Drawn.GridChars[26], 'a');
  EXPECT_EQ(same.Drawn.GridChars[31], '9');
}

TEST(WindowBounds, AbsurdPlacesGiveABoundedDrawing) {
  const DocumentedWindow doc = Documented(
      "W WINDOW('big'),AT(-40,-80,2147483648,2147483648)\n"
      "  ENTRY(@s9999999999),AT(-2147483648,2147483647,-5,-2147483648)\n"
      "  STRING('x'),AT(99999999999999999999,,,)\n"
      "  LIST,AT(0,0,100,100),FORMAT('99999999999L~H~')\n"
      "END\n");
  EXPECT_LE(doc.Drawn.Layout.Frame.Col + doc.Drawn.Layout.Frame.Cols, MaxColumns);
  EXPECT_LE(doc.Drawn.Layout.Frame.Rows, MaxRows);
  ASSERT_EQ(doc.Drawn.Drawings.size(), 1u);
  for (const std::string& row : doc.Drawn.Drawings[0].Rows) {
    EXPECT_LE(static_cast<int64_t>(row.size()), MaxColumns);
  }
}

TEST(WindowBounds, TenThousandControlsAndPagesStayBounded) {
  std::string source = "W WINDOW('many'),AT(,,800,400)\n  SHEET,AT(0,0,800,400)\n";
  for (int i = 0; i < 10000; ++i) {
    source += "    TAB('T" + std::to_string(i) + "')\n      ENTRY(@s5),AT(" +
              std::to_string(i % 700) + "," + std::to_string(i % 380) + ")\n    END\n";
  }
  source += "  END\nEND\n";
  const DocumentedWindow doc = Documented(source);
  EXPECT_EQ(doc.Window.Controls.size(), 20001u);
  EXPECT_EQ(doc.Fields.size(), 10000u);
  EXPECT_LE(doc.Drawn.Drawings.size(), MaxDrawings);
  EXPECT_EQ(doc.Drawn.Drawings.size() + doc.Drawn.PagesNotDrawn, 10000u);
}

TEST(WindowBounds, GroupsNestedAThousandDeepAreDrawn) {
  std::string source = "W WINDOW('deep'),AT(,,200,100)\n";
  for (int i = 0; i < 1000; ++i) source += " GROUP('g'),AT(0,0,200,100)\n";
  source += "  ENTRY(@s5),AT(40,40),USE(Deep)\n";
  for (int i = 0; i < 1000; ++i) source += " END\n";
  source += "END\n";
  const DocumentedWindow doc = Documented(source);
  ASSERT_EQ(doc.Fields.size(), 1u);
  EXPECT_NE(RowWith(doc.Drawn.Drawings.at(0), "aaaaa"), "");
}

TEST(WindowBounds, AnUnclosedWindowIsDrawnWithWhatWasRead) {
  const DocumentedWindow doc = Documented(
      "W WINDOW('open'),AT(,,100,40)\n"
      "  PROMPT('Still here'),AT(4,4)\n"
      "  LIST,AT(4,12,80,20),FORMAT('20L~A~@s5\n");
  EXPECT_FALSE(doc.Window.Closed);
  EXPECT_NE(RowWith(doc.Drawn.Drawings.at(0), "Still here"), "");
}

}  // namespace
}  // namespace lymvex::windows
