#include "text/escape_controls.h"

#include <gtest/gtest.h>

namespace lymvex {
namespace {

TEST(EscapeControlsTest, WhatCouldActOnATerminalShowsAsAnEscapeAndNothingElseChanges) {
  struct Case {
    std::string_view text, shown;
  } cases[] = {
      {"plain/name.cla", "plain/name.cla"},
      {"back\\slash", "back\\slash"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {std::string_view("nul\0x", 5), "nul\\x00x"},
      {"\x1b]2;title\a\x1b[2J\x1b[31mred", "\\x1b]2;title\\x07\\x1b[2J\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\xc2\\x9b31m"},  // CSI written in UTF-8
      {"raw \x9b"
       "31m",
       "raw \\x9b31m"},                      // CSI as one byte
      {"cut \xe2\x96", "cut \\xe2\\x96"},    // a sequence cut short
      {"long \xc0\xaf", "long \\xc0\\xaf"},  // an overlong slash
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;
    EXPECT_EQ(EscapeControls(EscapeControls(c.text)), c.shown) << "twice: " << c.shown;
  }
}

}  // namespace
}  // namespace lymvex
