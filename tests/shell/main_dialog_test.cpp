#include "shell/main_dialog.h"

#include <sys/fsuid.h>
#include <unistd.h>

#include <functional>

#include "notices/data_file.h"
#include "notices/message_box.h"
#include "platform/files/file_error.h"
#include "platform/terminal/window_system.h"
#include "shell_test_support.h"

namespace lymvex {
namespace {

using namespace platform;

constexpr int AltO = KeyAltA + ('O' - 'A');
constexpr int AltC = KeyAltA + ('C' - 'A');
constexpr int AltF = KeyAltA + ('F' - 'A');

// How many times the dialog handed over to the report.
int report_calls = 0;
std::optional<int> CountedReport(DocumentRun& run) {
  ++report_calls;
  return GenerateReport(run);
}

class MainDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ClearScreen(' ', 0x07);
    report_calls = 0;
  }
  // Runs the dialog to its end; a script that runs out fails the test with the screen.
  void Run() {
    try {
      MainDialog(run(), CountedReport);
    } catch (const ScriptExhausted& e) {
      FAIL() << e.what();
    }
    EXPECT_TRUE(ScriptEmpty());
  }
  // The message box's line (1 to 3) as shown.
  static std::string BoxLine(int line) { return ScreenText(10 + line, 19, 45); }
};

TEST_F(MainDialogTest, TheWindowAsTheUserSeesIt) {
  ScriptInspect([] {
    EXPECT_EQ(ScreenText(1, 1, 24), std::string(24, '\xDB'));
    EXPECT_EQ(ScreenText(1, 25, 31), "Lymvex 1.0" + std::string(21, ' '));
    EXPECT_EQ(ScreenText(1, 56, 25), std::string(25, '\xDB'));
    EXPECT_EQ(ScreenCell(1, 24).attr, 0x76);
    EXPECT_EQ(ScreenCell(1, 25).attr, 0x6F);
    EXPECT_EQ(ScreenCell(1, 55).attr, 0x6F);
    for (int row = 2; row <= 24; ++row) {
      EXPECT_EQ(ScreenText(row, 1, 1), "\xDB") << row;
      EXPECT_EQ(ScreenText(row, 80, 1), "\xDB") << row;
    }
    EXPECT_EQ(ScreenRowText(25), "\xDB" + std::string(78, '\xDC') + "\xDB");
    EXPECT_EQ(ScreenCell(25, 40).attr, 0x76);
    EXPECT_EQ(ScreenText(3, 5, 65),
              "This program documents the screen layout in Clarion 3 .CLA files.");
    EXPECT_EQ(ScreenCell(3, 5).attr, 0x78);
    EXPECT_EQ(ScreenCell(2, 40).attr, 0x70);
    EXPECT_EQ(ScreenText(5, 10, 17), "Input file name: ");
    EXPECT_EQ(ScreenText(5, 76, 1), "\x19");
    EXPECT_EQ(ScreenText(6, 23, 36), "[ ] Same Id character for all fields");
    EXPECT_EQ(ScreenText(23, 23, 10), "    Ok    ");
    EXPECT_EQ(ScreenText(23, 43, 10), "  Cancel  ");
  });
  ScriptKeys({KeyEsc});
  Run();
  EXPECT_EQ(report_calls, 0);
  EXPECT_EQ(ScreenText(1, 1, 10), std::string(10, ' '));  // the window is closed
}

TEST_F(MainDialogTest, EscOnEveryFieldEndsLikeCancel) {
  struct Case {
    std::vector<int> keys;
    const char* where;
  } cases[] = {
      {{}, "name"},
      {{KeyTab}, "arrow button"},
      {{KeyTab, KeyTab}, "check box"},
      {{KeyTab, KeyTab, KeyTab}, "Ok"},
      {{KeyShiftTab}, "Cancel"},
      {{AltC}, "Cancel by its hot key"},
  };
  for (const auto& c : cases) {
    SetUp();
    for (int key : c.keys) ScriptKeys({key});
    if (c.keys.empty() || c.keys[0] != AltC) ScriptKeys({KeyEsc});
    Run();
    EXPECT_EQ(report_calls, 0) << c.where;
    EXPECT_TRUE(StopMessagesShown().empty()) << c.where;
    TearDown();
  }
}

