#include "shell/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "parser/program_globals.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/window_system.h"
#include "shell/file_dialog_tree.h"

namespace lymvex {
namespace {

using namespace platform;

// Where the dialog's parts are on the 25-by-80 screen (the window is centred at row 5, column 16).
constexpr int FilesRow = 12, FilesCol = 19;  // first row of the files list
constexpr int DirsRow = 12, DirsCol = 35;    // first row of the directories list
constexpr int AltO = KeyAltA + ('O' - 'A');
constexpr int AltC = KeyAltA + ('C' - 'A');
constexpr int AltF = KeyAltA + ('F' - 'A');

class FileDialogTest : public FileDialogTree {
 protected:
  void SetUp() override {
    FileDialogTree::SetUp();
    UseHeadless();
    ResetProgramGlobals();
    ChosenName = "previous.cla";
  }
  void Start(const std::string& relative = "") { std::filesystem::current_path(Dir(relative)); }
  std::string WorkingDir() const {
    std::string dir = std::filesystem::current_path().string();
    return dir.back() == '/' ? dir : dir + "/";
  }

  // Runs the dialog to its end; a script that runs out fails the test with the screen.
  void Run() {
    try {
      FileSelectionDialog();
    } catch (const ScriptExhausted& e) {
      FAIL() << e.what();
    }
    EXPECT_TRUE(ScriptEmpty());
  }
  // The screen while the dialog waits after the script, and the dialog's way out then.
  std::string ScreenWhileOpen() {
    try {
      FileSelectionDialog();
    } catch (const ScriptExhausted& e) {
      return e.what();
    }
    ADD_FAILURE() << "the dialog ended";
    return {};
  }
  // A cell range of one screen row in the dump of ScreenWhileOpen.
  static std::string DumpText(const std::string& dump, int row, int col, int count) {
    size_t start = dump.find('\n') + 1;  // the first line is the message
    for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
    return dump.substr(start + col - 1, count);
  }
};

TEST_F(FileDialogTest, ShowsTheWindowTheMaskTheDirectoryAndBothListsInOrder) {
  for (const char* file : {"b.cla", "A.CLA", "C.Cla", "notes.txt"}) Touch(file);
  for (const char* dir : {"sub", "Lib"}) MakeDir(dir);
  Start();
  std::string screen = ScreenWhileOpen();
  EXPECT_EQ(DumpText(screen, 5, 16, 50), std::string(50, '\xDB'));
  EXPECT_EQ(DumpText(screen, 7, 29, 12), "*.cla       ");
  EXPECT_EQ(DumpText(screen, 9, 19, 10), "Directory:");
  EXPECT_EQ(DumpText(screen, 9, 29, 30), (Dir() + std::string(30, ' ')).substr(0, 30));
  const char* files[] = {"A.CLA", "C.Cla", "b.cla"};
  const char* dirs[] = {"../", "Lib", "sub"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(DumpText(screen, FilesRow + i, FilesCol, 5), files[i]);
    EXPECT_EQ(DumpText(screen, DirsRow + i, DirsCol, 3), dirs[i]);
  }
  EXPECT_EQ(WorkingDir(), Dir());
}

TEST_F(FileDialogTest, OkEnterAndDoubleClickChooseAFileAsTheFullName) {
  for (const char* file : {"b.cla", "A.CLA", "C.Cla"}) Touch(file);
  struct Case {
    const char* how;
    void (*script)();
    const char* chosen;
  } cases[] = {
      {"Ok from the entry", [] { ScriptKeys({AltO}); }, "A.CLA"},
      {"Ok from the list",
       [] {
         ScriptKeys({KeyTab, KeyDown, AltO});
       },
       "C.Cla"},
      {"Enter on a file",
       [] {
         ScriptKeys({KeyTab, KeyDown, KeyEnter});
       },
       "C.Cla"},
      {"Enter on Ok",
       [] {
         ScriptKeys({KeyTab, KeyEnd, KeyTab, KeyTab, KeyEnter});
       },
       "b.cla"},
      {"double-click", [] { ScriptDoubleClick(FilesRow + 2, FilesCol + 1); }, "b.cla"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    UseHeadless();
    Start();
    c.script();
    Run();
    EXPECT_EQ(ChosenName.Clipped(), Dir() + c.chosen);
    EXPECT_EQ(WorkingDir(), Dir());
  }
}

TEST_F(FileDialogTest, TheMaskRefillsTheFilesListOnlyWhenChanged) {
  for (const char* file : {"b.cla", "A.CLA", "notes.txt", "README"}) Touch(file);
  struct Case {
    const char* how;
    void (*script)();
    const char* chosen;
  } cases[] = {
      // "*.*" lists every ordinary file: A.CLA README b.cla notes.txt.
      {"all files",
       [] {
         ScriptKeys({KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace});
         ScriptText("*.*");
         ScriptKeys({KeyTab, KeyEnd, KeyEnter});
       },
       "notes.txt"},
      {"upper-case mask finds lower-case names",
       [] {
         ScriptKeys({KeyBackspace, KeyBackspace, KeyBackspace});
         ScriptText("CLA");
         ScriptKeys({KeyEnter, KeyEnd, KeyEnter});
       },
       "b.cla"},
      // Leaving the mask unchanged keeps the list and its current row.
      {"unchanged mask",
       [] {
         ScriptKeys({KeyTab, KeyDown, KeyShiftTab, KeyTab, KeyEnter});
       },
       "b.cla"},
      // A changed mask refills the list from its first row.
      {"changed mask",
       [] {
         ScriptKeys({KeyTab, KeyDown, KeyShiftTab, KeyBackspace, KeyBackspace, KeyBackspace});
         ScriptText("CLA");
         ScriptKeys({KeyTab, KeyEnter});
       },
       "A.CLA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    UseHeadless();
    Start();
    c.script();
    Run();
    EXPECT_EQ(ChosenName.Clipped(), Dir() + c.chosen);
  }
}

TEST_F(FileDialogTest, EntersASubdirectoryAndGoesBackUp) {
  Touch("top.cla");
  Touch("sub/inner.cla");
  Touch("sub/deeper/deep.cla");
  Start();
  // Down to "sub", Enter; then back to the files list and choose.
  ScriptKeys({KeyTab, KeyTab, KeyDown, KeyEnter, KeyShiftTab, KeyEnter});
  Run();
  EXPECT_EQ(ChosenName.Clipped(), Dir("sub") + "inner.cla");
  EXPECT_EQ(WorkingDir(), Dir());

  UseHeadless();
  Start("sub/deeper");
  // "../" twice, by Enter and by a double-click, then the top file.
  ScriptKeys({KeyTab, KeyTab, KeyEnter});
  ScriptDoubleClick(DirsRow, DirsCol);
  ScriptKeys({KeyShiftTab, KeyEnter});
  Run();
  EXPECT_EQ(ChosenName.Clipped(), Dir() + "top.cla");
  EXPECT_EQ(WorkingDir(), Dir("sub/deeper"));
}

TEST_F(FileDialogTest, TheDirectoryShownFollowsTheListing) {
  Touch("sub/inner.cla");
  Start();
  ScriptKeys({KeyTab, KeyTab, KeyDown, KeyEnter});
  std::string screen = ScreenWhileOpen();
  EXPECT_EQ(DumpText(screen, 9, 29, 30), (Dir("sub") + std::string(30, ' ')).substr(0, 30));
  EXPECT_EQ(DumpText(screen, FilesRow, FilesCol, 9), "inner.cla");
  EXPECT_EQ(DumpText(screen, DirsRow, DirsCol, 4), "../ ");
  EXPECT_EQ(DumpText(screen, DirsRow + 1, DirsCol, 4), "    ");
  EXPECT_EQ(WorkingDir(), Dir());
}

TEST_F(FileDialogTest, TheRootHasNoParentEntry) {
  std::filesystem::current_path("/");
  std::string screen = ScreenWhileOpen();
  EXPECT_EQ(DumpText(screen, 9, 29, 2), "/ ");
  EXPECT_NE(DumpText(screen, DirsRow, DirsCol, 3), "../");
  EXPECT_NE(DumpText(screen, DirsRow, DirsCol, 3), "   ");
  EXPECT_EQ(WorkingDir(), "/");
}

TEST_F(FileDialogTest, OkOnNoMatchMovesToTheDirectoriesList) {
  Touch("notes.txt");
  Touch("sub/inner.cla");
  Start();
  ScriptKeys({AltO});
  std::string screen = ScreenWhileOpen();
  EXPECT_EQ(DumpText(screen, FilesRow, FilesCol, 14), "  NO MATCH    ");
  EXPECT_EQ(ChosenName.Clipped(), "previous.cla");

  UseHeadless();
  // After Ok the directories list has the focus: Down to "sub", Enter, then the file there.
  ScriptKeys({AltO, KeyDown, KeyEnter, KeyShiftTab, KeyEnter});
  Run();
  EXPECT_EQ(ChosenName.Clipped(), Dir("sub") + "inner.cla");
  EXPECT_EQ(WorkingDir(), Dir());
}

TEST_F(FileDialogTest, CancelHandsBackABlankNameAndTheStartDirectory) {
  Touch("sub/inner.cla");
  Start();
  ScriptKeys({KeyTab, KeyTab, KeyDown, KeyEnter, AltC});
  Run();
  EXPECT_TRUE(ChosenName.IsBlank());
  EXPECT_EQ(WorkingDir(), Dir());
  // The window is gone again.
  EXPECT_EQ(ScreenText(5, 16, 50), std::string(50, ' '));
}

TEST_F(FileDialogTest, EscDoesNotLeaveTheDialog) {
  Touch("main.cla");
  Start();
  // Esc on the mask, on the files list and on Ok does nothing; Cancel then leaves.
  ScriptKeys({KeyEsc, KeyTab, KeyEsc, KeyTab, KeyTab, KeyEsc, AltC});
  Run();
  EXPECT_TRUE(ChosenName.IsBlank());
}

TEST_F(FileDialogTest, ALongPathIsHandedBackWhole) {
  std::string nested;
  for (int i = 0; i < 4; ++i) nested += std::string(40, static_cast<char>('a' + i)) + "/";
  Touch(nested + "main.cla");
  Start(nested);
  ScriptKeys({AltO});
  Run();
  std::string expected = Dir(nested) + "main.cla";
  ASSERT_GT(expected.size(), 170u);
  EXPECT_EQ(ChosenName.Clipped(), expected);
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeListedEndsTheDialogAtOnce) {
  MakeDir("gone");
  Start("gone");
  std::filesystem::remove(root_ / "gone");
  Run();  // no input needed: the dialog ends before it waits
  EXPECT_EQ(ChosenName.Clipped(), "previous.cla");
  EXPECT_EQ(ScreenText(5, 16, 50), std::string(50, ' '));
}

// Permissions do not bind root; these run for ordinary users.
bool PermissionsBind(const std::filesystem::path& locked) {
  std::error_code denied;
  std::filesystem::directory_iterator probe(locked, denied);
  return static_cast<bool>(denied);
}

TEST_F(FileDialogTest, AnUnreadableSubdirectoryEndsTheDialogInTheStartDirectory) {
  Touch("locked/inner.cla");
  std::filesystem::permissions(root_ / "locked", std::filesystem::perms::owner_exec);
  if (!PermissionsBind(root_ / "locked")) GTEST_SKIP() << "permissions do not bind this user";
  Start();
  ScriptKeys({KeyTab, KeyTab, KeyDown, KeyEnter});
  Run();
  std::filesystem::permissions(root_ / "locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(ChosenName.Clipped(), "previous.cla");
  EXPECT_EQ(WorkingDir(), Dir());
}

TEST_F(FileDialogTest, ASubdirectoryThatCannotBeEnteredLeavesTheListing) {
  Touch("top.cla");
  Touch("shut/inner.cla");
  std::filesystem::permissions(root_ / "shut", std::filesystem::perms::none);
  if (!PermissionsBind(root_ / "shut")) GTEST_SKIP() << "permissions do not bind this user";
  Start();
  ScriptKeys({KeyTab, KeyTab, KeyDown, KeyEnter, KeyShiftTab, KeyEnter});
  Run();
  std::filesystem::permissions(root_ / "shut", std::filesystem::perms::owner_all);
  EXPECT_EQ(ChosenName.Clipped(), Dir() + "top.cla");
}

}  // namespace
}  // namespace lymvex
