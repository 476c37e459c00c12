#include "dialogs/destination_dialog.h"

#include "dialogs/road_test_support.h"

namespace lymvex {
namespace {

using namespace platform;

// Screen positions of the dialog at row 13, column 17.
constexpr int EntryRow = 20, EntryCol = 30;

class DestinationDialogTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    run().InputFileName = Path("MAIN.CLA");
    Write("MAIN.CLA", "MAIN PROCEDURE\r\n");
    run().ChosenName = run().InputFileName;  // what the file dialog left behind
  }
  static void Down(int times) {
    for (int i = 0; i < times; ++i) ScriptKeys({KeyDown});
  }
};

TEST_F(DestinationDialogTest, ShowsTheFrameTheChoicesAndTheFileEntry) {
  std::string screen = ScreenWhenWaiting([this] { ChooseDestination(run()); });
  EXPECT_EQ(DumpText(screen, 13, 17, 48), std::string(48, '\xDB'));
  EXPECT_EQ(DumpText(screen, 14, 19, 14),
            "\xDA\xC4"
            "Destination:");
  EXPECT_EQ(DumpText(screen, 14, 62, 1), "\xBF");
  EXPECT_EQ(DumpText(screen, 15, 26, 4), "LPT1");
  EXPECT_EQ(DumpText(screen, 16, 56, 4), "COM4");
  EXPECT_EQ(DumpText(screen, 17, 36, 6), "SCREEN");
  EXPECT_EQ(DumpText(screen, 18, 19, 1), "\xC0");
  EXPECT_EQ(DumpText(screen, 20, 20, 9), "Filename:");
  EXPECT_EQ(DumpText(screen, 24, 17, 2), "\xDB\xDC");
}

