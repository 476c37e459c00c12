// Key codes of the window system. A printable key is its code page 437 byte (32-255); the others
// are the codes below. Alt+letter is KeyAltA + (letter - 'A'); Ctrl+letter is its control code
// (Ctrl-A 1 ... Ctrl-Z 26), where it is not Backspace, Tab or Enter.
#pragma once

namespace lymvex::platform {

constexpr int KeyNone = 0;
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
constexpr int KeySpace = 32;
constexpr int KeyCtrlA = 1;
constexpr int KeyCtrlE = 5;
constexpr int KeyCtrlF = 6;
constexpr int KeyCtrlK = 11;
constexpr int KeyCtrlU = 21;
constexpr int KeyCtrlW = 23;

constexpr int KeyUp = 0x100;
constexpr int KeyDown = 0x101;
constexpr int KeyLeft = 0x102;
constexpr int KeyRight = 0x103;
constexpr int KeyHome = 0x104;
constexpr int KeyEnd = 0x105;
constexpr int KeyPgUp = 0x106;
constexpr int KeyPgDn = 0x107;
constexpr int KeyInsert = 0x108;
constexpr int KeyDelete = 0x109;
constexpr int KeyShiftTab = 0x10A;
constexpr int KeyF1 = 0x110;    // KeyF1 + n - 1 for Fn, up to F12
constexpr int KeyAltA = 0x130;  // up to KeyAltA + 25 (Alt+Z)

// Mouse: the last key after a click, a double-click and the wheel.
constexpr int MouseLeft = 0x200;
constexpr int MouseDoubleLeft = 0x201;
constexpr int MouseWheelUp = 0x202;
constexpr int MouseWheelDown = 0x203;

// A typed character that code page 437 has not: KeyUnicode + its code point. Only entries that
// hold file names take it.
constexpr int KeyUnicode = 0x10000;
constexpr bool IsUnicodeKey(int key) {
  return key >= KeyUnicode && key <= KeyUnicode + 0x10FFFF;
}

// Only for the backends: the terminal changed its size.
constexpr int KeyResize = 0x2FF;

constexpr int AltKeyFor(char letter) {
  char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  return upper >= 'A' && upper <= 'Z' ? KeyAltA + (upper - 'A') : KeyNone;
}
constexpr bool IsAltKey(int key) {
  return key >= KeyAltA && key < KeyAltA + 26;
}

// A terminal sends Alt+key as Esc with the key's character right behind it. What the pair means:
// Alt+letter; KeyNone for Alt with any other printable character, which has no meaning here and
// must not be taken for Esc (Alt+5 would cancel a dialog); KeyEsc when the character that follows
// is no printable one (a second Esc, Enter), which is then a key of its own.
constexpr int KeyForEscWith(int ch) {
  if (ch < 32 || ch == 127) return KeyEsc;
  return ch < 128 ? AltKeyFor(static_cast<char>(ch)) : KeyNone;
}

}  // namespace lymvex::platform
