#include "platform/terminal/window_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/headless.h"

namespace lymvex::platform {
namespace {

// A small dialog: an entry, a two-row button, a check box, an option group, a list and a button.
struct Dialog {
  std::string name = "abc";
  uint8_t ticked = 0;
  std::string choice;
  EntryList items{6};
  Window w{5, 11, 12, 50, 0x70};
  int entry, ok, check, option, list, cancel;
  Dialog() {
    for (const char* item : {"one", "two", "three", "four"}) items.Add(item);
    w.Text(1, 1, "Title", 0x71);
    w.AddPrompt(2, 2, "&Name:", 1);
    entry = w.AddEntry(2, 8, 5, 10, BindString(name));
    ok = w.AddButton(4, 2, " &Ok |");
    check = w.AddCheck(6, 2, "&Tick", ticked);
    option = w.AddOption(BindString(choice));
    w.AddChoice(option, 7, 2, "AA");
    w.AddChoice(option, 7, 12, "BB");
    w.AddChoice(option, 7, 22, "CC");
    list = w.AddList(8, 30, 2, 6, items);
    cancel = w.AddButton(10, 2, "&Cancel");
    w.Open();
  }
};

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override { UseHeadless(); }
};

TEST_F(WindowSystem, OpeningDrawsTheWindowAndClosingRestoresTheScreen) {
  ClearScreen('.', 0x07);
  {
    Dialog d;
    EXPECT_EQ(ScreenText(5, 11, 5), "Title");
    EXPECT_EQ(ScreenCell(5, 11).attr, 0x71);
    EXPECT_EQ(ScreenText(6, 12, 5), "Name:");
    EXPECT_EQ(ScreenCell(6, 12).attr, 0x74);  // the hot letter
    EXPECT_EQ(ScreenText(6, 18, 5), "abc  ");
    EXPECT_EQ(ScreenText(8, 12, 4), " Ok ");
    EXPECT_EQ(ScreenText(9, 12, 4), "    ");  // the blank second row of the button
    EXPECT_EQ(ScreenCell(9, 12).attr, ScreenCell(8, 12).attr);
    EXPECT_EQ(ScreenText(10, 12, 8), "[ ] Tick");
    EXPECT_EQ(ScreenText(12, 40, 6), "one   ");
    EXPECT_EQ(d.w.FocusField(), d.entry);
  }
  EXPECT_EQ(ScreenText(5, 11, 5), ".....");
  EXPECT_EQ(ScreenCell(5, 11).attr, 0x07);
}

TEST_F(WindowSystem, EnterAcceptsTheEntryAndMovesOn) {
  Dialog d;
  ScriptKeys({KeyBackspace});
  ScriptText("xy");
  ScriptKeys({KeyEnter});
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(d.name, "abxy");
  EXPECT_TRUE(d.w.FieldChanged());
  EXPECT_EQ(d.w.FocusField(), d.ok);
  EXPECT_EQ(LastKey(), KeyEnter);
}

TEST_F(WindowSystem, EntryEditingKeys) {
  struct Case {
    std::vector<int> keys;
    std::string result;
  } cases[] = {
      {{KeyHome, 'z'}, "zabc"},
      {{KeyLeft, KeyDelete}, "ab"},
      {{KeyHome, KeyInsert, 'z', 'y'}, "zyc"},
      {{'1', '2', '3', '4', '5', '6', '7', '8'}, "abc1234567"},  // 10 characters at most
      {{KeyHome, KeyRight, KeyBackspace, KeyEnd, '!'}, "bc!"},
      // The readline keys: start and end, clear to the start or the end, a word back.
      {{KeyCtrlA, 'z', KeyCtrlE, 'y'}, "zabcy"},
      {{KeyLeft, KeyCtrlU}, "c"},
      {{KeyLeft, KeyLeft, KeyCtrlK, 'x'}, "ax"},
      {{' ', 'd', 'e', ' ', ' ', KeyCtrlW}, "abc "},
      {{' ', 'd', 'e', KeyLeft, KeyCtrlW, KeyCtrlW}, "e"},
      {{KeyCtrlA, KeyCtrlW, KeyCtrlU, 'q'}, "qabc"},
  };
  for (const auto& c : cases) {
    UseHeadless();
    Dialog d;
    for (int key : c.keys) ScriptKeys({key});
    ScriptKeys({KeyTab});
    EXPECT_EQ(d.w.Accept(), d.entry);
    EXPECT_EQ(d.name, c.result) << c.result;
  }
}

TEST_F(WindowSystem, TheCursorShowsWhetherTheEntryOverwrites) {
  Dialog d;
  ScriptInspect([] { EXPECT_FALSE(CursorShowsOverwrite()); });
  ScriptKeys({KeyInsert});
  ScriptInspect([] { EXPECT_TRUE(CursorShowsOverwrite()); });
  ScriptKeys({KeyInsert});
  ScriptInspect([] { EXPECT_FALSE(CursorShowsOverwrite()); });
  ScriptKeys({KeyInsert, KeyTab});  // overwriting ends with the entry
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_FALSE(CursorShowsOverwrite());
}

// An entry of names keeps what is typed as UTF-8, the file system's bytes: a character of code
// page 437 as its UTF-8 form, one that code page 437 has not as itself; each is one cell and is
// erased whole, and the limit counts bytes.
TEST_F(WindowSystem, AnEntryOfNamesKeepsUtf8AndEditsByCharacters) {
  std::string name;
  Window w(1, 1, 3, 40, 0x70);
  const int entry = w.AddEntry(2, 2, 6, 8, BindString(name));
  w.HoldsNames(entry);
  w.Open();
  ScriptText("caf\x82");                                 // é, as its code page 437 key
  ScriptKeys({KeyUnicode + 0x142, KeyUnicode + 0x142});  // ł twice: the second is past 8 bytes
  ScriptInspect([] {
    EXPECT_EQ(ScreenText(2, 2, 6), "caf\x82? ");
    EXPECT_EQ(ScreenCell(2, 6).wide, U'\u0142');
  });
  ScriptKeys({KeyLeft, KeyBackspace, 'e', KeyEnter});
  EXPECT_EQ(w.Accept(), entry);
  EXPECT_EQ(name, "cafe\xC5\x82");
}

TEST_F(WindowSystem, ABoundValueLongerThanTheLimitIsKeptWhole) {
  Dialog d;
  d.name = "0123456789abcdef";
  d.w.Redraw(d.entry);
  ScriptKeys({'x', KeyTab});
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(d.name, "0123456789abcdef");
  EXPECT_FALSE(d.w.FieldChanged());
}

TEST_F(WindowSystem, LongTextScrollsInTheEntryAndShowsItsStartOnceLeft) {
  Dialog d;
  ScriptText("defgh");
  ScriptKeys({KeyEsc});
  d.w.Accept();
  EXPECT_EQ(ScreenText(6, 18, 5), "efgh ");
  ScriptKeys({KeyTab});
  d.w.Accept();
  EXPECT_EQ(ScreenText(6, 18, 5), "abcde");
}

TEST_F(WindowSystem, AClickOrHotKeyInTheEntryBeingEditedKeepsItsText) {
  Dialog d;
  ScriptText("d");
  ScriptClick(6, 19);
  ScriptKeys({AltKeyFor('n'), 'e', KeyEnter});
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(d.name, "aebcd");
}

TEST_F(WindowSystem, TheWheelScrollsAListWithoutTakingTheFocus) {
  Dialog d;
  ScriptWheel(12, 40, false);
  ScriptKeys({KeyEsc});
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(d.w.ListRow(d.list), 2);
  EXPECT_EQ(d.w.FocusField(), d.entry);
}

TEST_F(WindowSystem, EscDeliversTheFocusedFieldsEventWithoutStoringTheEntry) {
  Dialog d;
  ScriptText("zz");
  ScriptKeys({KeyEsc});
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(LastKey(), KeyEsc);
  EXPECT_EQ(d.name, "abc");
}

TEST_F(WindowSystem, HotKeysSelectAndPress) {
  Dialog d;
  ScriptKeys({AltKeyFor('c')});
  EXPECT_EQ(d.w.Accept(), d.entry);  // leaving the entry comes first
  EXPECT_EQ(d.w.Accept(), d.cancel);
  ScriptKeys({'t'});  // a plain letter outside an entry
  ScriptKeys({KeySpace});
  EXPECT_EQ(d.w.Accept(), d.check);
  EXPECT_EQ(d.ticked, 1);
  ScriptKeys({'n', 'q', KeyEnter});  // the prompt's hot key selects the entry; then q is typed
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(d.name, "abcq");
}

TEST_F(WindowSystem, AnActionAfterTheEntryEventIsDroppedWhenTheHandlerMovesTheFocus) {
  Dialog d;
  ScriptClick(14, 13);  // Cancel
  EXPECT_EQ(d.w.Accept(), d.entry);
  d.w.Select(d.entry);
  ScriptKeys({KeyEsc});
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(LastKey(), KeyEsc);
}

TEST_F(WindowSystem, CheckBoxOptionGroupAndList) {
  Dialog d;
  d.w.Select(d.check);
  ScriptClick(10, 12);
  EXPECT_EQ(d.w.Accept(), d.check);
  EXPECT_EQ(d.ticked, 1);
  EXPECT_EQ(ScreenText(10, 12, 3), "[X]");

  d.w.Select(d.option);
  ScriptKeys({KeyUp, KeyRight, KeyEnter});  // none: Up takes the last, Right wraps to the first
  EXPECT_EQ(d.w.Accept(), d.option);
  EXPECT_EQ(d.choice, "AA");
  EXPECT_EQ(d.w.FocusField(), d.list);
  ScriptClick(11, 33);  // a click on a choice completes the group
  EXPECT_EQ(d.w.Accept(), d.option);
  EXPECT_EQ(d.choice, "CC");

  d.w.Select(d.list);
  ScriptKeys({KeyDown});
  EXPECT_EQ(d.w.Accept(), d.list);
  EXPECT_EQ(d.w.ListRow(d.list), 2);
  ScriptKeys({KeyEnd});
  d.w.Accept();
  EXPECT_EQ(ScreenText(12, 40, 5), "three");
  EXPECT_EQ(ScreenText(13, 40, 4), "four");
  ScriptWheel(12, 40, true);
  d.w.Accept();
  EXPECT_EQ(d.w.ListRow(d.list), 3);
  ScriptDoubleClick(12, 41);
  EXPECT_EQ(d.w.Accept(), d.list);
  EXPECT_EQ(LastKey(), MouseDoubleLeft);
  EXPECT_EQ(d.w.ListRow(d.list), 3);
}

TEST_F(WindowSystem, ALetterInAListThatJumpsFindsTheNextEntryStartingWithIt) {
  Dialog d;
  d.w.JumpByLetter(d.list);
  d.w.Select(d.list);
  struct Step {
    int key;
    int row;
  } steps[] = {{'t', 2}, {'T', 3}, {'t', 2}, {'f', 4}, {'o', 1}};
  for (const Step& s : steps) {
    ScriptKeys({s.key});
    EXPECT_EQ(d.w.Accept(), d.list) << char(s.key);
    EXPECT_EQ(d.w.ListRow(d.list), s.row) << char(s.key);
  }
  // A letter no entry starts with does nothing, the hot key's letter included; Alt+C presses.
  ScriptKeys({'c', 'x', AltKeyFor('c')});
  EXPECT_EQ(d.w.Accept(), d.cancel);
  EXPECT_EQ(d.w.ListRow(d.list), 1);
}

TEST_F(WindowSystem, TabSkipsHiddenFieldsAndPostedKeysComeFirst) {
  Dialog d;
  d.w.Hide(d.ok);
  EXPECT_EQ(ScreenText(8, 12, 4), "    ");
  ScriptKeys({KeyTab});
  EXPECT_EQ(d.w.Accept(), d.entry);
  EXPECT_EQ(d.w.FocusField(), d.check);
  d.w.Show(d.ok);
  d.w.Select(d.cancel);
  d.w.PostKey(KeyEnter);
  EXPECT_EQ(d.w.Accept(), d.cancel);
  EXPECT_TRUE(ScriptEmpty());
}

TEST_F(WindowSystem, CompletionAndRedrawFromTheBinding) {
  Dialog d;
  d.w.Complete();
  EXPECT_TRUE(d.w.Completed());
  EXPECT_EQ(d.w.FocusField(), 0);
  d.name = "new";
  d.w.Redraw(d.entry);
  EXPECT_EQ(ScreenText(6, 18, 5), "new  ");
}

TEST_F(WindowSystem, AWaitWithoutScriptedInputFailsAtOnce) {
  Dialog d;
  EXPECT_THROW(d.w.Accept(), ScriptExhausted);
  EXPECT_FALSE(KeyWaiting());
  ScriptPauses(2);
  ScriptKeys({'a'});
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKey(), 'a');
}

