// The terminal backend on ncursesw.
#include "platform/terminal/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/codepage/cp437.h"
#include "platform/process/program_end.h"
#include "platform/terminal/display.h"
#include "platform/terminal/key_sequences.h"

namespace lymvex::platform {

namespace {

bool active = false;
SCREEN* terminal_screen = nullptr;
int cursor_shape = 0;  // the shape the program gave the cursor; 0: the terminal's own

// A string capability of the terminal, or null where it has none.
const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// The terminal's modes as the program set them. A stop from outside (SIGSTOP, then `fg` or
// SIGCONT) hands the terminal to the shell, which leaves it echoing and reading whole lines: on
// continuing, the modes go back at once (tcsetattr is safe in a handler) and the next wait
// repaints the screen, as curses itself does after Ctrl-Z.
struct termios program_modes;
bool program_modes_known = false;
volatile sig_atomic_t continued = 0;

void OnContinue(int) {
  if (program_modes_known) tcsetattr(STDIN_FILENO, TCSANOW, &program_modes);
  continued = 1;
}

// The terminal has gone (its line hung up, its input closed) without a SIGHUP reaching the
// program, as when the session's leader ignores it: curses would then return at once from every
// wait, for ever.
bool TerminalGone() {
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Ends the run as the hang-up of the terminal does, even where SIGHUP is ignored: no input can
// come any more.
[[noreturn]] void EndAsHangUp() {
  EndAsOnSignal(SIGHUP);
}

constexpr char SmallNotice[] = "Please make this window at least 80 columns by 24 rows.";

// PC colour numbers (blue = 1, red = 4) in curses' order (red = 1, blue = 4).
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The curses key codes and the window system's keys they stand for, both ways.
struct CursesKey {
  int code;
  int key;
};
constexpr CursesKey CursesKeys[] = {
    {KEY_UP, KeyUp},         {KEY_DOWN, KeyDown},     {KEY_LEFT, KeyLeft},
    {KEY_RIGHT, KeyRight},   {KEY_HOME, KeyHome},     {KEY_END, KeyEnd},
    {KEY_PPAGE, KeyPgUp},    {KEY_NPAGE, KeyPgDn},    {KEY_IC, KeyInsert},
    {KEY_DC, KeyDelete},     {KEY_BTAB, KeyShiftTab}, {KEY_BACKSPACE, KeyBackspace},
    {KEY_ENTER, KeyEnter},   {KEY_F(1), KeyF1},       {KEY_F(2), KeyF1 + 1},
    {KEY_F(3), KeyF1 + 2},   {KEY_F(4), KeyF1 + 3},   {KEY_F(5), KeyF1 + 4},
    {KEY_F(6), KeyF1 + 5},   {KEY_F(7), KeyF1 + 6},   {KEY_F(8), KeyF1 + 7},
    {KEY_F(9), KeyF1 + 8},   {KEY_F(10), KeyF1 + 9},  {KEY_F(11), KeyF1 + 10},
    {KEY_F(12), KeyF1 + 11},
};

int KeyForCursesCode(int code) {
  for (const CursesKey& k : CursesKeys)
    if (k.code == code) return k.key;
  return KeyNone;
}

// Teaches curses the sequences of every common terminal beside what terminfo says, so that
// Home sent as Esc [ 1 ~ to a terminal described as xterm is still Home.
void DefineKeySequences() {
  for (const KeySequence& s : KeySequences())
    for (const CursesKey& k : CursesKeys)
      if (k.key == s.key) {
        define_key(s.bytes.c_str(), k.code);
        break;
      }
}

class TerminalDisplay : public Display {
 public:
  TerminalDisplay() {
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    colours_ = has_colors();
    if (colours_) start_color();  // COLORS and COLOR_PAIRS are known only after this
    full_colour_ = colours_ && COLORS >= 16 && COLOR_PAIRS > 256;
  }

  void Present(const std::vector<Cell>& cells, int rows, int cols, const Cursor& cursor) override {
    if (LINES < 24 || COLS < 80) {
      if (!small_) {
        erase();
        mvaddnstr(0, 0, SmallNotice, COLS);
        curs_set(0);
        refresh();
      }
      small_ = true;
      shown_.clear();
      return;
    }
    if (small_) {
      small_ = false;
      clear();
    }
    int show_rows = std::min(rows, LINES);
    if (shown_.size() != cells.size() || shown_cols_ != cols) {
      shown_.assign(cells.size(), Cell{0, 0xFF});
      shown_cols_ = cols;
      clear();
    }
    for (int r = 0; r < show_rows; ++r)
      for (int c = 0; c < cols && c < COLS; ++c) {
        const Cell& cell = cells[r * cols + c];
        Cell& old = shown_[r * cols + c];
        if (old.ch == cell.ch && old.attr == cell.attr && old.wide == cell.wide) continue;
        old = cell;
        Put(r, c, cell);
      }
    const bool cursor_shown = cursor.row >= 1 && cursor.row <= show_rows;
    if (cursor_shown) move(cursor.row - 1, cursor.col - 1);
    ShowCursor(cursor_shown, cursor.overwrite);
    refresh();
    // Curses has now set every mode the program runs in.
    if (!program_modes_known) program_modes_known = tcgetattr(STDIN_FILENO, &program_modes) == 0;
  }

  bool Wait(InputEvent& event, int timeout_ms) override {
    // Long work polls after every line; asking the terminal each time would cost a system call
    // a line, so a poll that finds nothing is not repeated within the same clock tick.
    const std::chrono::nanoseconds now = timeout_ms == 0 ? CoarseNow() : std::chrono::nanoseconds{};
    if (timeout_ms == 0 && now == last_empty_poll_) return false;
    for (;;) {
      if (!WaitForInput(event, timeout_ms)) {
        if (timeout_ms == 0) last_empty_poll_ = now;
        return false;
      }
      // While only the notice shows, keys would act on a dialog the user cannot see.
      if (!small_ || event.key == KeyResize) return true;
    }
  }

  bool WaitForInput(InputEvent& event, int timeout_ms) {
    // Keys already typed wait as bytes, which curses takes apart only when they are read: the
    // sequences are taught at the first read, after the first frame, not before it.
    if (!keys_defined_) {
      DefineKeySequences();
      keys_defined_ = true;
    }
    timeout(timeout_ms);
    for (;;) {
      if (continued) return Continued(event);
      wint_t ch;
      int kind = get_wch(&ch);
      if (kind == ERR) {
        if (continued) return Continued(event);
        if (TerminalGone()) EndAsHangUp();
        // A blocking wait ends without input only when a signal broke it: wait again.
        if (timeout_ms < 0) continue;
        return false;
      }
      if (kind == KEY_CODE_YES) {
        if (Decode(static_cast<int>(ch), event)) return true;
        continue;
      }
      if (ch == 27) {
        // Alt+letter comes as Esc and the letter; ncurses has already waited its Esc delay.
        nodelay(stdscr, TRUE);
        wint_t next;
        int more = get_wch(&next);
        timeout(timeout_ms);
        if (more == OK && next == '[') {
          DropSequenceRest();
          timeout(timeout_ms);
          continue;
        }
        int meaning = more == OK ? KeyForEscWith(static_cast<int>(next)) : KeyEsc;
        if (meaning == KeyNone) continue;
        if (meaning != KeyEsc) {
          event = {meaning, 0, 0};
          return true;
        }
        // The key behind a plain Esc is read again as itself (a function key as its key code).
        if (more == OK) unget_wch(next);
        if (more == KEY_CODE_YES) ungetch(static_cast<int>(next));
        event = {KeyEsc, 0, 0};
        return true;
      }
      int key = Plain(ch);
      if (key != KeyNone) {
        event = {key, 0, 0};
        return true;
      }
    }
  }

  // A control sequence that curses did not know (Esc [, parameters, one final character) means
  // nothing here and is dropped whole: its tail must not be typed into an entry.
  void DropSequenceRest() {
    timeout(KeySequenceWaitMs);
    for (int taken = 0; taken < 32; ++taken) {
      wint_t ch;
      if (get_wch(&ch) != OK || (ch >= 0x40 && ch <= 0x7E)) break;
    }
  }

  // After a stop from outside: curses takes the terminal up again as after Ctrl-Z (its modes,
  // keypad and mouse), and the screen is repainted whole, as after a resize.
  bool Continued(InputEvent& event) {
    continued = 0;
    endwin();
    refresh();
    shown_.clear();
    cursor_shape = 0;  // the shell may have set its own
    event = {KeyResize, 0, 0};
    return true;
  }

  void Beep(int, int) override { beep(); }
  int MaxRows() const override { return LINES; }
  [[noreturn]] void End(int exit_code) override {
    RestoreTerminal();
    std::exit(exit_code);
  }

 private:
  // Overwrite shows as a block and inserting as an underline, as on the PC, where the terminal
  // can set its cursor's shape (DECSCUSR, terminfo's Ss); elsewhere as the very visible cursor.
  void ShowCursor(bool shown, bool overwrite) {
    constexpr int Block = 2, Underline = 4;
    if (!shown) {
      curs_set(0);
      return;
    }
    if (const char* set_shape = Capability("Ss")) {
      curs_set(1);
      const int shape = overwrite ? Block : Underline;
      if (shape != cursor_shape) {
        refresh();  // curses' own output first, then the shape through stdio
        putp(tiparm(set_shape, shape));
        std::fflush(stdout);
        cursor_shape = shape;
      }
    } else {
      curs_set(overwrite ? 2 : 1);
    }
  }

  void Put(int r, int c, const Cell& cell) {
    int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x0F;
    attr_t attrs = A_NORMAL;
    if (!full_colour_) {
      // Eight colours: bright foregrounds bold, bright backgrounds as their dark twins.
      if (fg & 8) attrs |= A_BOLD;
      fg &= 7;
      bg &= 7;
    }
    const int pair = Pair(fg, bg);
    if (utf8_) {
      const char32_t glyph = cell.wide != 0 ? cell.wide : Cp437ToUnicode(cell.ch);
      wchar_t wide[2] = {static_cast<wchar_t>(glyph), 0};
      cchar_t out;
      setcchar(&out, wide, attrs, static_cast<short>(pair), nullptr);
      mvadd_wch(r, c, &out);
    } else {
      mvaddch(r, c,
              static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(cell.ch))) | attrs |
                  COLOR_PAIR(pair));
    }
  }

