// The window system: one engine for every dialog of the program, drawing into a virtual PC text
// screen (80x25 or 80x50 cells of a code page 437 byte and an attribute) that a terminal backend
// or the headless backend of the tests shows.
//
// How a dialog uses it:
//   Window w(1, 1, 25, 80, 0x70);          // row, column (0 = centred), rows, columns, attribute
//   w.Text(3, 5, "Some text", 0x78);        // the window's own texts and frame (CP437 bytes)
//   w.Repeat(1, 1, 80, 0xDB, 0x76);
//   w.AddPrompt(5, 10, "Input file &name:", 1);       // hot key selects field 1
//   int name = w.AddEntry(5, 27, 48, 48, BindText(InputFileName));  // fields count 1, 2, ...
//   int ok = w.AddButton(23, 23, "    &Ok    |");
//   w.Open();                               // draws it over what is there; Close() restores that
//   for (;;) {
//     int field = w.Accept();               // waits for the next field event
//     if (LastKey() == KeyEsc) ...; if (field == ok) break;
//   }
//   w.Close();                              // the destructor closes too
// Field numbers are given in the order the fields are added, starting at 1; prompts and texts
// are not fields. Bindings: TextRef (a getter and a setter; the layers above bind a FixedText with
// BindText), uint8_t& for check boxes, EntryList& for lists.
//
// When an event comes (the keys and the mouse follow the contract in docs/ARCHITECTURE.md):
//   entry    Enter, or leaving it by Tab, Shift-Tab, a click or a hot key (the entry's event
//            comes first, the click's or hot key's action follows if the focus is still there);
//            the text is written to the binding then. FieldChanged() tells whether it changed.
//   button   Enter, Space, a click or its hot key (the focus moves to it).
//   check    Space or a click toggles it and delivers the event; Enter delivers it unchanged.
//   option   Enter, Tab, Shift-Tab or a click on a choice; the arrows only move the choice.
//   list     a new current row (keys, click, wheel, a letter jump), Enter, a double-click, or
//            leaving by Tab.
//   any      Esc delivers an event for the field with the focus, with LastKey() == KeyEsc.
// After Enter and Tab the focus has already moved on when the event arrives; the handler may
// Select() another field.
//
// Tests: platform/headless.h starts the headless backend, scripts keys and clicks and reads the
// screen's cells; a wait for input that the script does not have throws ScriptExhausted at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/lists/entry_list.h"
#include "platform/terminal/cell.h"
#include "platform/terminal/keys.h"