TEST_F(WindowSystem, ColourTableAndDisplaySize) {
  ColourTable table = SaveColourTable();
  table[0x70] = 0x1F;
  RestoreColourTable(table);
  {
    Window w(1, 1, 2, 2, 0x70);
    w.Open();
    EXPECT_EQ(ScreenCell(1, 1).attr, 0x1F);
  }
  ResetColourTable();
  EXPECT_EQ(SaveColourTable()[0x70], 0x70);
  EXPECT_TRUE(SetDisplaySize(50, 80));
  EXPECT_EQ(ScreenRows(), 50);
  UseHeadless(25);
  EXPECT_FALSE(SetDisplaySize(50, 80));
  EXPECT_EQ(ScreenRows(), 25);
}

TEST_F(WindowSystem, CentredWindowAndStopMessage) {
  Window w(Centred, Centred, 9, 53, 0x70);
  EXPECT_EQ(w.Row(), 9);
  EXPECT_EQ(w.Col(), 15);
  ScriptKeys({KeyEnter});
  StopMessage("Cause: x\n\rError: 2\n\r");
  ASSERT_EQ(StopMessagesShown().size(), 1u);
  EXPECT_TRUE(ScriptEmpty());
}

// What the terminal's Esc means with the character that came right behind it.
TEST(TerminalKeys, EscWithACharacterIsAltOrNothingButNeverEscForAPrintable) {
  struct Case {
    int ch;
    int key;
  } cases[] = {
      {'o', AltKeyFor('O')}, {'O', AltKeyFor('O')}, {'x', AltKeyFor('X')}, {'5', KeyNone},
      {'[', KeyNone},        {' ', KeyNone},        {0xE9, KeyNone},  // Alt+é
      {27, KeyEsc},          {'\r', KeyEsc},        {127, KeyEsc},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyForEscWith(c.ch), c.key) << c.ch;
}

