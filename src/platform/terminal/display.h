// The backend under the window system: it shows the composed screen and hands over input. The
// terminal and the headless backend implement it; nothing outside src/platform sees it.
#pragma once

#include <chrono>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/terminal/cell.h"
#include "platform/terminal/keys.h"

namespace lymvex::platform {

// Where the cursor shows (row 0: hidden), and whether its entry overwrites instead of inserting.
struct Cursor {
  int row = 0, col = 0;  // 1-based on the screen
  bool overwrite = false;
};

struct InputEvent {
  int key = KeyNone;
  int row = 0;  // 1-based screen position of a mouse event
  int col = 0;
};

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;  // a display owns the terminal (or the script) it talks to
  Display& operator=(const Display&) = delete;
  virtual ~Display() = default;
  // Shows the screen and the cursor.
  virtual void Present(const std::vector<Cell>& cells, int rows, int cols,
                       const Cursor& cursor) = 0;
  // The next input; waits at most timeout_ms (-1: until there is some). False on timeout.
  virtual bool Wait(InputEvent& event, int timeout_ms) = 0;
  virtual void Beep(int hertz, int centiseconds) = 0;
  // The most screen rows the display can show (25 or 50 are asked for).
  virtual int MaxRows() const = 0;
  [[noreturn]] virtual void End(int exit_code) = 0;
};

void SetDisplay(std::unique_ptr<Display> display);
Display& CurrentDisplay();

// Present* hand the screen as the windows compose it to the display (Soon at most every few
// tens of milliseconds, for progress redraws).
void PresentNow();
void PresentSoon();
// Attributes pass through the colour-translation table as they are drawn.
uint8_t TranslateColour(uint8_t attr);
// The coarse monotonic clock (a few milliseconds of resolution, a fraction of the precise
// clock's cost): what limits that long work may check often are measured on.
std::chrono::nanoseconds CoarseNow();
// A blank 80x25 screen, identity colours, no windows.
void ResetScreen();
std::unique_ptr<Display> MakeHeadlessDisplay(int max_rows);
// The start states of the keys and of the stop messages shown, for ResetWindowSystem.
void ResetInputState();
void ResetStopMessages();

// Repaints the whole terminal after it lost its picture (a resize).
void InvalidateScreen();
// After a resize: repaints, and takes a 50-line display back to 25 lines when the terminal can no
// longer show 50, so nothing centred on 50 rows (a message box) lies out of sight.
void TerminalResized();

}  // namespace lymvex::platform
