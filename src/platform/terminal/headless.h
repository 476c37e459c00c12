// The headless backend for tests: the screen lives in memory, keys and clicks come from a script,
// and a wait for input that the script does not have throws ScriptExhausted (with the screen in
// its message), so a dialog test fails at once instead of hanging.
//
//   UseHeadless();                          // resets the window system on a blank 80x25 screen
//   ScriptText("main.cla");                 // each byte a key
//   ScriptKeys({KeyEnter, KeyEsc});
//   ScriptClick(23, 25);                    // screen row and column, 1-based
//   MainDialog();
//   EXPECT_EQ(ScreenText(3, 5, 9), "This prog");
//   EXPECT_EQ(ScreenCell(1, 25).attr, 0x6F);
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lymvex::platform {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Ending the program (EndProgram) on the headless backend throws this instead of exiting.
struct ProgramEnded {
  int code;
};

// Makes the headless backend the display (rows 25 or 50 it can show up to) and resets the
// window system and the script.
void UseHeadless(int max_rows = 50);

void ScriptKeys(std::initializer_list<int> keys);
void ScriptText(std::string_view cp437);
void ScriptClick(int row, int col);
void ScriptDoubleClick(int row, int col);
void ScriptWheel(int row, int col, bool up);
// The terminal's size changed (rows by columns of the terminal, not of the PC screen).
void ScriptResize(int rows, int cols);
// The rows the terminal can show from now on (what decides whether 50 lines fit), as a resize
// would leave them.
void SetTerminalRows(int rows);
// Key polls of long work (KeyWaiting) that find nothing waiting, one a poll; a wait for input
// passes over them.
void ScriptPauses(int count);
// Runs the check when the script reaches it: the screen can be inspected in the middle of a dialog.
void ScriptInspect(std::function<void()> check);
bool ScriptEmpty();

// The screen's bytes: Count cells of a row from a column (CP437), or a whole row.
std::string ScreenText(int row, int col, int count);
std::string ScreenRowText(int row);
// The whole screen in UTF-8, one line a row: what ScriptExhausted shows.
std::string ScreenDump();

// Whether the cursor shows now, in the shape of an entry that overwrites.
bool CursorShowsOverwrite();

struct ToneSounded {
  int hertz, centiseconds;
};
const std::vector<ToneSounded>& TonesSounded();
const std::vector<std::string>& StopMessagesShown();

}  // namespace lymvex::platform