TEST_F(MainDialogTest, BlankNamesSoundTheToneAtOkAndNothingAtTheEntry) {
  for (std::string name : {"", "   "}) {
    SetUp();
    ScriptText(name);
    ScriptKeys({KeyEnter, AltO});
    ScriptInspect([] { EXPECT_EQ(ScreenText(9, 15, 3), "   "); });  // no message box
    ScriptText("typed");                                            // the focus is back in the name
    ScriptKeys({KeyEsc});
    Run();
    ASSERT_EQ(TonesSounded().size(), 1u) << '"' << name << '"';
    EXPECT_EQ(TonesSounded()[0].hertz, 150);
    EXPECT_EQ(TonesSounded()[0].centiseconds, 16);
    EXPECT_EQ(report_calls, 0);
    TearDown();
  }
}

TEST_F(MainDialogTest, AMissingFileIsReportedRightAfterEnter) {
  ScriptText("nosuch.cla");
  ScriptKeys({KeyEnter});
  ScriptInspect([] {
    EXPECT_EQ(BoxLine(1), std::string(13, ' ') + "Failed to open file" + std::string(13, ' '));
    EXPECT_EQ(BoxLine(2), CentredLine("nosuch.cla"));
    EXPECT_EQ(BoxLine(3), CentredLine("Error 2: File Not Found"));
  });
  ScriptKeys({KeyEnter});  // Ok of the message
  ScriptText("x");         // field 1 has the focus again, the name unchanged
  ScriptInspect([] { EXPECT_EQ(ScreenText(5, 27, 12), "nosuch.clax "); });
  ScriptKeys({KeyEsc});
  Run();
  EXPECT_EQ(run().InputFileName.Clipped(), "nosuch.cla");
  EXPECT_EQ(TonesSounded().size(), 1u);  // the message's
  EXPECT_EQ(report_calls, 0);
}

TEST_F(MainDialogTest, ALongNameIsCutInTheMessage) {
  std::string name = "dir/" + std::string(60, 'n') + ".cla";
  run().InputFileName = name;  // longer than the 45 a message line holds
  ScriptKeys({AltO});
  ScriptInspect([&] { EXPECT_EQ(BoxLine(2), name.substr(0, 45)); });
  ScriptKeys({KeyEnter, KeyEsc});
  Run();
  EXPECT_EQ(report_calls, 0);
}

TEST_F(MainDialogTest, OkWithAnOpenFileHandsOverToTheReport) {
  WriteFile("main.cla", "MAIN PROCEDURE\r\n");
  for (bool ticked : {false, true}) {
    SetUp();
    WriteFile("main.cla", "MAIN PROCEDURE\r\n");
    ScriptText("main.cla");
    ScriptKeys({KeyEnter});
    if (ticked) ScriptKeys({KeyTab, KeySpace});
    ScriptKeys({AltO, AltC});  // Cancel in the destination dialog
    Run();
    EXPECT_EQ(report_calls, 1);
    EXPECT_TRUE(run().SourceFile.IsOpen());
    EXPECT_EQ(run().InputFileName.Clipped(), "main.cla");
    EXPECT_EQ(run().SameIdOption, ticked ? 1 : 0);
    EXPECT_EQ(run().SameIdNumeric, ticked ? 1 : 0);
    EXPECT_EQ(run().AlphaIdCounter.View(), ticked ? "x" : "a");
    EXPECT_EQ(run().AlphaIdAscending, 1);
    EXPECT_EQ(run().NumericIdCounter.View(), "9");
    EXPECT_EQ(run().NumericIdAscending, 0);
    TearDown();
  }
}

TEST_F(MainDialogTest, ANameLongerThanTheEntryIsKeptWholeWhenTheEntryIsLeft) {
  std::string dir = std::string(30, 'd') + "/" + std::string(30, 'e');
  std::filesystem::create_directories(dir_ / dir);
  std::string name = dir + "/main.cla";
  WriteFile(name, "MAIN PROCEDURE\r\n");
  run().InputFileName = name;  // as the file-selection dialog hands back a long path
  ScriptKeys({KeyTab, AltO, AltC});
  Run();
  EXPECT_EQ(run().InputFileName.Clipped(), name);
  EXPECT_EQ(report_calls, 1);
  EXPECT_TRUE(StopMessagesShown().empty());
}

