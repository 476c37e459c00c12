#include "text/fixed_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lymvex {
namespace {

using namespace std::string_literals;

TEST(FixedText, AssignmentPadsOrCutsToTheDeclaredWidth) {
  FixedText narrow(4);
  narrow = "abcdefghij";
  EXPECT_EQ(narrow.View(), "abcd");
  FixedText wide(12);
  wide = "abcdefghij";
  EXPECT_EQ(wide.View(), "abcdefghij  ");
  FixedText from_text(3);
  from_text = wide;  // keeps its own width
  EXPECT_EQ(from_text.Width(), 3);
  EXPECT_EQ(from_text.View(), "abc");
  wide.Clear();
  EXPECT_EQ(wide.View(), std::string(12, ' '));
}

// Every way of changing a text, in a long random sequence, against a plain padded string: the
// text must always hold exactly its value, however little of it an assignment rewrites.
TEST(FixedText, KeepsItsValueThroughAnyMixOfChanges) {
  std::mt19937 random(3);
  const std::string alphabet("ab \0xY!", 7);
  auto text_of = [&](size_t length) {
    std::string t;
    for (size_t i = 0; i < length; ++i) t += alphabet[random() % alphabet.size()];
    return t;
  };
  auto padded = [](std::string value, size_t width) {
    value.resize(width, ' ');
    return value;
  };
  for (int width : {0, 1, 6, 40}) {
    FixedText text(width);
    FixedText other(width / 2 + 1);
    std::string model(width, ' ');
    for (int step = 0; step < 3000; ++step) {
      switch (random() % 8) {
        case 0:
        case 1: {
          const std::string value = text_of(random() % (width + 5));
          text = value;
          model = padded(value, width);
          break;
        }
        case 2: {
          const int pos = static_cast<int>(random() % (width + 3)) - 1;
          const char ch = alphabet[random() % alphabet.size()];
          text.Put(pos, ch);
          if (pos >= 1 && pos <= width) model[pos - 1] = ch;
          break;
        }
        case 3:
          text.Clear();
          model.assign(width, ' ');
          break;
        case 4:  // from another text, by copy or by move
          other = text_of(random() % 8);
          if (random() % 2 == 0) {
            text = other;
          } else {
            text = FixedText(other);
          }
          model = padded(std::string(other.View()), width);
          break;
        case 5: {  // from a part of itself
          const size_t from = width == 0 ? 0 : random() % width;
          text = text.View().substr(from);
          model = padded(model.substr(from), width);
          break;
        }
        case 6: {  // a field written over part of it, running off either end too
          const int pos = static_cast<int>(random() % (width + 5)) - 2;
          const int field = static_cast<int>(random() % (width + 4)) - 1;
          const std::string value = text_of(random() % (width + 2));
          text.PutField(pos, field, value);
          for (int i = 0; i < field; ++i) {
            if (pos + i >= 1 && pos + i <= width)
              model[pos + i - 1] = i < static_cast<int>(value.size()) ? value[i] : ' ';
          }
          break;
        }
        default:
          text = text.Upper();
          for (char& ch : model) ch = UpperChar(ch);
          break;
      }
      ASSERT_EQ(text.View(), model) << "width " << width << ", step " << step;
      ASSERT_EQ(text.Clipped(), model.substr(0, model.find_last_not_of(' ') + 1));
      ASSERT_EQ(text.Significant(), SignificantPart(model));
    }
    // A text moved from takes assignments safely, within whatever width it kept.
    FixedText moved(std::move(text));
    EXPECT_EQ(moved.View(), model);
    text = "again";
    const size_t kept = static_cast<size_t>(text.Width());
    EXPECT_EQ(text.View(), padded(std::string("again").substr(0, kept), kept));
  }
}

TEST(FixedText, ComparisonIgnoresTrailingBlanksAndNuls) {
  struct Case {
    std::string a, b;
    int expected;  // sign of a <=> b
  } cases[] = {
      {"abc", "abc   ", 0}, {"abc\0 \0"s, "abc \0"s, 0},
      {"", "  \0 "s, 0},    {"ab", "abc", -1},
      {"abc", "ab  ", 1},   {"ab c", "ab", 1},
      {"ABC", "abc", -1},   {"\x80", "a", 1},  // unsigned bytes
      {"a\0b"s, "a", 1},                       // an inner NUL counts
  };
  for (const auto& c : cases) {
    const FixedText a = FixedText::Exact(c.a);
    const FixedText b = FixedText::Exact(c.b);
    const auto order = a <=> b;
    const int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
    EXPECT_EQ(sign, c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(a == b, c.expected == 0) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
  EXPECT_TRUE(FixedText(5, " \0"s).IsBlank());
  EXPECT_FALSE(FixedText(5, "x").IsBlank());
  EXPECT_TRUE(FixedText(8, "SCREEN") == "SCREEN  \0"s);
}

TEST(FixedText, SliceConcatenationClipAndUpper) {
  const FixedText text(8, "Hello");
  EXPECT_EQ(text.Slice(2, 3).View(), "ell");
  EXPECT_EQ(text.Slice(4, 100).View(), "lo   ");
  EXPECT_EQ(text.Slice(9, 1).Width(), 0);
  EXPECT_EQ(text.Slice(0, 2).Width(), 0);
  EXPECT_EQ((FixedText(3, "a") + FixedText(2, "b")).View(), "a  b ");
  EXPECT_EQ(FixedText::Exact("ab \0 "s).Clipped(), "ab \0"s);
  EXPECT_EQ(FixedText::Exact("mIx_9z\x82").Upper().View(), "MIX_9Z\x82");
  EXPECT_EQ(text.At(1), 'H');
  EXPECT_EQ(text.At(0), '\0');
  EXPECT_EQ(text.At(9), '\0');
}

TEST(FixedText, KeywordsAreKnownInAnyCaseAndNoOtherBytes) {
  struct Case {
    std::string_view text;
    bool starts;
  };
  // No byte but a letter matches one: "@" and "`" stand just before the capitals and the small
  // letters.
  for (const Case& c : {Case{"PROCEDURE", true},
                        {"procedure(LONG)", true},
                        {"pRoCeDuRe", true},
                        {"PROCEDUR", false},
                        {"PROCEDURe", true},
                        {"@ROCEDURE", false},
                        {"`ROCEDURE", false},
                        {"PROCEDUR\x85", false},
                        {"", false}}) {
    EXPECT_EQ(StartsWithKeyword(c.text, "PROCEDURE"), c.starts) << c.text;
  }
  EXPECT_TRUE(StartsWithKeyword("function", "FUNCTION"));
  EXPECT_FALSE(StartsWithKeyword("FUNCTIOM", "FUNCTION"));
  EXPECT_TRUE(StartsWithKeyword("Map", "MAP"));
}

TEST(FixedText, NumbersBecomePlainDigits) {
  EXPECT_EQ(NumberText(0).View(), "0");
  EXPECT_EQ(NumberText(42).View(), "42");
  EXPECT_EQ(NumberText(-7).View(), "-7");
}

}  // namespace
}  // namespace lymvex