TEST_F(DestinationDialogTest, ChoicesAndTypedNamesEndUpInChosenName) {
  struct Case {
    const char* how;
    void (*script)();
    const char* chosen;
  } cases[] = {
      {"SCREEN then Ok",
       [] {
         ScriptKeys({KeyUp, KeyEnter, AltKey('O')});
       },
       "SCREEN"},
      {"COM2 then Enter on Ok",
       [] {
         Down(6);
         ScriptKeys({KeyEnter, KeyEnter});  // the entry is hidden: the focus is on Ok
       },
       "COM2"},
      {"LPT2, then FILE and a typed name",
       [] {
         Down(2);
         ScriptKeys({KeyEnter, KeyShiftTab});
         Down(7);
         ScriptKeys({KeyEnter});
         ScriptText("out.txt");
         ScriptKeys({KeyEnter, AltKey('O')});
       },
       "out.txt"},
      {"SCREEN shown by the arrows, then Ok by its hot key",
       [] {
         ScriptKeys({KeyUp, AltKey('O')});
       },
       "SCREEN"},
      {"LPT2 completed, then the arrows to COM1 and a click on Ok",
       [] {
         Down(2);
         ScriptKeys({KeyEnter, KeyShiftTab});  // the entry is hidden: back on the group
         Down(3);
         ScriptClick(22, 31);
       },
       "COM1"},
      {"FILE shown by the arrows, then Ok: the file entry takes the name first",
       [] {
         ScriptKeys({KeyUp, KeyUp, AltKey('O')});
         ScriptText("out.txt");
         ScriptKeys({KeyEnter, AltKey('O')});
       },
       "out.txt"},
      {"a name typed without choosing FILE",
       [] {
         ScriptKeys({KeyTab});
         ScriptText("report.txt");
         ScriptKeys({KeyEnter, AltKey('O')});
       },
       "report.txt"},
      {"Cancel after a choice",
       [] {
         ScriptKeys({KeyDown, KeyEnter, AltKey('C')});
       },
       "CANCEL"},
      {"Esc",
       [] {
         ScriptKeys({KeyDown, KeyEsc});
       },
       "CANCEL"},
      {"Esc in the file entry",
       [] {
         ScriptKeys({KeyUp, KeyUp, KeyEnter, KeyEsc});
       },
       "CANCEL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    UseHeadless();
    run().ChosenName = run().InputFileName;
    c.script();
    RunToEnd([this] { ChooseDestination(run()); });
    EXPECT_EQ(run().ChosenName.Clipped(), c.chosen);
  }
}

TEST_F(DestinationDialogTest, OkWithoutAChoiceKeepsTheDialogOpenAndNeverTakesTheSourceName) {
  struct Case {
    const char* how;
    void (*script)();
  } cases[] = {
      {"nothing chosen", [] { ScriptKeys({AltKey('O')}); }},
      {"FILE chosen, no name typed",
       [] {
         ScriptKeys({KeyUp, KeyUp, KeyEnter, AltKey('O')});
       }},
      {"a blank name completed",
       [] {
         ScriptKeys({KeyTab, KeyEnter, AltKey('O')});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    UseHeadless();
    run().ChosenName = run().InputFileName;
    c.script();
    std::string screen = ScreenWhenWaiting([this] { ChooseDestination(run()); });
    ASSERT_EQ(TonesSounded().size(), 1u);
    EXPECT_EQ(TonesSounded()[0].hertz, 150);
    EXPECT_NE(run().ChosenName.Clipped(), "CANCEL");
    EXPECT_EQ(DumpText(screen, 13, 17, 3), "\xDB\xDB\xDB");  // still open
  }
  // After the tone the focus is where the missing input is: on the group when nothing was
  // chosen, in the file name entry when FILE was.
  UseHeadless();
  ScriptKeys({AltKey('O'), KeyUp, KeyEnter, AltKey('O')});
  RunToEnd([this] { ChooseDestination(run()); });
  EXPECT_EQ(run().ChosenName.Clipped(), "SCREEN");
  for (bool completed_blank : {false, true}) {
    UseHeadless();
    ScriptKeys({KeyUp, KeyUp, KeyEnter});
    if (completed_blank) ScriptKeys({KeyEnter});
    ScriptKeys({AltKey('O')});
    ScriptText("out.txt");
    ScriptKeys({KeyEnter, AltKey('O')});
    RunToEnd([this] { ChooseDestination(run()); });
    EXPECT_EQ(run().ChosenName.Clipped(), "out.txt") << completed_blank;
  }
}

TEST_F(DestinationDialogTest, ALongFileNameIsTakenWholeAndScrollsInTheEntry) {
  const std::string name = Path(std::string(40, 'd')) + "/" + std::string(60, 'r') + ".rpt";
  ScriptKeys({KeyUp, KeyUp, KeyEnter});
  ScriptText(name);
  ScriptInspect([&] {
    // The entry's 32 columns show the name's end, the cursor after it.
    EXPECT_EQ(ScreenText(EntryRow, EntryCol, 32), name.substr(name.size() - 31) + " ");
  });
  ScriptKeys({KeyEnter, AltKey('O')});
  RunToEnd([this] { ChooseDestination(run()); });
  EXPECT_EQ(run().ChosenName.Clipped(), name);
}

TEST_F(DestinationDialogTest, ANameThatReachesTheSourceOrTheWorkFileIsRefused) {
  // The work file is opened after this dialog, so it is refused even before it exists.
  std::filesystem::create_directory(Path("sub"));
  std::filesystem::create_symlink(Path("MAIN.CLA"), Path("alias.cla"));
  struct Case {
    const char* spelling;
    const char* told;
  } cases[] = {
      {"MAIN.CLA", "its own source file."},
      {"./sub/../MAIN.CLA", "its own source file."},
      {"alias.cla", "its own source file."},
      {"workfile", "the program's work file."},
      {"./sub/../workfile", "the program's work file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelling);
    UseHeadless();
    ScriptKeys({KeyUp, KeyUp, KeyEnter});
    ScriptText(c.spelling);
    ScriptKeys({KeyEnter, AltKey('O')});
    std::string screen = ScreenWhenWaiting([this] { ChooseDestination(run()); });
    EXPECT_NE(screen.find(c.told), std::string::npos) << screen;
  }
  // Once the message is closed the dialog waits for another destination.
  UseHeadless();
  ScriptKeys({KeyUp, KeyUp, KeyEnter});
  ScriptText("MAIN.CLA");
  ScriptKeys({KeyEnter, AltKey('O'), KeyEnter, AltKey('O')});
  std::string screen = ScreenWhenWaiting([this] { ChooseDestination(run()); });
  EXPECT_EQ(TonesSounded().size(), 2u);  // the message's, then Ok without a destination
  EXPECT_EQ(Read("MAIN.CLA"), "MAIN PROCEDURE\r\n");
  // Other files beside them are accepted.
  for (const char* other : {"MAIN.TXT", "workfile.txt"}) {
    SCOPED_TRACE(other);
    UseHeadless();
    ScriptKeys({KeyUp, KeyUp, KeyEnter});
    ScriptText(other);
    ScriptKeys({KeyEnter, AltKey('O')});
    RunToEnd([this] { ChooseDestination(run()); });
    EXPECT_EQ(run().ChosenName.Clipped(), other);
  }
}

TEST_F(DestinationDialogTest, ChoosingAPortHidesTheFileEntryAndFileShowsItAgainWithTheFocus) {
  // FILE, "abc" typed and completed, then COM3: the entry and its text are gone.
  ScriptKeys({KeyUp, KeyUp, KeyEnter});
  ScriptText("abc");
  ScriptKeys({KeyEnter, KeyShiftTab, KeyShiftTab, KeyUp, KeyUp, KeyEnter});
  std::string screen = ScreenWhenWaiting([this] { ChooseDestination(run()); });
  EXPECT_EQ(DumpText(screen, EntryRow, EntryCol, 3), "   ");
  EXPECT_EQ(run().ChosenName.Clipped(), "COM3");
  // Then FILE again: the entry is back, focused, and what is typed lands in it.
  UseHeadless();
  ScriptKeys({KeyUp, KeyUp, KeyEnter});
  ScriptText("abc");
  ScriptKeys({KeyEnter, KeyShiftTab, KeyShiftTab, KeyUp, KeyUp, KeyEnter});
  ScriptKeys({KeyShiftTab, KeyDown, KeyDown, KeyEnter, KeyEnd});
  ScriptText("d");
  ScriptKeys({KeyEnter, AltKey('O')});
  RunToEnd([this] { ChooseDestination(run()); });
  EXPECT_EQ(run().ChosenName.Clipped(), "abcd");
}

}  // namespace
}  // namespace lymvex