TEST(EntryList, KeepsFixedWidthEntriesAndSortsThemPadded) {
  EntryList list(5, 3);
  EXPECT_TRUE(list.Add("b"));
  EXPECT_TRUE(list.Add("abcdefg"));
  EXPECT_TRUE(list.Add("a\x10"));
  EXPECT_FALSE(list.Add("full"));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(1), "b    ");
  EXPECT_EQ(list.Get(2), "abcde");
  EXPECT_EQ(list.Get(9), "     ");
  list.Sort();
  EXPECT_EQ(list.Get(1), "a\x10   ");
  EXPECT_EQ(list.Get(2), "abcde");
  list.Empty();
  EXPECT_EQ(list.Count(), 0);
}

// Sorting compares the padded entries: a character below the blank sorts before the end of a
// shorter entry, one above it after; equal entries keep their order.
TEST(EntryList, SortsByPaddedBytesAcrossManyEntries) {
  EntryList list(8);
  const std::string added[] = {"ab", "ab\x10", "ab\xE9", "ab!", "", "  x", "ab   ", "a"};
  for (const std::string& entry : added) ASSERT_TRUE(list.Add(entry));
  list.Sort();
  const std::string sorted[] = {"", "  x", "a", "ab\x10", "ab", "ab", "ab!", "ab\xE9"};
  ASSERT_EQ(list.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(list.Get(i + 1), sorted[i] + std::string(8 - sorted[i].size(), ' ')) << i;
  }
  // An entry added after sorting comes last.
  ASSERT_TRUE(list.Add("0"));
  EXPECT_EQ(list.Get(9), "0       ");

  EntryList lines(255);
  for (int i = 0; i < 30000; ++i) ASSERT_TRUE(lines.Add(std::to_string(29999 - i) + "   "));
  lines.Sort();
  std::vector<std::string> expected;
  for (int i = 0; i < 30000; ++i) expected.push_back(std::to_string(i));
  std::sort(expected.begin(), expected.end());
  for (int i = 0; i < 30000; i += 1013) {
    EXPECT_EQ(lines.Get(i + 1), expected[i] + std::string(255 - expected[i].size(), ' '));
  }
}