TEST_F(MainDialogTest, TheNameEntryScrollsAndTakes255Characters) {
  const std::string dir = std::string(120, 'd') + "/" + std::string(120, 'e');
  std::filesystem::create_directories(dir_ / dir);
  const std::string name = dir + "/main.cla";  // 250 characters
  WriteFile(name, "MAIN PROCEDURE\r\n");
  ScriptText(name + "xxxxxyyy");  // 258 characters: the last three do not fit
  ScriptInspect([] { EXPECT_EQ(ScreenText(5, 27, 48), std::string(34, 'e') + "/main.claxxxxx"); });
  for (int i = 0; i < 5; ++i) ScriptKeys({KeyBackspace});
  ScriptKeys({KeyEnter, AltO, AltC});
  Run();
  EXPECT_EQ(run().InputFileName.Clipped(), name);
  EXPECT_EQ(report_calls, 1);
}

TEST_F(MainDialogTest, OkOpensANameThatWasNeverAccepted) {
  WriteFile("main.cla", "MAIN PROCEDURE\r\n");
  run().InputFileName = "main.cla";
  ScriptClick(23, 25);  // Ok
  ScriptKeys({AltC});   // Cancel in the destination dialog
  Run();
  EXPECT_EQ(report_calls, 1);
  EXPECT_TRUE(run().SourceFile.IsOpen());
}

TEST_F(MainDialogTest, AnEditedNameIsReopenedBeforeTheClickOnOk) {
  WriteFile("a.cla", "A PROCEDURE\r\n");
  ScriptText("a.cla");
  ScriptKeys({KeyEnter, KeyShiftTab, KeyEnd});
  ScriptText("x");      // now "a.clax", which does not exist
  ScriptClick(23, 25);  // Ok tries the edited name, which fails
  ScriptKeys({KeyEnter, KeyEsc});
  Run();
  EXPECT_EQ(report_calls, 0);
  EXPECT_EQ(run().InputFileName.Clipped(), "a.clax");
}

