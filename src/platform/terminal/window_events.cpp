// The window's event engine: keys and the mouse in, field events out.
#include <algorithm>
#include <deque>
#include <optional>

#include "platform/codepage/cp437.h"
#include "platform/terminal/display.h"
#include "platform/terminal/redraw.h"
#include "platform/terminal/window_system_impl.h"

namespace lymvex::platform {

namespace {

struct InputState {
  int last_key = KeyNone;
  std::deque<int> posted;
  std::optional<InputEvent> waiting;  // taken from the display by KeyWaiting
  int mouse_row = 0, mouse_col = 0;   // where the last mouse key read by ReadKey happened
};
InputState input;

constexpr int NoEvent = -1;

bool IsPrintable(int key) {
  return key >= 32 && key <= 255;
}

char Upper(int c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// The next input: posted keys first, then what the display has (waiting at most timeout_ms).
bool NextInput(InputEvent& event, int timeout_ms) {
  if (!input.posted.empty()) {
    event = InputEvent{input.posted.front(), 0, 0};
    input.posted.pop_front();
    return true;
  }
  if (input.waiting) {
    event = *input.waiting;
    input.waiting.reset();
    return true;
  }
  return CurrentDisplay().Wait(event, timeout_ms);
}

void KeepCursorVisible(Field& f) {
  int size = EntryLength(f);
  f.cursor = std::clamp(f.cursor, 0, size);
  // A full field keeps its cursor on the last character rather than scrolling past it.
  const bool full = static_cast<int>(f.edit.size()) >= f.max_chars;
  int at = (f.cursor == size && full && size > 0) ? f.cursor - 1 : f.cursor;
  if (at < f.scroll) f.scroll = at;
  if (at - f.scroll >= f.width) f.scroll = at - f.width + 1;
  if (size <= f.width) f.scroll = 0;
}

// Readline's word back: the blanks before the cursor, then the word before them.
int WordStartBefore(const std::vector<std::string>& text, int cursor) {
  while (cursor > 0 && text[cursor - 1] == " ") --cursor;
  while (cursor > 0 && text[cursor - 1] != " ") --cursor;
  return cursor;
}

// What a typed key puts into the entry: a name's keys as UTF-8, any other entry's as the code
// page 437 byte; nothing for a key that types no character there.
std::string TypedCharacter(const Field& f, int key) {
  if (IsPrintable(key))
    return f.names ? Utf8(Cp437ToUnicode(static_cast<uint8_t>(key)))
                   : std::string(1, static_cast<char>(key));
  if (f.names && IsUnicodeKey(key)) return Utf8(static_cast<char32_t>(key - KeyUnicode));
  return {};
}

std::string Joined(const std::vector<std::string>& characters) {
  std::string text;
  for (const std::string& c : characters) text += c;
  return text;
}

void EditEntry(Field& f, int key) {
  std::vector<std::string> text = EntryCharacters(f);
  const int size = static_cast<int>(text.size());
  const auto erase = [&](int from, int to) { text.erase(text.begin() + from, text.begin() + to); };
  f.cursor = std::clamp(f.cursor, 0, size);
  switch (key) {
    case KeyLeft:
      --f.cursor;
      break;
    case KeyRight:
      ++f.cursor;
      break;
    case KeyHome:
    case KeyCtrlA:
      f.cursor = 0;
      break;
    case KeyEnd:
    case KeyCtrlE:
      f.cursor = size;
      break;
    case KeyCtrlU:
      erase(0, f.cursor);
      f.cursor = 0;
      break;
    case KeyCtrlK:
      erase(f.cursor, size);
      break;
    case KeyCtrlW: {
      const int from = WordStartBefore(text, f.cursor);
      erase(from, f.cursor);
      f.cursor = from;
      break;
    }
    case KeyInsert:
      f.overwrite = !f.overwrite;
      break;
    case KeyBackspace:
      if (f.cursor > 0) {
        erase(f.cursor - 1, f.cursor);
        --f.cursor;
      }
      break;
    case KeyDelete:
      if (f.cursor < size) erase(f.cursor, f.cursor + 1);
      break;
    default: {
      const std::string typed = TypedCharacter(f, key);
      if (typed.empty()) break;
      // The limit counts bytes: what a name may hold on the file system.
      const bool over = f.overwrite && f.cursor < size;
      const size_t bytes = f.edit.size() + typed.size() - (over ? text[f.cursor].size() : 0);
      if (bytes > static_cast<size_t>(f.max_chars)) break;
      if (over)
        text[f.cursor++] = typed;
      else
        text.insert(text.begin() + f.cursor++, typed);
      break;
    }
  }
  f.edit = Joined(text);
  KeepCursorVisible(f);
}

// One step of a wheel that scrolls the list's rows: the bar keeps its place on the screen
// where the list can move that far.
bool ScrollListRows(Field& f, int key) {
  const int count = f.list->Count();
  const int step = key == MouseWheelUp ? -f.wheel_lines : f.wheel_lines;
  const int top = std::clamp(f.top + step, 1, std::max(1, count - f.height + 1));
  const int row =
      std::clamp(std::max(f.current, 1) + step, top, std::min(count, top + f.height - 1));
  const bool moved = row != f.current || top != f.top;
  f.top = top;
  f.current = row;
  return moved;
}

// Moves a list's current row; true when it changed.
bool MoveListRow(Field& f, int key) {
  int count = f.list->Count();
  if (count == 0) return false;
  if (f.wheel_lines > 0 && (key == MouseWheelUp || key == MouseWheelDown))
    return ScrollListRows(f, key);
  int row = std::max(f.current, 1);
  switch (key) {
    case KeyUp:
    case MouseWheelUp:
      --row;
      break;
    case KeyDown:
    case MouseWheelDown:
      ++row;
      break;
    case KeyPgUp:
      row -= f.height;
      break;
    case KeyPgDn:
      row += f.height;
      break;
    case KeyHome:
      row = 1;
      break;
    case KeyEnd:
      row = count;
      break;
    default:
      return false;
  }
  row = std::clamp(row, 1, count);
  bool moved = row != f.current;
  f.current = row;
  f.top = std::clamp(f.top, std::max(1, f.current - f.height + 1), f.current);
  return moved;
}

// Moves a list to the next entry after the current one whose first character is the key's,
// without case and wrapping round; true when one was found.
bool JumpToLetter(Field& f, int key) {
  int count = f.list->Count();
  char wanted = Upper(key);
  for (int step = 1; step <= count; ++step) {
    int row = (std::max(f.current, 1) - 1 + step) % count + 1;
    const std::string entry = f.list->Get(row);
    const size_t first = entry.find_first_not_of(' ');
    if (first == std::string::npos || Upper(static_cast<unsigned char>(entry[first])) != wanted)
      continue;
    f.current = row;
    f.top = std::clamp(f.top, std::max(1, f.current - f.height + 1), f.current);
    return true;
  }
  return false;
}

void SetChoice(Field& f, int chosen) {
  f.chosen = chosen;
  if (f.ref.set && chosen >= 1) f.ref.set(f.choices[chosen - 1].label);
}

bool MoveChoice(Field& f, int key) {
  int n = static_cast<int>(f.choices.size());
  if (n == 0) return false;
  bool forward = key == KeyRight || key == KeyDown;
  bool back = key == KeyLeft || key == KeyUp;
  if (!forward && !back) return false;
  int chosen;
  if (f.chosen == 0)
    chosen = forward ? 1 : n;
  else
    chosen = forward ? f.chosen % n + 1 : (f.chosen + n - 2) % n + 1;
  SetChoice(f, chosen);
  return true;
}

bool Inside(int row, int col, int top, int left, int rows, int cols) {
  return row >= top && row < top + rows && col >= left && col < left + cols;
}

}  // namespace

void ResetInputState() {
  input = InputState{};
}

bool Window::Impl::Selectable(int number) const {
  const Field* f = At(number);
  if (f == nullptr || f->hidden) return false;
  switch (f->kind) {
    case FieldKind::Display:
      return false;
    case FieldKind::Option:
      return !f->choices.empty();
    default:
      return true;
  }
}

int Window::Impl::NextSelectable(int from, int step) const {
  int n = static_cast<int>(fields.size());
  for (int i = 1; i <= n; ++i) {
    int candidate = ((from - 1 + step * i) % n + n) % n + 1;
    if (from == 0) candidate = step > 0 ? i : n - i + 1;
    if (Selectable(candidate)) return candidate;
  }
  return 0;
}

void Window::Impl::Focus(int number) {
  focus = number;
  Field* f = At(number);
  if (f != nullptr && f->kind == FieldKind::Entry) {
    LoadShown(*f);
    f->at_focus = f->edit;
    f->cursor = EntryLength(*f);
    f->overwrite = false;
    KeepCursorVisible(*f);
  }
}

void Window::Impl::CommitEntry() {
  Field* f = At(focus);
  if (f == nullptr || f->kind != FieldKind::Entry) return;
  if (f->ref.set) f->ref.set(f->edit);
  changed = f->edit != f->at_focus;
  f->at_focus = f->edit;
}

int Window::Impl::FieldAt(int r, int c) const {
  for (int n = 1; n <= static_cast<int>(fields.size()); ++n) {
    const Field& f = fields[n - 1];
    if (!Selectable(n)) continue;
    if (f.kind == FieldKind::Option) {
      for (const Choice& ch : f.choices)
        if (Inside(r, c, ch.row, ch.col, 1, 4 + static_cast<int>(ch.label.size()))) return n;
    } else if (Inside(r, c, f.row, f.col, f.height, f.width)) {
      return n;
    }
  }
  return 0;
}

int Window::Impl::Act(int number, InputEventKind kind, int key, int r, int c) {
  Field* f = At(number);
  if (f == nullptr) return NoEvent;
  SetLastKey(key);
  switch (f->kind) {
    case FieldKind::Button:
      return number;
    case FieldKind::Check:
      if (kind == InputEventKind::HotKey) return NoEvent;
      *f->flag = *f->flag != 0 ? 0 : 1;
      return number;
    case FieldKind::Option:
      for (size_t i = 0; i < f->choices.size(); ++i) {
        const Choice& ch = f->choices[i];
        if (Inside(r, c, ch.row, ch.col, 1, 4 + static_cast<int>(ch.label.size()))) {
          SetChoice(*f, static_cast<int>(i) + 1);
          return number;
        }
      }
      return NoEvent;
    case FieldKind::List: {
      if (kind == InputEventKind::HotKey) return NoEvent;
      int line = f->top + (r - f->row);
      if (line < 1 || line > f->list->Count()) return NoEvent;
      f->current = line;
      return number;
    }
    case FieldKind::Entry:
      if (kind != InputEventKind::HotKey) {
        f->cursor = f->scroll + (c - f->col);
        KeepCursorVisible(*f);
      }
      return NoEvent;
    default:
      return NoEvent;
  }
}

namespace {

using KeyResult = std::optional<int>;  // an event (or NoEvent); none when the field ignores the key

// Enter where it completes the field: the field's event, and the focus moves to the next one.
int CompleteAndMoveOn(Window::Impl& w) {
  w.CommitEntry();
  int left = w.focus;
  int next = w.NextSelectable(w.focus, 1);
  if (next != 0) w.Focus(next);
  return left;
}

// Each kind of field's own keys; the keys it leaves alone may be hot keys.
KeyResult EntryKey(Window::Impl& w, Field& f, int key) {
  if (key == KeyEnter) return CompleteAndMoveOn(w);
  if (IsAltKey(key)) return std::nullopt;
  EditEntry(f, key);
  return NoEvent;
}

KeyResult ButtonKey(Window::Impl& w, int key) {
  if (key == KeyEnter || key == KeySpace) return w.focus;
  return std::nullopt;
}

KeyResult CheckKey(Window::Impl& w, Field& f, int key) {
  if (key == KeyEnter) return CompleteAndMoveOn(w);
  if (key != KeySpace) return std::nullopt;
  *f.flag = *f.flag != 0 ? 0 : 1;
  return w.focus;
}

KeyResult OptionKey(Window::Impl& w, Field& f, int key) {
  if (key == KeyEnter) return CompleteAndMoveOn(w);
  if (MoveChoice(f, key)) return NoEvent;
  return std::nullopt;
}

KeyResult ListKey(Window::Impl& w, Field& f, int key) {
  if (key == KeyEnter || MoveListRow(f, key)) return w.focus;
  if (f.letter_jumps && IsPrintable(key)) return JumpToLetter(f, key) ? w.focus : NoEvent;
  return std::nullopt;
}

KeyResult FieldKey(Window::Impl& w, Field& f, int key) {
  switch (f.kind) {
    case FieldKind::Entry:
      return EntryKey(w, f, key);
    case FieldKind::Button:
      return ButtonKey(w, key);
    case FieldKind::Check:
      return CheckKey(w, f, key);
    case FieldKind::Option:
      return OptionKey(w, f, key);
    case FieldKind::List:
      return ListKey(w, f, key);
    case FieldKind::Display:
      break;
  }
  return key == KeyEnter ? KeyResult(CompleteAndMoveOn(w)) : std::nullopt;
}

// Moving to another field: an entry being left delivers its own event first and the action
// waits until that event has been handled.
int GoTo(Window::Impl& w, int target, InputEventKind action, int key, int r, int c) {
  if (target == 0) return NoEvent;
  const Field* f = w.At(w.focus);
  if (f != nullptr && f->kind == FieldKind::Entry && target != w.focus) {
    w.CommitEntry();
    int left = w.focus;
    w.Focus(target);
    if (action != InputEventKind::None) w.deferred = {target, action, r, c, key};
    return left;
  }
  if (target != w.focus) w.Focus(target);  // the entry being edited keeps its text
  return action == InputEventKind::None ? NoEvent : w.Act(target, action, key, r, c);
}

// Tab and Shift-Tab: an entry, option group or list being left delivers its event.
int TabKey(Window::Impl& w, int key) {
  const Field* f = w.At(w.focus);
  int next = w.NextSelectable(w.focus, key == KeyTab ? 1 : -1);
  w.CommitEntry();
  int left = w.focus;
  if (next != 0) w.Focus(next);
  bool completes = f != nullptr && (f->kind == FieldKind::Entry || f->kind == FieldKind::Option ||
                                    f->kind == FieldKind::List);
  return completes ? left : NoEvent;
}

// A click goes to the field under it; the wheel scrolls the list under the pointer (or the
// focused one) and leaves the focus.
int MouseKey(Window::Impl& w, int key, int r, int c) {
  int wr = r - w.row + 1, wc = c - w.col + 1;
  int target = w.FieldAt(wr, wc);
  if (key == MouseWheelUp || key == MouseWheelDown) {
    Field* list = w.At(target);
    if (list == nullptr || list->kind != FieldKind::List) {
      Field* focused = w.At(w.focus);
      list = focused != nullptr && focused->kind == FieldKind::List ? focused : nullptr;
      target = w.focus;
    }
    if (list == nullptr) return NoEvent;
    return MoveListRow(*list, key) && target == w.focus ? target : NoEvent;
  }
  return GoTo(w, target, key == MouseLeft ? InputEventKind::Click : InputEventKind::DoubleClick,
              key, wr, wc);
}

// Hot keys: Alt+letter anywhere, the plain letter outside entries.
int HotKey(Window::Impl& w, int key) {
  char letter =
      IsAltKey(key) ? static_cast<char>('A' + key - KeyAltA) : (IsPrintable(key) ? Upper(key) : 0);
  if (letter < 'A' || letter > 'Z') return NoEvent;
  for (int n = 1; n <= static_cast<int>(w.fields.size()); ++n) {
    const Field& candidate = w.fields[n - 1];
    if (candidate.hot != letter || !w.Selectable(n)) continue;
    return GoTo(w, n,
                candidate.kind == FieldKind::Button ? InputEventKind::HotKey : InputEventKind::None,
                key, 0, 0);
  }
  for (const Prompt& p : w.prompts)
    if (p.hot == letter && w.Selectable(p.target))
      return GoTo(w, p.target, InputEventKind::None, key, 0, 0);
  return NoEvent;
}

}  // namespace

int Window::Impl::Handle(int key, int r, int c) {
  SetLastKey(key);
  if (key == KeyResize) {
    TerminalResized();
    return NoEvent;
  }
  if (key == KeyEsc) return focus;
  if (key == KeyTab || key == KeyShiftTab) return TabKey(*this, key);
  if (key == MouseLeft || key == MouseDoubleLeft || key == MouseWheelUp || key == MouseWheelDown)
    return MouseKey(*this, key, r, c);
  Field* f = At(focus);
  if (f == nullptr) return NoEvent;
  if (std::find(f->own_keys.begin(), f->own_keys.end(), key) != f->own_keys.end()) return focus;
  if (KeyResult result = FieldKey(*this, *f, key)) return *result;
  return HotKey(*this, key);
}

int Window::Accept() {
  Impl& w = *impl_;
  if (!w.open) return 0;
  if (w.completed || w.focus == 0) {
    w.completed = false;
    w.Focus(w.NextSelectable(0, 1));
  }
  const int rows = ScreenRows();
  const bool fifty = CanShowRows(50);
  for (;;) {
    w.changed = false;
    int event = NoEvent;
    if (w.follows_display && (ScreenRows() != rows || CanShowRows(50) != fifty)) return 0;
    if (w.deferred.field != 0) {
      Impl::Deferred d = w.deferred;
      w.deferred = {};
      if (d.field == w.focus) event = w.Act(d.field, d.kind, d.key, d.row, d.col);
    } else {
      InputEvent next;
      bool have = NextInput(next, 0);
      if (!have) {
        w.Paint();
        PresentNow();
        NextInput(next, -1);
      }
      event = w.Handle(next.key, next.row, next.col);
    }
    w.Paint();
    if (event != NoEvent) return event;
  }
}

void Window::PostKey(int key) {
  input.posted.push_back(key);
}

int Window::HandleKey(int key) {
  Impl& w = *impl_;
  w.changed = false;
  int event = w.Handle(key, input.mouse_row, input.mouse_col);
  w.Paint();
  PresentSoon();
  return event == NoEvent ? 0 : event;
}

int LastKey() {
  return input.last_key;
}
void SetLastKey(int key) {
  input.last_key = key;
}

bool KeyWaiting() {
  PresentSoon();
  if (!input.posted.empty() || input.waiting) return true;
  InputEvent event;
  if (!CurrentDisplay().Wait(event, 0)) return false;
  if (event.key == KeyResize) {
    TerminalResized();
    PresentNow();
    return false;
  }
  input.waiting = event;
  return true;
}

int ReadKey() {
  if (!KeyWaiting()) return KeyNone;
  InputEvent event;
  NextInput(event, 0);
  input.mouse_row = event.row;
  input.mouse_col = event.col;
  SetLastKey(event.key);
  return event.key;
}

void Tone(int hertz, int centiseconds) {
  CurrentDisplay().Beep(hertz, centiseconds);
}

void ResetWindowSystem() {
  ResetScreen();
  ResetInputState();
  ResetStopMessages();
  SetRedrawHandler(nullptr);
}

}  // namespace lymvex::platform