// A terminal made too short for 50 lines takes the display back to 25, whether the resize comes
// while a dialog waits or while long work polls the keys; a tall enough one keeps 50.
TEST_F(WindowSystem, AResizeBelowFiftyRowsLeavesFiftyLineMode) {
  for (bool while_polling : {false, true}) {
    UseHeadless(50);
    ASSERT_TRUE(SetDisplaySize(50, 80));
    Window w(1, 1, 5, 20, 0x70);
    const int ok = w.AddButton(2, 2, " &Ok ");
    w.Open();
    SetTerminalRows(60);
    ScriptResize(60, 100);
    if (while_polling) {
      EXPECT_FALSE(KeyWaiting());
    } else {
      ScriptKeys({KeyEnter});
      EXPECT_EQ(w.Accept(), ok);
    }
    EXPECT_EQ(ScreenRows(), 50) << while_polling;
    SetTerminalRows(30);
    ScriptResize(30, 80);
    if (while_polling) {
      EXPECT_FALSE(KeyWaiting());
    } else {
      ScriptKeys({KeyEnter});
      EXPECT_EQ(w.Accept(), ok);
    }
    EXPECT_EQ(ScreenRows(), 25) << while_polling;
    EXPECT_FALSE(CanShowRows(50));
    EXPECT_FALSE(SetDisplaySize(50, 80));
  }
}

}  // namespace
}  // namespace lymvex::platform
