#include "platform/codepage/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace lymvex::platform {
namespace {

TEST(Cp437, GlyphsAndTheirAsciiStandIns) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
    char ascii;
  } cases[] = {
      {0xDB, 0x2588, '#'}, {0xDC, 0x2584, '_'}, {0xDF, 0x2580, '-'}, {0x07, 0x2022, '*'},
      {0x19, 0x2193, 'v'}, {0xC4, 0x2500, '-'}, {0xB3, 0x2502, '|'}, {0xDA, 0x250C, '+'},
      {0xCD, 0x2550, '='}, {0x82, 0x00E9, '?'}, {'A', U'A', 'A'},    {0x00, U' ', ' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
    EXPECT_EQ(Cp437ToAscii(c.byte), c.ascii) << int(c.byte);
  }
  EXPECT_EQ(Utf8(0x2588), "\xE2\x96\x88");
  EXPECT_EQ(Utf8(0x00E9), "\xC3\xA9");
}

TEST(Cp437, TypedCharactersFindTheirBytes) {
  for (int byte = 1; byte < 256; ++byte)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte))), byte) << byte;
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

// A file name's UTF-8 in code page 437: its byte where the character has one, "?" where not, and
// bytes that start no valid character (another encoding, a cut or overlong form) as they are.
TEST(Cp437, NamesInUtf8BecomeCodePage437) {
  struct Case {
    std::string name, cp437;
  } cases[] = {
      {"basic.cla", "basic.cla"},
      {"caf\xC3\xA9.cla", "caf\x82.cla"},
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA",
       "?\xA2"
       "d?"},                     // łódź
      {"\xF0\x9F\x98\x80", "?"},  // a four-byte character
      {"caf\xE9", "caf\xE9"},     // Latin-1 é: no UTF-8
      {"\xC3", "\xC3"},           // cut short
      {"\xC0\xAF", "\xC0\xAF"},   // overlong "/"
      {"\xE2\x98\xBA", "?"},      // ☺ has only a control byte
  };
  for (const Case& c : cases) EXPECT_EQ(NameToCp437(c.name), c.cp437) << c.name;
  EXPECT_EQ(Utf8(0x1F600), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace lymvex::platform