namespace lymvex::platform {

// A bound text: the field shows get() and an entry or option group writes through set().
struct TextRef {
  std::function<std::string()> get;
  std::function<void(std::string_view)> set;
};
TextRef BindString(std::string& value);

// The window system's start state (no windows, a blank 80x25 screen, identity colour table, last
// key 0): start-up and every test call it. It keeps the backend in use.
void ResetWindowSystem();

// ---- the screen -------------------------------------------------------------------------------

int ScreenRows();
int ScreenCols();
// Switches the display between 25 and 50 lines of 80 columns; false (and nothing changes) when
// the terminal cannot show that many rows.
bool SetDisplaySize(int rows, int cols);
bool CanShowRows(int rows);
// Fills the whole screen (under every window) with one character and attribute.
void ClearScreen(uint8_t ch, uint8_t attr);
// The screen as the user sees it now: 1-based, a blank 0x07 cell outside.
Cell ScreenCell(int row, int col);
// Sends the screen to the terminal at once, where long work would wait for its next flush: for
// the first sight of what the user waits for.
void ShowScreenNow();

// The colour-translation table, applied to every attribute when it is drawn.
using ColourTable = std::array<uint8_t, 256>;
ColourTable SaveColourTable();
void ResetColourTable();  // no translation
void RestoreColourTable(const ColourTable& table);

// ---- keys and sounds ----------------------------------------------------------------------------

int LastKey();
void SetLastKey(int key);
// Non-blocking: whether a key (or posted key) is waiting; ReadKey() takes it (0 when none) and
// makes it the last key. Both flush the screen to the terminal now and then, for long work.
bool KeyWaiting();
int ReadKey();
// A tone of the given pitch and length in hundredths of a second (the terminal bell).
void Tone(int hertz, int centiseconds);

// The platform's stop message: a modal box with the text (lines split at LF / CR) and an Ok
// button; returns when the user ends it.
void StopMessage(std::string_view text);

// ---- windows
// -------------------------------------------------------------------------------------

constexpr int Centred = 0;

class Window {
 public:
  // Row and column 1-based on the screen; Centred puts the window at screen/2 - size/2 + 1.
  Window(int row, int col, int rows, int cols, uint8_t attr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window's own texts and frames (drawn under the fields, in window coordinates).
  void Text(int row, int col, std::string_view cp437, uint8_t attr);
  void Repeat(int row, int col, int count, uint8_t ch, uint8_t attr);
  // The program's block frame around the whole window: solid blocks down both sides and in the
  // corners, Top between the corners of the first row and Bottom between those of the last.
  void BlockFrame(uint8_t top, uint8_t bottom, uint8_t attr);

  // Fields; each returns its field number. "&" marks a hot key, "|" ends a button's row.
  void AddPrompt(int row, int col, std::string_view text, int target_field);
  int AddDisplay(int row, int col, int width, TextRef value, uint8_t attr);
  int AddEntry(int row, int col, int columns, int max_chars, TextRef value);
  int AddButton(int row, int col, std::string_view text);
  int AddCheck(int row, int col, std::string_view text, uint8_t& value);
  // An option group: its value is the text (without "&") of the chosen choice.
  int AddOption(TextRef value);
  void AddChoice(int option_field, int row, int col, std::string_view text);
  int AddList(int row, int col, int rows, int cols, EntryList& entries);
  // In this list a plain character moves to the next entry that starts with it (without case,
  // wrapping) instead of acting as a hot key; Alt+letter stays the hot key.
  void JumpByLetter(int list_field);
  // One step of the wheel scrolls this list by lines (the bar moving with its rows) instead of
  // moving its bar one row.
  void WheelScrolls(int list_field, int lines);
  // How a list shows an entry: the text for its row and the spans drawn in another colour.
  struct ListLook {
    std::string text;
    std::vector<std::pair<int, int>> marks;  // 0-based column and length
    uint8_t mark_attr = 0;
  };
  void ShowListAs(int list_field, std::function<ListLook(std::string_view entry)> look);
  // The field (an entry, a list or a display) holds file names: the file system's bytes, UTF-8.
  // Each character takes a cell, shown as itself (see Cell); typed keys go in as UTF-8 (an
  // entry's limit counts bytes). A longer text than the field is cut with a mark: a list's at
  // its end, a display's at its start, where a folder's own name is. A list of names shows in
  // the column to its right whether more of it lies above or below.
  void HoldsNames(int field);
  // While the field has the focus these keys are the program's: each delivers the field's event
  // at once, with LastKey() the key, before the field or a hot key acts on it.
  void OwnKeys(int field, std::vector<int> keys);

  // Opens the window on top of the screen with every field shown and the focus on the first
  // field that can be selected; Close() takes it away and shows what was under it.
  void Open();
  void Close();
  bool IsOpen() const;
  void ToFront();

  // Waits for the next field event and returns its field number. After Complete() it starts
  // again at the first field.
  int Accept();
  // From now on Accept also returns, with 0, when the display changes its number of rows (a
  // terminal too small for 50 lines takes it back to 25) or the terminal starts or stops having
  // room for 50 lines, so that the window can be laid out again.
  void FollowDisplaySize();
  int FocusField() const;     // 0 when no field has the focus (after Complete())
  bool FieldChanged() const;  // the user changed the entry during the last event
  void Select(int field);
  // Queues a key press, handled before the next key of the user.
  void PostKey(int key);
  // Asks the window to complete its input: no field is selected any more.
  void Complete();
  bool Completed() const;
  // Handles one key as if the user typed it in the focused field, at once (for long work);
  // returns the field number of the event it made (which is not queued), or 0.
  int HandleKey(int key);

  void Hide(int field);
  void Show(int field);
  bool IsHidden(int field) const;
  // Redraws one field, or all, from their bindings (an entry takes its bound value again).
  void Redraw(int field);
  void RedrawAll();

  // Lists: the 1-based current row (0 for an empty list) and setting it.
  int ListRow(int list_field) const;
  void SetListRow(int list_field, int row);
  // The entry shown in the list's first row, and setting it (as far as the current row stays
  // in sight).
  int ListTop(int list_field) const;
  void SetListTop(int list_field, int top);

  int Row() const;  // placement on the screen, after centring
  int Col() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lymvex::platform