// A name that cannot be opened is tried by Enter and Ok, not by leaving the entry for another
// field: Cancel cancels and the arrow opens the file dialog at once.
TEST_F(MainDialogTest, LeavingAWrongNameForAnotherFieldDoesNotTryIt) {
  struct Case {
    const char* how;
    std::function<void()> leave;
    bool ends;  // the program ends; otherwise the file dialog opened and is cancelled
  } cases[] = {
      {"click on Cancel", [] { ScriptClick(23, 45); }, true},
      {"Alt+C", [] { ScriptKeys({AltC}); }, true},
      {"click on the arrow", [] { ScriptClick(5, 76); }, false},
      {"Tab to the arrow",
       [] {
         ScriptKeys({KeyTab, KeyEnter});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SetUp();
    ScriptText("nosuch.cla");
    c.leave();
    if (!c.ends) {
      ScriptInspect([] { EXPECT_EQ(ScreenText(11, 6, 5), "Files"); });
      ScriptKeys({AltC, KeyEsc});
    }
    Run();
    EXPECT_TRUE(TonesSounded().empty()) << "a message was shown";
    EXPECT_EQ(report_calls, 0);
    TearDown();
  }
  // Ok and Enter still try the name.
  for (int key : {AltO, KeyEnter}) {
    SetUp();
    ScriptText("nosuch.cla");
    ScriptKeys({key});
    ScriptInspect([] { EXPECT_EQ(BoxLine(3), CentredLine("Error 2: File Not Found")); });
    ScriptKeys({KeyEnter, KeyEsc});
    Run();
    TearDown();
  }
}

// Root may write any file: as root the test asks as "nobody" would (the file-system user only).
struct AsNobodyWhenRoot {
  AsNobodyWhenRoot() {
    if (geteuid() == 0) setfsuid(65534);
  }
  ~AsNobodyWhenRoot() {
    if (geteuid() == 0) setfsuid(0);
  }
};

TEST_F(MainDialogTest, ASourceTheUserMayOnlyReadIsDocumented) {
  WriteFile("main.cla", "MAIN PROCEDURE\r\n");
  namespace fs = std::filesystem;
  fs::permissions(dir_ / "main.cla",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (int key : {KeyEnter, AltO}) {  // Enter opens it at once, Ok later
    ScriptText("main.cla");
    ScriptKeys({key});
    if (key == KeyEnter) ScriptKeys({AltO});
    ScriptKeys({AltC});  // Cancel in the destination dialog
    {
      AsNobodyWhenRoot nobody;
      Run();
    }
    EXPECT_EQ(report_calls, 1);
    EXPECT_TRUE(run().SourceFile.IsOpen());
    run().SourceFile.Close();
    report_calls = 0;
    run().InputFileName.Clear();
  }
}

TEST_F(MainDialogTest, TheCheckBoxTakesItsCopyOnlyThroughItsEvent) {
  ScriptClick(6, 24);
  ScriptInspect([] { EXPECT_EQ(ScreenText(6, 23, 3), "[X]"); });
  ScriptClick(6, 24);
  ScriptKeys({KeyEsc});
  Run();
  EXPECT_EQ(run().SameIdOption, 0);
  EXPECT_EQ(run().SameIdNumeric, 0);
  EXPECT_EQ(run().AlphaIdCounter.View(), "a");
}

TEST_F(MainDialogTest, TheArrowButtonsTwoOutcomes) {
  WriteFile("a.cla", "A PROCEDURE\r\n");
  WriteFile("b.cla", "B PROCEDURE\r\n");
  WriteFile("typed.cla", "T PROCEDURE\r\n");
  run().InputFileName = "typed.cla";
  // Cancelled: the name stays and field 1 has the focus.
  ScriptClick(5, 76);  // the entry's event, then the arrow is pressed
  ScriptKeys({AltC});
  ScriptText("!");
  ScriptInspect([] { EXPECT_EQ(ScreenText(5, 27, 10), "typed.cla!"); });
  ScriptKeys({KeyBackspace, KeyTab});
  // Chosen: the files list's second row, then Ok of the main dialog.
  ScriptKeys({KeyEnter});
  ScriptKeys({AltF, KeyUp, KeyEnter});  // the list starts on the named typed.cla
  ScriptKeys({KeySpace});               // the focus is on the check box
  ScriptKeys({AltO, AltC});
  Run();
  std::string dir = std::filesystem::current_path().string();
  if (dir.back() != '/') dir += '/';
  EXPECT_EQ(run().InputFileName.Clipped(), dir + "b.cla");
  EXPECT_EQ(run().SameIdOption, 1);
  EXPECT_EQ(report_calls, 1);
  EXPECT_EQ(run().AlphaIdCounter.View(), "x");
}

TEST_F(MainDialogTest, TheWorkFileIsRemovedAtTheEnd) {
  OpenDataFile(run().ScreenFieldFile);
  ASSERT_TRUE(Exists("workfile"));
  ScriptKeys({KeyEsc});
  Run();
  EXPECT_FALSE(Exists("workfile"));
  EXPECT_FALSE(run().ScreenFieldFile.IsOpen());
}

// Another program's file that happens to be called "workfile" outlives a run that ends with Esc.
TEST_F(MainDialogTest, AWorkfileThatIsNotOursOutlivesTheEnd) {
  for (const char* fixture : {"wrong_layout.db", "not_a_work_file"}) {
    std::filesystem::remove("workfile");
    CopyFixture(fixture, "workfile");
    ScriptKeys({KeyEsc});
    Run();
    EXPECT_TRUE(Exists("workfile")) << fixture;
  }
}

TEST_F(MainDialogTest, ProgramMainStartsFromAClearScreenAndEndsWithZero) {
  run().InputFileName = "left over";
  ClearScreen('#', 0x1F);
  ScriptInspect([] {
    EXPECT_EQ(ScreenText(5, 27, 9), std::string(9, ' '));
    EXPECT_EQ(ScreenText(1, 25, 6), "Lymvex");
  });
  ScriptKeys({KeyEsc});
  EXPECT_EQ(ProgramMain(), 0);
  EXPECT_EQ(ScreenCell(1, 1).ch, ' ');
  EXPECT_EQ(ScreenCell(1, 1).attr, 0x07);
}

}  // namespace
}  // namespace lymvex
