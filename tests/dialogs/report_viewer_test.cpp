#include "dialogs/report_viewer.h"

#include "dialogs/road_test_support.h"
#include "dialogs/viewer_loader.h"
#include "dialogs/viewer_navigation.h"
#include "platform/terminal/display.h"

namespace lymvex {
namespace {

using namespace platform;

class ViewerTest : public RoadTest {
 protected:
  // Lines "line 1" to "line N", CR LF ended.
  std::string Lines(int count, const std::string& stem = "line ") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += stem + std::to_string(i) + "\r\n";
    return text;
  }
  void View(const std::string& name) {
    run().ChosenName = name;
    ViewReportFile(run().ChosenName);
  }
};

TEST_F(ViewerTest, BlankNameShowsNothingAndAMissingFileIsReported) {
  run().ChosenName.Clear();
  ViewReportFile(run().ChosenName);  // no script: any wait would throw
  EXPECT_EQ(ScreenRowText(1), std::string(80, ' '));
  ScriptKeys({KeyEnter});  // Ok on the stop message
  View("missing.txt");
  ASSERT_EQ(StopMessagesShown().size(), 1u);
  EXPECT_NE(StopMessagesShown()[0].find("Cause: Cannot Locate Selected File"), std::string::npos);
  EXPECT_NE(StopMessagesShown()[0].find("Error: 2 - File Not Found"), std::string::npos);
}

TEST_F(ViewerTest, ShowsTheLinesAndTheFileNameThenExits) {
  Write("report.txt", Lines(30));
  ScriptPauses(30);
  std::string screen = ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(DumpText(screen, 1, 1, 7), "line 1 ");
  EXPECT_EQ(DumpText(screen, 22, 1, 7), "line 22");
  EXPECT_EQ(DumpText(screen, 23, 1, 19), "Viewing: report.txt");
  EXPECT_NE(DumpText(screen, 24, 1, 80).find("25/50 Mode"), std::string::npos);
  EXPECT_NE(DumpText(screen, 24, 1, 80).find("Exit"), std::string::npos);

  UseHeadless();
  ScriptPauses(30);
  ScriptKeys({KeyEnd, AltKey('X')});
  RunToEnd([&] { View("report.txt"); });
  EXPECT_EQ(ScreenRowText(1), std::string(80, ' '));  // both windows closed
}

TEST_F(ViewerTest, LargeFileMessageAboveExactly153600Bytes) {
  const std::string line = std::string(98, 'x') + "\r\n";  // 100 bytes a line
  for (size_t size : {153600u, 153601u}) {
    SCOPED_TRACE(size);
    std::string text;
    while (text.size() + line.size() <= size) text += line;
    text += std::string(size - text.size(), 'y');
    Write("big.txt", text);
    UseHeadless();
    if (size > 153600) ScriptKeys({KeyEnter});  // closes the message
    ScreenWhenWaiting([&] { View("big.txt"); });
    EXPECT_EQ(TonesSounded().size(), size > 153600 ? 1u : 0u);
  }
}

TEST_F(ViewerTest, LineOf250CharactersIsShownAndOf251RejectsTheFile) {
  Write("ok.txt", "short\r\n" + std::string(250, 'a') + "\r\n");
  ScriptPauses(2);
  std::string screen = ScreenWhenWaiting([&] { View("ok.txt"); });
  EXPECT_EQ(DumpText(screen, 2, 1, 80), std::string(80, 'a'));

  Write("binary.txt", "short\r\n" + std::string(251, 'a') + "\r\nmore\r\n");
  UseHeadless();
  ScriptPauses(1);
  screen = ScreenWhenWaiting([&] { View("binary.txt"); });
  EXPECT_NE(screen.find("The line length is greater than 250."), std::string::npos);
  EXPECT_NE(screen.find("The selected file is not an ASCII file."), std::string::npos);
  EXPECT_NE(screen.find("No view on this file is available."), std::string::npos);
  UseHeadless();
  ScriptPauses(1);
  ScriptKeys({KeyEnter});  // Ok on the message: the viewer closes
  RunToEnd([&] { View("binary.txt"); });
}

TEST_F(ViewerTest, EscWhileLoadingKeepsWhatWasLoaded) {
  Write("long.txt", Lines(500));
  ScriptPauses(3);
  ScriptKeys({KeyEsc});
  ScriptPauses(1);  // ends the poll that read Esc
  std::string screen = ScreenWhenWaiting([&] { View("long.txt"); });
  EXPECT_EQ(DumpText(screen, 4, 1, 6), "line 4");
  EXPECT_EQ(DumpText(screen, 5, 1, 6), "      ");
  EXPECT_EQ(DumpText(screen, 23, 1, 17), "Viewing: long.txt");
}

TEST_F(ViewerTest, TheLoadingBarShowsWhileTheFileLoads) {
  // The second line starts at byte 100: the bar's first step, drawn at once.
  Write("bar.txt", std::string(97, 'x') + "\r\n" + Lines(5));
  std::string status;
  ScriptPauses(1);
  ScriptInspect([&] { status = ScreenRowText(23); });  // at the second line's key poll
  ScreenWhenWaiting([&] { View("bar.txt"); });
  EXPECT_EQ(status, " Reading File: \x07" + std::string(64, ' '));
}

TEST_F(ViewerTest, KeysWhileLoadingScrollTheListOnceAScreenfulIsDrawn) {
  Write("long.txt", Lines(200));
  ScriptPauses(40);
  ScriptKeys({KeyPgDn});
  std::string screen = ScreenWhenWaiting([&] { View("long.txt"); });
  EXPECT_NE(DumpText(screen, 1, 1, 7), "line 1 ");
}

TEST_F(ViewerTest, OutOfMemoryShowsTheLinesLoadedSoFar) {
  Write("long.txt", Lines(10));
  ViewerLineLimit = 3;
  ScriptPauses(3);
  std::string screen = ScreenWhenWaiting([&] { View("long.txt"); });
  EXPECT_NE(screen.find("Error: 8 Insufficient Memory"), std::string::npos) << screen;
  // 46 characters: the message line keeps 45.
  EXPECT_NE(screen.find("This file is too large to be read into memory "), std::string::npos);
  EXPECT_NE(screen.find("The entire file will not be displayed."), std::string::npos);
  UseHeadless();
  ScriptPauses(3);
  ScriptKeys({KeyEnter});
  screen = ScreenWhenWaiting([&] { View("long.txt"); });
  EXPECT_EQ(DumpText(screen, 3, 1, 6), "line 3");
  EXPECT_EQ(DumpText(screen, 4, 1, 6), "      ");
}

TEST_F(ViewerTest, PrintWithoutAPrinterOffersTheGroupAndChoosingLpt1PrintsAtOnce) {
  Write("printer.out", "");
  setenv("LYMVEX_LPT1", Path("printer.out").c_str(), 1);
  std::string wide = std::string(79, 'w') + "XYZ";
  Write("report.txt", "first\r\n" + wide + "\r\n\r\nlast   \r\n");
  ScriptPauses(4);
  ScriptKeys({AltKey('P')});
  std::string screen = ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(DumpText(screen, 23, 7, 9), "Print to:");
  EXPECT_NE(DumpText(screen, 23, 17, 60).find("LPT1"), std::string::npos);
  EXPECT_NE(DumpText(screen, 23, 67, 10).find("COM2"), std::string::npos);

  UseHeadless();
  ScriptPauses(4);
  ScriptKeys({AltKey('P'), KeyDown, KeyEnter});
  ScriptPauses(4);  // one poll a printed line
  screen = ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(Read("printer.out"), "first\r\n" + std::string(79, 'w') + "X\r\n\r\nlast\r\n");
  EXPECT_EQ(DumpText(screen, 23, 1, 19), "Viewing: report.txt");
}

TEST_F(ViewerTest, EscWhilePrintingStopsAfterTheLinePrinted) {
  Write("printer.out", "");
  setenv("LYMVEX_LPT1", Path("printer.out").c_str(), 1);
  Write("report.txt", Lines(20));
  ScriptPauses(20);
  ScriptKeys({AltKey('P'), KeyDown, KeyEnter});
  ScriptPauses(2);
  ScriptKeys({KeyEsc});
  ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(Read("printer.out"), "line 1\r\nline 2\r\nline 3\r\n");
}

TEST_F(ViewerTest, APrinterThatIsNotReadyIsReportedAndNothingPrinted) {
  for (int choice : {2, 5}) {  // LPT2 (its device missing) and COM1 (never ready)
    SCOPED_TRACE(choice);
    UseHeadless();
    Write("report.txt", Lines(3));
    ScriptPauses(3);
    ScriptKeys({AltKey('P')});
    for (int i = 0; i < choice; ++i) ScriptKeys({KeyDown});
    ScriptKeys({KeyEnter});
    std::string screen = ScreenWhenWaiting([&] { View("report.txt"); });
    std::string expected = choice == 2 ? "LPT2 is not ready." : "COM1 is not ready.";
    EXPECT_NE(screen.find(expected), std::string::npos) << screen;
    EXPECT_NE(screen.find("Be sure the Printer is online and attached to"), std::string::npos);
    EXPECT_NE(screen.find("the specified device and try again."), std::string::npos);
  }
}

TEST_F(ViewerTest, ModeSwitchesTo50LinesAndLeavingRestores25) {
  Write("report.txt", Lines(3));
  ScriptPauses(3);
  ScriptKeys({AltKey('M')});
  ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(ScreenRows(), 50);

  UseHeadless();
  ScriptPauses(3);
  ScriptKeys({AltKey('M'), AltKey('M'), AltKey('M'), AltKey('X')});
  RunToEnd([&] { View("report.txt"); });
  EXPECT_EQ(ScreenRows(), 25);
}

TEST_F(ViewerTest, In50LineModeTheViewerFillsTheDisplayAndMessagesCentreOverIt) {
  Write("report.txt", Lines(100));
  ScriptPauses(100);
  ScriptKeys({KeyDown, KeyDown, AltKey('M')});
  std::string screen = ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(DumpText(screen, 1, 1, 6), "line 1");  // the same line at the top
  EXPECT_EQ(DumpText(screen, 47, 1, 8), "line 47 ");
  EXPECT_EQ(DumpText(screen, 48, 1, 18), "Viewing: report.tx");
  EXPECT_NE(DumpText(screen, 49, 1, 80).find("25/50 Mode"), std::string::npos);
  EXPECT_NE(DumpText(screen, 49, 1, 80).find("Exit"), std::string::npos);

  // COM1 is never ready: its message box is centred on the 50 rows.
  UseHeadless();
  ScriptPauses(100);
  ScriptKeys({AltKey('M'), AltKey('P')});
  for (int i = 0; i < 5; ++i) ScriptKeys({KeyDown});
  ScriptKeys({KeyEnter});
  screen = ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_NE(DumpText(screen, 24, 15, 53).find("COM1 is not ready."), std::string::npos) << screen;
  EXPECT_EQ(DumpText(screen, 22, 15, 1), "\xDB");  // the box's top-left corner

  // A terminal made too small for 50 lines takes the viewer back to 25 at once.
  UseHeadless();
  ScriptPauses(100);
  ScriptKeys({AltKey('M')});
  ScriptInspect([] { SetTerminalRows(30); });
  ScriptResize(30, 80);
  screen = ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(ScreenRows(), 25);
  EXPECT_EQ(DumpText(screen, 22, 1, 7), "line 22");
  EXPECT_NE(DumpText(screen, 24, 1, 80).find("Exit"), std::string::npos);
}

TEST_F(ViewerTest, NoModeButtonWhereTheTerminalCannotShow50Lines) {
  UseHeadless(25);
  Write("report.txt", Lines(3));
  ScriptPauses(3);
  std::string screen = ScreenWhenWaiting([&] { View("report.txt"); });
  EXPECT_EQ(DumpText(screen, 24, 1, 80).find("Mode"), std::string::npos);
}

// The terminal shrinks below 50 rows and grows back, from 25 lines and from 50: Mode goes with
// the room for 50 lines and comes back with it, and then works.
TEST_F(ViewerTest, ModeFollowsTheRoomFor50LinesAcrossResizes) {
  Write("report.txt", Lines(100));
  auto resize = [](int rows) {
    ScriptInspect([rows] { SetTerminalRows(rows); });
    ScriptResize(rows, 80);
  };
  auto mode_shown = [] {
    return ScreenRowText(ScreenRows() - 1).find("Mode") != std::string::npos;
  };
  for (int shrunk : {30, 49}) {
    SCOPED_TRACE(shrunk);
    UseHeadless();
    ScriptPauses(100);
    if (shrunk == 49) ScriptKeys({AltKey('M')});
    resize(shrunk);
    ScriptInspect([&] {
      EXPECT_EQ(ScreenRows(), 25);
      EXPECT_FALSE(mode_shown());
    });
    ScriptKeys({AltKey('M')});  // not offered: nothing happens
    resize(50);
    ScriptInspect([&] {
      EXPECT_EQ(ScreenRows(), 25);
      EXPECT_TRUE(mode_shown());
    });
    ScriptKeys({AltKey('M')});
    ScriptInspect([&] {
      EXPECT_EQ(ScreenRows(), 50);
      EXPECT_TRUE(mode_shown());
      EXPECT_EQ(ScreenText(47, 1, 8), "line 47 ");
    });
    ScriptKeys({AltKey('X')});
    RunToEnd([&] { View("report.txt"); });
    EXPECT_EQ(ScreenRows(), 25);
  }
}

// The viewer's own keys, as a user of less knows them: the search forward and back in any case,
// its repetition and wrapping, the first and last line, the pages and the go-to-page prompt.
TEST_F(ViewerTest, TheViewerSearchesAndGoesToLinesAndPages) {
  std::string text;
  for (int i = 1; i <= 100; ++i) {
    if (i == 20 || i == 60)
      text += "\f\r\n";  // ends pages 1 and 2
    else if (i == 45)
      text += "a Target b\r\n";
    else if (i == 80)
      text += "two target taRGet\r\n";
    else
      text += "line " + std::to_string(i) + "\r\n";
  }
  Write("report.txt", text);
  const auto top = [] { return ScreenText(1, 1, 20); };
  // Line 80 is shown on row 2: the list ends with the file's last line at its bottom.
  const auto row2 = [] { return ScreenText(2, 1, 20); };
  const auto status = [] { return ScreenRowText(23); };
  const auto type = [](int key, const std::string& typed) {
    ScriptKeys({key});
    ScriptText(typed);
    ScriptKeys({KeyEnter});
  };
  ScriptPauses(100);
  ScriptInspect([&] {
    EXPECT_EQ(status(), "Viewing: report.txt" + std::string(49, ' ') + " Page 1 of 3");
    EXPECT_EQ(ScreenText(20, 1, 80), std::string(80, '\xC4'));  // the page break as a rule
  });
  type('/', "TARGET");
  ScriptInspect([&] {
    EXPECT_EQ(top(), "a Target b          ");
    EXPECT_EQ(ScreenCell(1, 3).attr, 0x0E);  // the match marked
    EXPECT_EQ(ScreenCell(1, 8).attr, 0x0E);
    EXPECT_NE(ScreenCell(1, 9).attr, 0x0E);
    EXPECT_NE(status().find("Page 2 of 3"), std::string::npos);
  });
  ScriptKeys({'n'});
  ScriptInspect([&] {
    EXPECT_EQ(row2(), "two target taRGet   ");
    EXPECT_EQ(ScreenCell(2, 12).attr, 0x0E);  // every match of the line
  });
  ScriptKeys({KeyF1 + 2});  // F3: on, wrapping round to the first
  ScriptInspect([&] { EXPECT_EQ(top(), "a Target b          "); });
  ScriptKeys({'N'});  // back, wrapping round to the last
  ScriptInspect([&] { EXPECT_EQ(row2(), "two target taRGet   "); });
  type('?', "");  // an empty search finds the last text again, here backwards
  ScriptInspect([&] { EXPECT_EQ(top(), "a Target b          "); });
  type(KeyCtrlF, "nowhere");
  ScriptInspect([&] {
    EXPECT_EQ(status().substr(0, 10), "Not found ");
    EXPECT_EQ(top(), "a Target b          ");  // the place kept
  });
  ScriptKeys({'G'});
  ScriptInspect([&] {
    EXPECT_EQ(ScreenText(22, 1, 8), "line 100");
    EXPECT_NE(status().find("Page 3 of 3"), std::string::npos);
  });
  ScriptKeys({'g'});
  ScriptInspect([&] { EXPECT_EQ(top(), "line 1              "); });
  type(':', "3");
  ScriptInspect([&] { EXPECT_EQ(top(), "line 61             "); });
  type(':', "4");
  ScriptInspect([&] {
    EXPECT_EQ(status().substr(0, 35), "No such page: the pages are 1 to 3 ");
    EXPECT_EQ(top(), "line 61             ");
  });
  // Esc in a prompt leaves it and keeps the place; the viewer's Esc then leaves.
  ScriptKeys({'/', 'x', KeyEsc});
  ScriptInspect([&] { EXPECT_EQ(status().substr(0, 19), "Viewing: report.txt"); });
  ScriptKeys({KeyEsc});
  RunToEnd([&] { View("report.txt"); });
}

TEST_F(ViewerTest, TheWheelScrollsThreeLinesAndTheTitleNamesTheSource) {
  Write("report.txt", Lines(100));
  ScriptPauses(100);
  ScriptWheel(5, 10, false);
  ScriptInspect([] { EXPECT_EQ(ScreenText(1, 1, 7), "line 4 "); });
  ScriptWheel(5, 10, false);
  ScriptWheel(5, 10, true);
  ScriptInspect([] {
    EXPECT_EQ(ScreenText(1, 1, 7), "line 4 ");
    EXPECT_EQ(ScreenText(23, 1, 19), "Viewing: source.cla");
  });
  ScriptKeys({AltKey('X')});
  run().ChosenName = "report.txt";
  RunToEnd([this] { ViewReportFile(run().ChosenName, -1, "source.cla"); });
}

// A form feed alone ends its page; one before text starts the next page with that line; a file
// that ends with a page break has no empty page after it.
TEST(ViewerPagesTest, FormFeedsPartThePages) {
  ViewerPages pages;
  const std::string lines[] = {"a", "\f", "b", "\fPage 3", "c", "\f "};
  for (int i = 0; i < 6; ++i) pages.Line(i + 1, lines[i]);
  const int page_of[] = {1, 1, 2, 3, 3, 3};
  for (int line = 1; line <= 6; ++line) EXPECT_EQ(pages.PageOf(line), page_of[line - 1]) << line;
  EXPECT_EQ(pages.Count(6), 3);
  EXPECT_EQ(pages.FirstLine(1), 1);
  EXPECT_EQ(pages.FirstLine(2), 3);
  EXPECT_EQ(pages.FirstLine(3), 4);
  EXPECT_TRUE(IsPageBreak("\f"));
  EXPECT_FALSE(IsPageBreak("\fPage 3"));
  EXPECT_FALSE(IsPageBreak(""));
}

TEST(ViewerLoaderTest, TheLoadingBarGrowsAtLinesStartingOnAMultipleOf100AndWraps) {
  char templ[] = "/tmp/lymvex-loader-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  std::string path = std::string(templ) + "/bar.txt";
  std::string text;
  for (int i = 0; i < 6000; ++i) text += "1234567\r\n";
  std::ofstream(path, std::ios::binary) << text;
  platform::TextFile file;
  file.Open(path, platform::ReadOnlyDenyNone);
  platform::EntryList lines(255);
  ViewerLoad load;
  int changes = 0;
  std::string at_50, at_51;
  load.StatusChanged = [&] {
    ++changes;
    if (changes == 49) at_50 = std::string(load.Status.Clipped());
    if (changes == 50) at_51 = std::string(load.Status.View());
  };
  EXPECT_EQ(LoadViewerLines(file, lines, load), ViewerLoadEnd::EndOfFile);
  EXPECT_EQ(lines.Count(), 6000);
  // Lines start at 9k + 1: a multiple of 100 once every 100 lines.
  EXPECT_EQ(changes, 60);
  EXPECT_EQ(at_50, " Reading File: " + std::string(49, '\x07'));
  EXPECT_EQ(at_51, " Reading File:" + std::string(66, ' '));
  std::filesystem::remove_all(templ);
}

}  // namespace
}  // namespace lymvex
