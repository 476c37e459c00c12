// The byte strings terminals send for the keys of the window system, whatever their terminfo
// entry says: xterm's, the VT220 family's (screen, tmux, rxvt) and the Linux console's forms of
// the arrows, Home, End, Insert, Delete, PgUp, PgDn, Shift-Tab, F1 to F12 and the keypad's Enter,
// and the forms with a modifier (Ctrl+Home as Esc [ 1 ; 5 H), which mean the key itself. The
// terminal backend hands them to curses beside terminfo's own answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lymvex::platform {

struct KeySequence {
  std::string bytes;  // starts with Esc
  int key;            // a code of keys.h
};

// Every sequence once; none is the beginning of another.
const std::vector<KeySequence>& KeySequences();
// The key a whole sequence means, or KeyNone.
int KeyForSequence(std::string_view bytes);

// How long a key sequence may take after its Esc (and between its bytes) to count as one key,
// on a slow link too; a bare Esc is known for what it is after this wait.
constexpr int KeySequenceWaitMs = 100;

}  // namespace lymvex::platform
