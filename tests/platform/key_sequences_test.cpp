#include "platform/terminal/key_sequences.h"

#include <gtest/gtest.h>

#include "platform/terminal/keys.h"

namespace lymvex::platform {
namespace {

TEST(KeySequences, EveryCommonSpellingOfTheEditingAndFunctionKeys) {
  struct Case {
    const char* bytes;
    int key;
  } cases[] = {
      {"\x1b[1~", KeyHome},     {"\x1b[7~", KeyHome},       {"\x1b[H", KeyHome},
      {"\x1bOH", KeyHome},      {"\x1b[1;5H", KeyHome},     {"\x1b[1;2H", KeyHome},
      {"\x1b[4~", KeyEnd},      {"\x1b[8~", KeyEnd},        {"\x1b[F", KeyEnd},
      {"\x1bOF", KeyEnd},       {"\x1b[1;5F", KeyEnd},      {"\x1b[4;5~", KeyEnd},
      {"\x1b[2~", KeyInsert},   {"\x1b[3~", KeyDelete},     {"\x1b[3;5~", KeyDelete},
      {"\x1b[5~", KeyPgUp},     {"\x1b[6~", KeyPgDn},       {"\x1b[6;2~", KeyPgDn},
      {"\x1b[A", KeyUp},        {"\x1bOB", KeyDown},        {"\x1b[1;5C", KeyRight},
      {"\x1b[Z", KeyShiftTab},  {"\x1bOP", KeyF1},          {"\x1b[11~", KeyF1},
      {"\x1b[[A", KeyF1},       {"\x1b[1;5P", KeyF1},       {"\x1b[15~", KeyF1 + 4},
      {"\x1b[24~", KeyF1 + 11}, {"\x1b[24;5~", KeyF1 + 11}, {"\x1bOM", KeyEnter},
      {"\x1b[M", KeyNone},      {"\x1b[9~", KeyNone},       {"\x1bO", KeyNone},
      {"x", KeyNone},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyForSequence(c.bytes), c.key) << c.bytes + 1;
}

// Curses matches byte by byte: a sequence that began another would hide it, and the mouse's
// report (Esc [ M) must stay the mouse's.
TEST(KeySequences, NoneBeginsAnotherNorTheMouseReport) {
  const auto& all = KeySequences();
  for (const KeySequence& a : all) {
    ASSERT_GE(a.bytes.size(), 3u);
    EXPECT_EQ(a.bytes[0], '\x1b');
    EXPECT_NE(a.bytes.substr(0, 3), "\x1b[M");
    EXPECT_NE(a.bytes.substr(0, 3), "\x1b[<");
    for (const KeySequence& b : all) {
      if (&a == &b) continue;
      EXPECT_NE(b.bytes.rfind(a.bytes, 0), 0u) << a.bytes.substr(1) << " " << b.bytes.substr(1);
    }
  }
}

}  // namespace
}  // namespace lymvex::platform
