#include "shell/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "parser/run.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/window_system.h"
#include "shell/file_dialog_tree.h"
#include "shell/main_dialog.h"

namespace lymvex {
namespace {

using namespace platform;

// Where the dialog's parts are on the 25-by-80 screen (the window is centred at row 5, column 3).
constexpr int FilesRow = 12, FilesCol = 6;  // first row of the files list
constexpr int DirsRow = 12, DirsCol = 42;   // first row of the directories list
constexpr int AltO = KeyAltA + ('O' - 'A');
constexpr int AltC = KeyAltA + ('C' - 'A');
constexpr int AltF = KeyAltA + ('F' - 'A');
constexpr int KeyNothing = KeyF1 + 11;  // F12 has no meaning in any field

class FileDialogTest : public FileDialogTree {
 protected:
  void SetUp() override {
    FileDialogTree::SetUp();
    UseHeadless();
    platform::ResetErrorState();
    ChosenName = "previous.cla";
  }
  void Start(const std::string& relative = "") { std::filesystem::current_path(Dir(relative)); }
  std::string WorkingDir() const {
    std::string dir = std::filesystem::current_path().string();
    return dir.back() == '/' ? dir : dir + "/";
  }

  // The name the dialog hands back.
  FixedText ChosenName{FileNameWidth};

  // Runs the dialog to its end; a script that runs out fails the test with the screen.
  void Run(std::string_view named = {}) {
    try {
      FileSelectionDialog(ChosenName, named);
    } catch (const ScriptExhausted& e) {
      FAIL() << e.what();
    }
    EXPECT_TRUE(ScriptEmpty());
  }
  // Checks the screen once the keys before it are handled, and leaves the dialog by Cancel after.
  // (A key that does nothing goes first: the refill of the lists looks at the input once while it
  // shows "Searching...", and would run the check then.)
  static void InspectThenCancel(std::function<void()> check) {
    ScriptKeys({KeyNothing});
    ScriptInspect(std::move(check));
    ScriptKeys({AltC});
  }
  static std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  }
  // The directory as its 60 columns show it: a longer one keeps its end behind a mark.
  static std::string ShownDir(const std::string& dir) {
    return dir.size() > 60 ? "\xAE" + dir.substr(dir.size() - 59) : Padded(dir, 60);
  }
};

TEST_F(FileDialogTest, ShowsTheWindowTheMaskTheDirectoryAndBothListsInOrder) {
  for (const char* file : {"b.cla", "A.CLA", "C.Cla", "notes.txt"}) Touch(file);
  for (const char* dir : {"sub", "Lib"}) MakeDir(dir);
  Start();
  InspectThenCancel([this] {
    EXPECT_EQ(ScreenText(5, 3, 76), std::string(76, '\xDB'));
    EXPECT_EQ(ScreenCell(5, 3).attr, 0x71);
    EXPECT_EQ(ScreenText(20, 3, 3), "\xDB\xDC\xDC");
    EXPECT_EQ(ScreenText(7, 6, 22), "Filename :*.cla       ");
    EXPECT_EQ(ScreenText(9, 6, 10), "Directory:");
    EXPECT_EQ(ScreenText(9, 16, 60), ShownDir(Dir()));
    EXPECT_EQ(ScreenText(11, 6, 47), "Files" + std::string(31, ' ') + "Directories");
    const char* files[] = {"A.CLA", "C.Cla", "b.cla", ""};
    const char* dirs[] = {"../", "Lib", "sub", ""};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(ScreenText(FilesRow + i, FilesCol, 14), Padded(files[i], 14)) << i;
      EXPECT_EQ(ScreenText(DirsRow + i, DirsCol, 14), Padded(dirs[i], 14)) << i;
    }
  });
  Run();
  EXPECT_TRUE(ChosenName.IsBlank());
  EXPECT_EQ(WorkingDir(), Dir());
}

