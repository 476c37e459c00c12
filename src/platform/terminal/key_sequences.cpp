#include "platform/terminal/key_sequences.h"

#include "platform/terminal/keys.h"

namespace lymvex::platform {

namespace {

struct Form {
  const char* tail;  // what follows Esc
  int key;
};

// The plain forms. Home and End come in four spellings, the F-keys in three families.
constexpr Form PlainForms[] = {
    {"[A", KeyUp},        {"[B", KeyDown},     {"[C", KeyRight},    {"[D", KeyLeft},
    {"OA", KeyUp},        {"OB", KeyDown},     {"OC", KeyRight},    {"OD", KeyLeft},
    {"[H", KeyHome},      {"OH", KeyHome},     {"[1~", KeyHome},    {"[7~", KeyHome},
    {"[F", KeyEnd},       {"OF", KeyEnd},      {"[4~", KeyEnd},     {"[8~", KeyEnd},
    {"[2~", KeyInsert},   {"[3~", KeyDelete},  {"[5~", KeyPgUp},    {"[6~", KeyPgDn},
    {"[Z", KeyShiftTab},  {"OP", KeyF1},       {"OQ", KeyF1 + 1},   {"OR", KeyF1 + 2},
    {"OS", KeyF1 + 3},    {"[11~", KeyF1},     {"[12~", KeyF1 + 1}, {"[13~", KeyF1 + 2},
    {"[14~", KeyF1 + 3},  {"[15~", KeyF1 + 4}, {"[17~", KeyF1 + 5}, {"[18~", KeyF1 + 6},
    {"[19~", KeyF1 + 7},  {"[20~", KeyF1 + 8}, {"[21~", KeyF1 + 9}, {"[23~", KeyF1 + 10},
    {"[24~", KeyF1 + 11}, {"[[A", KeyF1},      {"[[B", KeyF1 + 1},  {"[[C", KeyF1 + 2},
    {"[[D", KeyF1 + 3},   {"[[E", KeyF1 + 4},  {"OM", KeyEnter},
};

// Modifier forms: Esc [ 1 ; m X for the letter keys, Esc [ n ; m ~ for the numbered ones
// (m from 2, Shift, to 8, Shift+Alt+Ctrl).
constexpr Form LetterKeys[] = {{"A", KeyUp},     {"B", KeyDown},  {"C", KeyRight}, {"D", KeyLeft},
                               {"H", KeyHome},   {"F", KeyEnd},   {"P", KeyF1},    {"Q", KeyF1 + 1},
                               {"R", KeyF1 + 2}, {"S", KeyF1 + 3}};
constexpr Form NumberedKeys[] = {
    {"1", KeyHome},    {"2", KeyInsert},  {"3", KeyDelete},   {"4", KeyEnd},
    {"5", KeyPgUp},    {"6", KeyPgDn},    {"7", KeyHome},     {"8", KeyEnd},
    {"15", KeyF1 + 4}, {"17", KeyF1 + 5}, {"18", KeyF1 + 6},  {"19", KeyF1 + 7},
    {"20", KeyF1 + 8}, {"21", KeyF1 + 9}, {"23", KeyF1 + 10}, {"24", KeyF1 + 11},
};

std::vector<KeySequence> BuildSequences() {
  const std::string esc = "\x1b";
  std::vector<KeySequence> all;
  for (const Form& f : PlainForms) all.push_back({esc + f.tail, f.key});
  for (char m = '2'; m <= '8'; ++m) {
    for (const Form& f : LetterKeys) all.push_back({esc + "[1;" + m + f.tail, f.key});
    for (const Form& f : NumberedKeys) all.push_back({esc + "[" + f.tail + ";" + m + "~", f.key});
  }
  return all;
}

}  // namespace

const std::vector<KeySequence>& KeySequences() {
  static const std::vector<KeySequence> all = BuildSequences();
  return all;
}

int KeyForSequence(std::string_view bytes) {
  for (const KeySequence& s : KeySequences())
    if (s.bytes == bytes) return s.key;
  return KeyNone;
}

}  // namespace lymvex::platform
