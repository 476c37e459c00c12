#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace lymvex {
namespace {

// Every length up to several blocks of sixteen, the byte sought at every place or nowhere: the
// blocks, the last one that overlaps them and the short texts' own loop all find it.
TEST(HoldsAnyOf, FindsAByteAtEveryPlaceOfEveryLength) {
  for (size_t length = 0; length <= 50; ++length) {
    const std::string plain(length, 'x');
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
  // Only the text's own bytes count, not those after it.
  const std::string longer = std::string(20, 'x') + ";";
  EXPECT_FALSE(HoldsAnyOf(std::string_view(longer).substr(0, 20), ';'));
  EXPECT_FALSE(HoldsAnyOf(std::string_view(longer).substr(0, 5), ';'));
}

}  // namespace
}  // namespace lymvex
