// The inside of a window: its fields and their state, shared by the drawing and the event code.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/window_system.h"

namespace lymvex::platform {

enum class FieldKind { Display, Entry, Button, Check, Option, List };

// What a deferred action does to its field: a hot key presses a button, a click acts on the spot.
enum class InputEventKind { None, HotKey, Click, DoubleClick };

struct Choice {
  int row = 0, col = 0;
  std::string label;  // without "&"
  int hot_pos = -1;   // index of the hot letter in label, or -1
};

struct Field {
  FieldKind kind = FieldKind::Display;
  int row = 0, col = 0;
  int width = 0;   // columns of a display, entry, list or button
  int height = 1;  // rows of a list or button
  int max_chars = 0;
  uint8_t attr = 0;
  TextRef ref;
  uint8_t* flag = nullptr;
  EntryList* list = nullptr;
  std::vector<std::string> lines;  // a button's rows, a check box's label (without "&")
  int hot_line = 0, hot_pos = -1;
  char hot = 0;  // upper-case hot letter, or 0
  bool hidden = false;
  std::string shown;  // the display's or option's value as last redrawn
  // Entry editing.
  std::string edit, at_focus;
  int cursor = 0, scroll = 0;
  bool overwrite = false;
  // Option group.
  std::vector<Choice> choices;
  int chosen = 0;  // 1-based choice, 0 for none
  // List.
  int current = 0, top = 1;
  bool letter_jumps = false;  // plain letters find entries instead of pressing hot keys
  int wheel_lines = 0;        // 0: the wheel moves the bar a row; else it scrolls this many
  std::function<Window::ListLook(std::string_view)> look;
  bool names = false;  // the text is a file name in UTF-8 (HoldsNames)
  // Any field: keys that are the program's while the field has the focus.
  std::vector<int> own_keys;
};

struct Prompt {
  int row = 0, col = 0;
  std::string label;
  int hot_pos = -1;
  char hot = 0;
  int target = 0;
};

struct Window::Impl {
  int row = 1, col = 1, rows = 1, cols = 1;
  bool centre_row = false, centre_col = false;
  uint8_t attr = 0x07;
  std::vector<Cell> base;     // background and the window's own texts
  std::vector<Cell> cells;    // what the window shows now
  std::vector<Field> fields;  // field n is fields[n - 1]
  std::vector<Prompt> prompts;
  bool open = false;
  int focus = 0;
  bool changed = false;
  bool completed = false;
  bool follows_display = false;  // Accept returns 0 when the display's rows change
  // An action that waits for the entry's event to be handled first (a click, a hot key).
  struct Deferred {
    int field = 0;
    InputEventKind kind = InputEventKind::None;
    int row = 0, col = 0;
    int key = 0;
  } deferred;

  Field* At(int number) {
    return number >= 1 && number <= static_cast<int>(fields.size()) ? &fields[number - 1] : nullptr;
  }
  const Field* At(int number) const { return const_cast<Impl*>(this)->At(number); }
  void Place();
  void Paint();  // cells = base + prompts + visible fields
  void LoadShown(Field& f);
  void Focus(int number);
  bool Selectable(int number) const;
  int NextSelectable(int from, int step) const;
  void CommitEntry();
  // Keys and mouse; return the field number of an event, or 0.
  int Handle(int key, int row, int col);
  int Act(int field, InputEventKind kind, int key, int row, int col);
  int FieldAt(int row, int col) const;  // window coordinates
};

// The windows in drawing order, bottom first.
std::vector<Window::Impl*>& OpenWindows();

// An entry's characters: a name's UTF-8 characters (a byte that starts none alone), any other
// entry's bytes; and their count.
std::vector<std::string> EntryCharacters(const Field& f);
int EntryLength(const Field& f);

}  // namespace lymvex::platform
