#include <time.h>

#include <chrono>

#include "platform/codepage/cp437.h"
#include "platform/process/program_end.h"
#include "platform/terminal/display.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/window_system_impl.h"

namespace lymvex::platform {

namespace {

struct ScreenState {
  int rows = 25;
  int cols = 80;
  std::vector<Cell> desktop = std::vector<Cell>(25 * 80);
  std::vector<Cell> composed;
  ColourTable colours{};
  std::chrono::nanoseconds last_present{};  // on the coarse clock; 0: never
};
ScreenState screen;
std::unique_ptr<Display> display;
std::vector<Window::Impl*> windows;

ColourTable IdentityTable() {
  ColourTable table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  return table;
}

void Compose() {
  screen.composed = screen.desktop;
  for (const Window::Impl* w : windows) {
    for (int r = 0; r < w->rows; ++r) {
      int sr = w->row - 1 + r;
      if (sr < 0 || sr >= screen.rows) continue;
      for (int c = 0; c < w->cols; ++c) {
        int sc = w->col - 1 + c;
        if (sc < 0 || sc >= screen.cols) continue;
        screen.composed[sr * screen.cols + sc] = w->cells[r * w->cols + c];
      }
    }
  }
}

// The cursor shows in the entry that has the focus in the top window.
Cursor CursorOf() {
  if (windows.empty()) return {};
  const Window::Impl* w = windows.back();
  const Field* f = w->At(w->focus);
  if (f == nullptr || f->kind != FieldKind::Entry || f->hidden) return {};
  return {w->row + f->row - 1, w->col + f->col - 1 + (f->cursor - f->scroll), f->overwrite};
}

}  // namespace

// The coarse monotonic clock: its few milliseconds of resolution are plenty for the limit of
// PresentSoon, and it costs a fraction of the precise clock, which long work would otherwise read
// after every line it handles.
std::chrono::nanoseconds CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::unique_ptr<Display> MakeHeadlessDisplay(int max_rows);

namespace {

// The program ends through the display in use: the terminal gives itself back, the tests'
// headless display throws.
void EndOnDisplay(int exit_code) {
  CurrentDisplay().End(exit_code);
}

}  // namespace

void SetDisplay(std::unique_ptr<Display> d) {
  display = std::move(d);
  SetProgramEnding({RestoreTerminal, EndOnDisplay});
}

Display& CurrentDisplay() {
  // Until start-up or a test chooses one, the display is a headless one without a script.
  if (!display) SetDisplay(MakeHeadlessDisplay(50));
  return *display;
}

std::vector<Window::Impl*>& OpenWindows() {
  return windows;
}

uint8_t TranslateColour(uint8_t attr) {
  return screen.colours[attr];
}

void ResetScreen() {
  screen.rows = 25;
  screen.cols = 80;
  screen.desktop.assign(25 * 80, Cell{});
  screen.colours = IdentityTable();
  screen.last_present = {};
  windows.clear();
}

void PresentNow() {
  Compose();
  CurrentDisplay().Present(screen.composed, screen.rows, screen.cols, CursorOf());
  screen.last_present = CoarseNow();
}

void ShowScreenNow() {
  PresentNow();
}

void PresentSoon() {
  if (CoarseNow() - screen.last_present > std::chrono::milliseconds(30)) PresentNow();
}

void InvalidateScreen() {
  screen.last_present = {};
}

void TerminalResized() {
  InvalidateScreen();
  if (screen.rows == 50 && !CanShowRows(50)) SetDisplaySize(25, 80);
}

int ScreenRows() {
  return screen.rows;
}
int ScreenCols() {
  return screen.cols;
}

bool CanShowRows(int rows) {
  return rows == 25 || (rows == 50 && CurrentDisplay().MaxRows() >= 50);
}

bool SetDisplaySize(int rows, int cols) {
  if (cols != 80 || !CanShowRows(rows)) return false;
  if (rows != screen.rows) {
    std::vector<Cell> resized(rows * cols);
    for (int r = 0; r < std::min(rows, screen.rows); ++r)
      for (int c = 0; c < cols; ++c) resized[r * cols + c] = screen.desktop[r * cols + c];
    screen.desktop = std::move(resized);
    screen.rows = rows;
  }
  PresentNow();
  return true;
}

void ClearScreen(uint8_t ch, uint8_t attr) {
  screen.desktop.assign(screen.rows * screen.cols, Cell{ch, TranslateColour(attr)});
}

Cell ScreenCell(int row, int col) {
  if (row < 1 || row > screen.rows || col < 1 || col > screen.cols) return Cell{};
  Compose();
  return screen.composed[(row - 1) * screen.cols + (col - 1)];
}

ColourTable SaveColourTable() {
  return screen.colours;
}
void ResetColourTable() {
  screen.colours = IdentityTable();
}
void RestoreColourTable(const ColourTable& table) {
  screen.colours = table;
}

std::string ScreenText(int row, int col, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(ScreenCell(row, col + i).ch);
  return text;
}

std::string ScreenRowText(int row) {
  return ScreenText(row, 1, screen.cols);
}

std::string ScreenDump() {
  std::string dump;
  for (int r = 1; r <= screen.rows; ++r) {
    dump += Cp437ToUtf8(ScreenRowText(r));
    dump += "\n";
  }
  return dump;
}

}  // namespace lymvex::platform