TEST_F(FileDialogTest, SearchingShowsWhileTheFilesAreSearched) {
  Touch("main.cla");
  Start();
  ScriptInspect([] { EXPECT_EQ(ScreenText(FilesRow, FilesCol, 14), "Searching...  "); });
  ScriptKeys({AltC});
  Run();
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
  InspectThenCancel([this] {
    EXPECT_EQ(ScreenText(9, 16, 60), ShownDir(Dir("sub")));
    EXPECT_EQ(ScreenText(FilesRow, FilesCol, 14), Padded("inner.cla", 14));
    EXPECT_EQ(ScreenText(DirsRow, DirsCol, 14), Padded("../", 14));
    EXPECT_EQ(ScreenText(DirsRow + 1, DirsCol, 14), Padded("", 14));
    EXPECT_EQ(WorkingDir(), Dir("sub"));  // the dialog browses in the listed directory
  });
  Run();
  EXPECT_EQ(WorkingDir(), Dir());
}

TEST_F(FileDialogTest, TheRootHasNoParentEntry) {
  std::filesystem::current_path("/");
  InspectThenCancel([] {
    EXPECT_EQ(ScreenText(9, 16, 2), "/ ");
    EXPECT_NE(ScreenText(DirsRow, DirsCol, 3), "../");
    EXPECT_NE(ScreenText(DirsRow, DirsCol, 3), "   ");
  });
  Run();
  EXPECT_EQ(WorkingDir(), "/");
}

