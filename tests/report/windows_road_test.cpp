// A documented window as the typed screen the formats take: rows numbered on the screen's way,
// one drawing a page below the last, and every field placed on the first drawing that shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "report/windows_road.h"
#include "windows/window_reader.h"

namespace lymvex {
namespace {

TypedScreen ScreenOf(const std::string& source) {
  std::vector<windows::WindowStructure> read = windows::ReadWindows(source);
  EXPECT_EQ(read.size(), 1u);
  return WindowScreen(std::make_shared<const windows::DocumentedWindow>(
      windows::DocumentWindow(std::move(read.at(0)), false)));
}

TEST(WindowScreen, PagesFollowOneAnotherAndFieldsStandOnTheirPage) {
  const TypedScreen screen = ScreenOf(
      "P PROCEDURE(LONG\x1b)\n"
      "W WINDOW('T\x07'),AT(0,0,80,40)\n"
      "  SHEET,AT(0,0,80,40)\n"
      "    TAB('One')\n"
      "      ENTRY(@s4),AT(8,16),USE(A)\n"
      "    END\n"
      "    TAB('Two')\n"
      "      ENTRY(@n3),AT(8,24),USE(B),REQ\n"
      "    END\n"
      "  END\n"
      "END\n");
  EXPECT_EQ(screen.Header.Structure, ScreenStructure::Window);
  EXPECT_EQ(screen.Header.Procedure, "P(LONG^)");  // control characters as the report shows them
  EXPECT_EQ(screen.Header.Title, "T^");
  ASSERT_TRUE(screen.Header.At.has_value());
  EXPECT_EQ(screen.Header.At->Width.value(), 80);
  // A frame of 7 rows from row 1, the second page's from row 9.
  ASSERT_EQ(screen.Rows.size(), 14u);
  EXPECT_EQ(screen.Rows.front().Row, 1);
  EXPECT_EQ(screen.Rows[7].Row, 9);
  ASSERT_EQ(screen.Fields.size(), 2u);
  EXPECT_EQ(screen.Fields[0].Use, "A");
  EXPECT_EQ(screen.Fields[0].Row, 4);
  EXPECT_EQ(screen.Fields[0].Page, "One");
  EXPECT_EQ(screen.Fields[1].Row, 9 + 4);
  EXPECT_EQ(screen.Fields[1].Column, 4);
  EXPECT_EQ(screen.Fields[1].Kind, ControlKind::Entry);
  EXPECT_EQ(screen.Fields[1].Attributes, std::vector<std::string>{"REQ"});
  EXPECT_EQ(screen.Fields[1].Width, 3);
  EXPECT_EQ(screen.Fields[1].Notes, std::vector<std::string>{"ENTRY, tab Two, REQ"});
}

TEST(WindowScreen, PagesBeyondTheDrawingsAreCounted) {
  std::string source = "W WINDOW('tabs'),AT(0,0,80,40)\n  SHEET,AT(0,0,80,40)\n";
  for (int i = 0; i < 100; ++i) source += "    TAB('p')\n    END\n";
  source += "  END\nEND\n";
  const TypedScreen screen = ScreenOf(source);
  EXPECT_EQ(screen.Rows.back().Text, "    (36 more TAB pages are not drawn)");
}

}  // namespace
}  // namespace lymvex