  // The colour pair of a foreground and a background, made when a cell first shows it: a
  // screen shows a handful of the 256, and making them all would cost the start a fifth of a
  // millisecond.
  int Pair(int fg, int bg) {
    if (!colours_) return 0;
    const int pair = full_colour_ ? 1 + bg * 16 + fg : bg * 8 + fg;
    if (pair != 0 && !pair_made_[pair]) {
      pair_made_[pair] = true;
      init_pair(static_cast<short>(pair), static_cast<short>(CursesColour[fg & 7] + (fg & 8)),
                static_cast<short>(CursesColour[bg & 7] + (bg & 8)));
    }
    return pair;
  }

  static int Plain(wint_t ch) {
    switch (ch) {
      case '\r':
      case '\n':
        return KeyEnter;
      case '\t':
        return KeyTab;
      case 8:
      case 127:
        return KeyBackspace;
      default:
        break;
    }
    // Ctrl+letter is its control code; Ctrl-C and Ctrl-Z stay signals.
    if (ch < 32) return ch >= KeyCtrlA && ch <= 26 ? static_cast<int>(ch) : KeyNone;
    int byte = UnicodeToCp437(static_cast<char32_t>(ch));
    if (byte >= 32) return byte;
    return ch >= 0x80 && ch <= 0x10FFFF ? KeyUnicode + static_cast<int>(ch) : KeyNone;
  }