TEST_F(FileDialogTest, OkOnNoMatchMovesToTheDirectoriesList) {
  Touch("notes.txt");
  Touch("sub/inner.cla");
  Start();
  ScriptKeys({AltO});
  InspectThenCancel([] { EXPECT_EQ(ScreenText(FilesRow, FilesCol, 14), "  NO MATCH    "); });
  Run();
  EXPECT_TRUE(ChosenName.IsBlank());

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
  EXPECT_EQ(ScreenText(5, 3, 76), std::string(76, ' '));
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

TEST_F(FileDialogTest, AFullNameTooLongToHandBackIsRefusedNotCut) {
  // In a folder whose path is 247 characters, "abcdefgh.cla" cut to 255 would be "abcdefg".
  std::string nested;
  while (Dir(nested).size() + 41 < 247) nested += std::string(40, 'd') + "/";
  nested += std::string(247 - Dir(nested).size() - 1, 'e') + "/";
  ASSERT_EQ(Dir(nested).size(), 247u);
  Touch(nested + "abcdefgh.cla");
  Touch(nested + "abcdefg");
  Start(nested);
  ScriptKeys({AltO, KeyNothing});
  ScriptInspect([] {
    bool told = false;
    for (int row = 1; row <= 25; ++row)
      told = told || ScreenText(row, 1, 80).find("too long") != std::string::npos;
    EXPECT_TRUE(told) << "no message that the name is too long";
  });
  ScriptKeys({KeyEnter});
  ScriptInspect([this] { EXPECT_EQ(ChosenName.Clipped(), "previous.cla"); });
  ScriptKeys({AltC});
  Run();
  EXPECT_TRUE(ChosenName.IsBlank());
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeListedEndsTheDialogAtOnce) {
  MakeDir("gone");
  Start("gone");
  std::filesystem::remove(root_ / "gone");
  Run();  // no input needed: the dialog ends before it waits
  EXPECT_EQ(ChosenName.Clipped(), "previous.cla");
  EXPECT_EQ(ScreenText(5, 3, 76), std::string(76, ' '));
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
  MakeDir("sub");
  Start();
  // "sub" goes away between the listing and the Enter on it.
  ScriptKeys({KeyTab, KeyTab, KeyDown});
  ScriptInspect([this] { std::filesystem::remove(root_ / "sub"); });
  ScriptKeys({KeyEnter});
  ScriptKeys({KeyNothing});
  ScriptInspect([this] {
    EXPECT_EQ(ScreenText(9, 16, 60), ShownDir(Dir()));
    EXPECT_EQ(ScreenText(DirsRow + 1, DirsCol, 14), Padded("", 14));
  });
  ScriptKeys({KeyShiftTab, KeyEnter});
  Run();
  EXPECT_EQ(ChosenName.Clipped(), Dir() + "top.cla");
}

TEST_F(FileDialogTest, AListedDirectoryThatGoesAwayEndsTheDialogInTheStartDirectory) {
  Touch("sub/inner.cla");
  Start();
  ScriptKeys({KeyTab, KeyTab, KeyDown, KeyEnter, KeyNothing});
  ScriptInspect([this] { std::filesystem::remove_all(root_ / "sub"); });
  // A changed mask refills the lists of the directory that is gone.
  ScriptKeys({KeyShiftTab, KeyShiftTab, KeyBackspace});
  ScriptText("A");
  ScriptKeys({KeyEnter});
  Run();
  EXPECT_EQ(ChosenName.Clipped(), "previous.cla");
  EXPECT_EQ(WorkingDir(), Dir());
  EXPECT_EQ(ScreenText(5, 3, 76), std::string(76, ' '));
}

// Long names shown whole as far as the wider lists go, and cut with a mark beyond; marks beside a
// list with more rows than it shows; the wheel scrolls it.
TEST_F(FileDialogTest, LongNamesShowWholeOrCutWithAMarkAndTheListsMarkWhatLiesBeyond) {
  const std::string whole = "customer_maintenance_form.cla";  // 29 characters: they fit
  const std::string longer = std::string(40, 'z') + ".cla";
  Touch(whole);
  Touch(longer);
  for (int i = 0; i < 9; ++i) Touch("f" + std::to_string(i) + ".cla");
  Start();
  ScriptKeys({KeyNothing});
  ScriptInspect([&] {
    EXPECT_EQ(ScreenText(FilesRow, FilesCol, 34), Padded(whole, 34));
    EXPECT_EQ(ScreenText(FilesRow + 7, FilesCol + 34, 1), "\x19");  // more below
    EXPECT_EQ(ScreenText(FilesRow, FilesCol + 34, 1), " ");
  });
  ScriptKeys({AltF, KeyEnd});
  ScriptInspect([&] {
    EXPECT_EQ(ScreenText(FilesRow + 7, FilesCol, 34), std::string(33, 'z') + "\xAF");
    EXPECT_EQ(ScreenText(FilesRow, FilesCol + 34, 1), "\x18");  // more above
  });
  ScriptWheel(FilesRow + 2, FilesCol + 2, true);  // three rows up, from f2.cla at the top
  ScriptInspect([&] { EXPECT_EQ(ScreenText(FilesRow, FilesCol, 8), "customer"); });
  ScriptKeys({AltC});
  Run();
}

// The file named in the main dialog: the dialog opens on its folder with the file chosen.
TEST_F(FileDialogTest, TheFileNamedSoFarIsChosenInItsFolder) {
  for (const char* file : {"sub/a.cla", "sub/b.cla", "sub/c.cla", "top.cla"}) Touch(file);
  Start();
  ScriptKeys({AltO});
  Run("sub/b.cla");
  EXPECT_EQ(ChosenName.Clipped(), Dir("sub") + "b.cla");
  EXPECT_EQ(WorkingDir(), Dir());
  UseHeadless();
  ScriptKeys({AltO});
  Run("nowhere/b.cla");  // a folder that is not there: the start folder, its first file
  EXPECT_EQ(ChosenName.Clipped(), Dir() + "top.cla");
}

// UTF-8 names: listed as their characters (code page 437's where it has them, the character
// itself on the terminal where not) and handed back as the file system's bytes.
TEST_F(FileDialogTest, NamesInUtf8AreListedAsTheirCharactersAndKeptAsTheirBytes) {
  Touch("caf\xC3\xA9.cla");  // café
  Touch("\xC5\x82odz.cla");  // łodz: no ł in code page 437
  Start();
  ScriptKeys({KeyNothing});
  ScriptInspect([] {
    EXPECT_EQ(ScreenText(FilesRow, FilesCol, 9), "caf\x82.cla ");
    EXPECT_EQ(ScreenText(FilesRow + 1, FilesCol, 9), "?odz.cla ");
    EXPECT_EQ(ScreenCell(FilesRow + 1, FilesCol).wide, U'\u0142');
  });
  ScriptKeys({AltF, KeyEnter});
  Run();
  EXPECT_EQ(ChosenName.Clipped(), Dir() + "caf\xC3\xA9.cla");
}

}  // namespace
}  // namespace lymvex
