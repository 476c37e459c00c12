#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace lymvex {
namespace {

// Every length up to several blocks of sixteen, the byte sought at every place or nowhere: the
// blocks, the last one that overlaps them, the eight-byte words and the short texts' own loop all
// find it. The fillers are bytes a word-at-a-time test could take for one sought: a bit away from
// it, the high bit set, a zero.
TEST(HoldsAnyOf, FindsAByteAtEveryPlaceOfEveryLength) {
  for (size_t length = 0; length <= 50; ++length) {
    for (const char filler : {'x', ':', '\x80', '\xbb', '\0', '\n'}) {
      SCOPED_TRACE(static_cast<int>(filler));
      const std::string plain(length, filler);
      EXPECT_FALSE(HoldsAnyOf(plain, ';', '!', '\t')) << length;
      for (size_t at = 0; at < length; ++at) {
        for (const char sought : {';', '!', '\t'}) {
          std::string text = plain;
          text[at] = sought;
          EXPECT_TRUE(HoldsAnyOf(text, ';', '!', '\t')) << length << " at " << at;
          EXPECT_EQ(HoldsAnyOf(text, ';'), sought == ';') << length << " at " << at;
        }
      }
    }
  }
  // Only the text's own bytes count, not those after it.
  const std::string longer = std::string(20, 'x') + ";";
  EXPECT_FALSE(HoldsAnyOf(std::string_view(longer).substr(0, 20), ';'));
  EXPECT_FALSE(HoldsAnyOf(std::string_view(longer).substr(0, 5), ';'));
}

}  // namespace
}  // namespace lymvex