  bool Decode(int code, InputEvent& event) {
    if (code == KEY_RESIZE) {
      shown_.clear();
      event = {KeyResize, 0, 0};
      return true;
    }
    if (code == KEY_MOUSE) {
      MEVENT m;
      if (getmouse(&m) != OK) return false;
      int key = KeyNone;
      if (m.bstate & BUTTON1_DOUBLE_CLICKED)
        key = MouseDoubleLeft;
      else if (m.bstate & (BUTTON1_CLICKED | BUTTON1_PRESSED))
        key = MouseLeft;
      else if (m.bstate & BUTTON4_PRESSED)
        key = MouseWheelUp;
      else if (m.bstate & BUTTON5_PRESSED)
        key = MouseWheelDown;
      event = {key, m.y + 1, m.x + 1};
      return key != KeyNone;
    }
    event = {KeyForCursesCode(code), 0, 0};
    return event.key != KeyNone;
  }

  bool utf8_ = false;
  bool keys_defined_ = false;
  bool colours_ = false;
  bool full_colour_ = false;
  std::array<bool, 257> pair_made_{};
  bool small_ = false;
  std::vector<Cell> shown_;
  std::chrono::nanoseconds last_empty_poll_{-1};
  int shown_cols_ = 0;
};

void (*previous_terminate)() = nullptr;

void RestoreAndTerminate() {
  RestoreTerminal();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

}  // namespace

bool IsInteractiveTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

bool UseTerminal(std::string& why) {
  if (active) return true;
  std::setlocale(LC_ALL, "");
  terminal_screen = newterm(nullptr, stdout, stdin);
  if (terminal_screen == nullptr) {
    const char* type = std::getenv("TERM");
    why = type == nullptr || *type == '\0'
              ? "cannot set up this terminal (is TERM set?)"
              : "the terminal type '" + std::string(type) + "' (TERM) is unknown on this system";
    return false;
  }
  set_term(terminal_screen);
  // Without cursor addressing every dialog would be drawn blind, one line after another.
  const char* move_cursor = tigetstr("cup");
  if (move_cursor == nullptr || move_cursor == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(terminal_screen);
    terminal_screen = nullptr;
    const char* type = std::getenv("TERM");
    why = std::string("this terminal") +
          (type != nullptr ? " (TERM=" + std::string(type) + ")" : "") +
          " cannot move the cursor; a screen-oriented terminal type is needed";
    return false;
  }
  active = true;
  // Until it has once come back from an endwin, curses flushes its output at every cursor
  // movement: a frame would reach the terminal in some fifty writes, each waking the terminal
  // up. Gone through once now, before anything is drawn, it sends each frame in one write.
  endwin();
  refresh();
  // An Esc waits this long for the rest of a key sequence, which a slow link may deliver late;
  // an ESCDELAY of the user's own (which curses has read) knows the link better.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(KeySequenceWaitMs);
  cbreak();  // Ctrl-C stays a signal
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED | BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED |
                BUTTON5_PRESSED,
            nullptr);
  mouseinterval(200);
  struct sigaction on_continue {};
  on_continue.sa_handler = OnContinue;
  sigemptyset(&on_continue.sa_mask);
  sigaction(SIGCONT, &on_continue, nullptr);
  std::atexit(RestoreTerminal);
  previous_terminate = std::set_terminate(RestoreAndTerminate);
  SetDisplay(std::make_unique<TerminalDisplay>());
  return true;
}

void RestoreTerminal() {
  if (!active) return;
  active = false;
  program_modes_known = false;  // a late SIGCONT must not take the given-back terminal again
  if (cursor_shape != 0) {
    const char* reset_shape = Capability("Se");
    putp(reset_shape != nullptr ? reset_shape : tiparm(Capability("Ss"), 0));
    std::fflush(stdout);
    cursor_shape = 0;
  }
  curs_set(1);
  // A terminal without a screen of its own for full-screen programs (vt100, the Linux console)
  // would keep the program's last picture under the shell's prompt.
  const bool own_screen = Capability("smcup") != nullptr;
  endwin();
  if (!own_screen) {
    if (const char* clear_screen = Capability("clear")) putp(clear_screen);
    std::fflush(stdout);
  }
}

}  // namespace lymvex::platform
