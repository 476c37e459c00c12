// The window's event engine: keys and the mouse in, field events out.
#include <algorithm>
#include <deque>
#include <optional>

#include "platform/terminal/display.h"
#include "platform/terminal/redraw.h"
#include "platform/terminal/window_impl.h"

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
  int size = static_cast<int>(f.edit.size());
  f.cursor = std::clamp(f.cursor, 0, size);
  // A full field keeps its cursor on the last character rather than scrolling past it.
  int at = (f.cursor == size && size == f.max_chars && size > 0) ? f.cursor - 1 : f.cursor;
  if (at < f.scroll) f.scroll = at;
  if (at - f.scroll >= f.width) f.scroll = at - f.width + 1;
  if (size <= f.width) f.scroll = 0;
}

void EditEntry(Field& f, int key) {
  switch (key) {
    case KeyLeft:
      --f.cursor;
      break;
    case KeyRight:
      ++f.cursor;
      break;
    case KeyHome:
      f.cursor = 0;
      break;
    case KeyEnd:
      f.cursor = static_cast<int>(f.edit.size());
      break;
    case KeyInsert:
      f.overwrite = !f.overwrite;
      break;
    case KeyBackspace:
      if (f.cursor > 0) f.edit.erase(--f.cursor, 1);
      break;
    case KeyDelete:
      if (f.cursor < static_cast<int>(f.edit.size())) f.edit.erase(f.cursor, 1);
      break;
    default:
      if (!IsPrintable(key)) break;
      if (f.overwrite && f.cursor < static_cast<int>(f.edit.size())) {
        f.edit[f.cursor++] = static_cast<char>(key);
      } else if (static_cast<int>(f.edit.size()) < f.max_chars) {
        f.edit.insert(f.edit.begin() + f.cursor++, static_cast<char>(key));
      }
      break;
  }
  KeepCursorVisible(f);
}

// Moves a list's current row; true when it changed.
bool MoveListRow(Field& f, int key) {
  int count = f.list->Count();
  if (count == 0) return false;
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
    f->cursor = static_cast<int>(f->edit.size());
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
      int row = f->top + (r - f->row);
      if (row < 1 || row > f->list->Count()) return NoEvent;
      f->current = row;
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

int Window::Impl::Handle(int key, int r, int c) {
  SetLastKey(key);
  Field* f = At(focus);
  FieldKind kind = f != nullptr ? f->kind : FieldKind::Display;
  bool in_entry = f != nullptr && kind == FieldKind::Entry;

  // Moving to another field: an entry being left delivers its own event first and the action
  // waits until that event has been handled.
  auto go_to = [&](int target, InputEventKind action, int ar, int ac) -> int {
    if (target == 0) return NoEvent;
    if (in_entry && target != focus) {
      CommitEntry();
      int left = focus;
      Focus(target);
      if (action != InputEventKind::None) deferred = {target, action, ar, ac, key};
      return left;
    }
    if (target != focus) Focus(target);  // the entry being edited keeps its text
    return action == InputEventKind::None ? NoEvent : Act(target, action, key, ar, ac);
  };

  if (key == KeyResize) {
    TerminalResized();
    return NoEvent;
  }
  if (key == KeyEsc) return focus;
  if (key == KeyTab || key == KeyShiftTab) {
    int next = NextSelectable(focus, key == KeyTab ? 1 : -1);
    if (in_entry) CommitEntry();
    int left = focus;
    if (next != 0) Focus(next);
    bool completes =
        kind == FieldKind::Entry || kind == FieldKind::Option || kind == FieldKind::List;
    return f != nullptr && completes ? left : NoEvent;
  }
  if (key == MouseLeft || key == MouseDoubleLeft || key == MouseWheelUp || key == MouseWheelDown) {
    int wr = r - row + 1, wc = c - col + 1;
    int target = FieldAt(wr, wc);
    if (key == MouseWheelUp || key == MouseWheelDown) {
      // The wheel scrolls the list under the pointer (or the focused one) and leaves the focus.
      Field* list = At(target);
      if (list == nullptr || list->kind != FieldKind::List) {
        list = kind == FieldKind::List ? f : nullptr;
        target = focus;
      }
      if (list == nullptr) return NoEvent;
      return MoveListRow(*list, key) && target == focus ? target : NoEvent;
    }
    return go_to(target, key == MouseLeft ? InputEventKind::Click : InputEventKind::DoubleClick, wr,
                 wc);
  }
  if (f == nullptr) return NoEvent;

  if (key == KeyEnter) {
    switch (kind) {
      case FieldKind::Button:
      case FieldKind::List:
        return focus;
      default: {
        if (in_entry) CommitEntry();
        int left = focus;
        int next = NextSelectable(focus, 1);
        if (next != 0) Focus(next);
        return left;
      }
    }
  }
  if (key == KeySpace && kind == FieldKind::Button) return focus;
  if (key == KeySpace && kind == FieldKind::Check) {
    *f->flag = *f->flag != 0 ? 0 : 1;
    return focus;
  }
  if (in_entry && !IsAltKey(key)) {
    EditEntry(*f, key);
    return NoEvent;
  }
  if (kind == FieldKind::Option && MoveChoice(*f, key)) return NoEvent;
  if (kind == FieldKind::List && MoveListRow(*f, key)) return focus;

  // Hot keys: Alt+letter anywhere, the plain letter outside entries.
  char letter =
      IsAltKey(key) ? static_cast<char>('A' + key - KeyAltA) : (IsPrintable(key) ? Upper(key) : 0);
  if (letter < 'A' || letter > 'Z') return NoEvent;
  for (int n = 1; n <= static_cast<int>(fields.size()); ++n) {
    const Field& candidate = fields[n - 1];
    if (candidate.hot != letter || !Selectable(n)) continue;
    return go_to(
        n, candidate.kind == FieldKind::Button ? InputEventKind::HotKey : InputEventKind::None, 0,
        0);
  }
  for (const Prompt& p : prompts)
    if (p.hot == letter && Selectable(p.target)) return go_to(p.target, InputEventKind::None, 0, 0);
  return NoEvent;
}

int Window::Accept() {
  Impl& w = *impl_;
  if (!w.open) return 0;
  if (w.completed || w.focus == 0) {
    w.completed = false;
    w.Focus(w.NextSelectable(0, 1));
  }
  for (;;) {
    w.changed = false;
    int event = NoEvent;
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
    if (event != NoEvent) {
      w.event_field = event;
      return event;
    }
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
  if (event == NoEvent) return 0;
  w.event_field = event;
  return event;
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
