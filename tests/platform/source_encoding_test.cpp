#include "platform/codepage/source_encoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/codepage/cp437.h"

namespace lymvex::platform {
namespace {

std::string AsCp437(std::string_view line, SourceEncoding encoding) {
  std::string out;
  AppendAsCp437(out, line, encoding);
  return out;
}

// Rows of the published tables, where the two code pages differ from code page 437 and where
// they agree with it.
TEST(SourceEncoding, TablesHoldThePublishedCharacters) {
  struct Case {
    unsigned char byte;
    char32_t cp850, cp1252;
  } cases[] = {
      {0x41, U'A', U'A'},     {0x80, 0x00C7, 0x20AC}, {0x81, 0x00FC, 0},
      {0x92, 0x00C6, 0x2019}, {0x9B, 0x00F8, 0x203A}, {0x9D, 0x00D8, 0},
      {0x9F, 0x0192, 0x0178}, {0xA0, 0x00E1, 0x00A0}, {0xA4, 0x00F1, 0x00A4},
      {0xB3, 0x2502, 0x00B3}, {0xB5, 0x00C1, 0x00B5}, {0xC4, 0x2500, 0x00C4},
      {0xC9, 0x2554, 0x00C9}, {0xCD, 0x2550, 0x00CD}, {0xD5, 0x0131, 0x00D5},
      {0xDB, 0x2588, 0x00DB}, {0xE1, 0x00DF, 0x00E1}, {0xF1, 0x00B1, 0x00F1},
      {0xF2, 0x2017, 0x00F2}, {0xFE, 0x25A0, 0x00FE}, {0xFF, 0x00A0, 0x00FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp850ToUnicode(c.byte), c.cp850) << int(c.byte);
    EXPECT_EQ(Cp1252ToUnicode(c.byte), c.cp1252) << int(c.byte);
  }
  // Every byte of a code page is a character of its own; Windows-1252 leaves five undefined.
  std::set<char32_t> cp850, cp1252;
  int undefined = 0;
  for (int byte = 0; byte < 256; ++byte) {
    cp850.insert(Cp850ToUnicode(static_cast<unsigned char>(byte)));
    const char32_t ch = Cp1252ToUnicode(static_cast<unsigned char>(byte));
    if (byte >= 0x80 && ch == 0) {
      ++undefined;
    } else {
      cp1252.insert(ch);
    }
  }
  EXPECT_EQ(cp850.size(), 256u);
  EXPECT_EQ(cp1252.size(), 256u - undefined);
  EXPECT_EQ(undefined, 5);
}

// The characters code page 437 has arrive as its bytes; the rest as "?".
TEST(SourceEncoding, EveryCharacterBecomesItsCp437ByteOrAStandIn) {
  for (int byte = 0x80; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    for (const SourceEncoding encoding : {SourceEncoding::Cp850, SourceEncoding::Cp1252}) {
      const char32_t ch =
          encoding == SourceEncoding::Cp850 ? Cp850ToUnicode(b) : Cp1252ToUnicode(b);
      const int cp437 = ch == 0 ? -1 : UnicodeToCp437(ch);
      const std::string want(1, cp437 >= 0x20 ? static_cast<char>(cp437) : '?');
      EXPECT_EQ(AsCp437(std::string(1, static_cast<char>(b)), encoding), want) << byte;
    }
  }
}

TEST(SourceEncoding, ALineOfEachEncodingReadsAsTheSameCp437) {
  const std::string cp437 = "  ROW(1,3) STRING('A\xA4o: \xC4\xC4 \xC9\xCD\xBB')\t!";
  struct Case {
    SourceEncoding encoding;
    std::string line;
  } cases[] = {
      {SourceEncoding::Cp437, cp437},
      {SourceEncoding::Cp850, cp437},  // these characters stand where code page 437 has them
      {SourceEncoding::Utf8,
       "  ROW(1,3) STRING('A\xC3\xB1o: \xE2\x94\x80\xE2\x94\x80 \xE2\x95\x94\xE2\x95\x90"
       "\xE2\x95\x97')\t!"},
  };
  for (const Case& c : cases) EXPECT_EQ(AsCp437(c.line, c.encoding), cp437);
  // Windows-1252 has no lines: its letters arrive, its other signs as stand-ins.
  EXPECT_EQ(AsCp437("A\xF1o \xE9t\xE9 \xC4 \x80 \xB5", SourceEncoding::Cp1252),
            "A\xA4o \x82t\x82 \x8E ? \xE6");
}

TEST(SourceEncoding, StandInsNeverEndALiteralAndCutCharactersGo) {
  struct Case {
    std::string line, cp437;
  } cases[] = {
      {"'\xE2\x80\x99'", "'?'"},  // a curly quote is no quote of the language
      {"\xE2\x80\xA2", "?"},      // a bullet, which code page 437 has only as a control
      {"\xEF\xBB\xBFMain PROCEDURE", "Main PROCEDURE"},  // a byte order mark
      {"a\xFF"
       "b",
       "a?b"},                      // no UTF-8
      {"\xC0\x80", "??"},           // an overlong form
      {"\xE0\x80\x80", "?"},        // another
      {"\xED\xA0\x80", "?"},        // a surrogate
      {"\xC3(", "?("},              // a lead without its tail
      {"\xF0\x9F\x98\x80!", "?!"},  // beyond code page 437
      {"ok \xE2\x94", "ok "},       // cut by the line's limit
      {"\t\x1A", "\t\x1A"},         // controls as they are
  };
  for (const Case& c : cases) EXPECT_EQ(AsCp437(c.line, SourceEncoding::Utf8), c.cp437) << c.line;
  EXPECT_EQ(AsCp437("\x81\x8D", SourceEncoding::Cp1252), "??");  // undefined bytes
}

TEST(SourceEncoding, NamesAsTheCommandLineGivesThem) {
  EXPECT_EQ(SourceEncodingNamed("cp437"), SourceEncoding::Cp437);
  EXPECT_EQ(SourceEncodingNamed("CP850"), SourceEncoding::Cp850);
  EXPECT_EQ(SourceEncodingNamed("cp1252"), SourceEncoding::Cp1252);
  EXPECT_EQ(SourceEncodingNamed("utf-8"), SourceEncoding::Utf8);
  EXPECT_EQ(SourceEncodingNamed("UTF8"), SourceEncoding::Utf8);
  for (const char* name : {"", "latin1", "utf-16", "cp 437"})
    EXPECT_FALSE(SourceEncodingNamed(name)) << name;
}

}  // namespace
}  // namespace lymvex::platform
