#include "parser/string_text.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser_state.h"
#include "parser/tokenizer.h"
#include "parser_test_support.h"

namespace lymvex::testing {
namespace {

// The text that DecodeStringText leaves for a literal written in the source (quotes included).
std::string Decoded(const std::string& literal, const char* control = "STRING") {
  TestRun fresh;
  lymvex::Run& run = fresh.run();
  int32_t pos = 1;
  int32_t token_class = NoToken;
  run.Parser.Token = NextToken(literal, pos, token_class);
  EXPECT_EQ(token_class, StringToken) << literal;
  run.Parser.ControlWord = control;
  DecodeStringText(run);
  EXPECT_GE(run.Parser.TextLen, 0) << literal;
  return std::string(run.Parser.Token.View().substr(0, static_cast<size_t>(run.Parser.TextLen)));
}

TEST(DecodeStringText, EscapesHotKeysAndBars) {
  struct Case {
    const char* literal;
    const char* control;
    std::string text;
  } cases[] = {
      {"'A<65>B'", "STRING", "AAB"},
      {"'<201,205>'", "STRING", "<201,205>"},
      {"'< 66 >'", "STRING", "B"},
      {"'<321>'", "STRING", "A"},  // the low 8 bits of the code
      {"'x{3}'", "STRING", "xxx"},
      {"'ab{ 2 }c'", "STRING", "abbc"},
      {"'a<<b'", "STRING", "a<b"},
      {"'a{{b'", "STRING", "a{{b"},
      {"'{3}x'", "STRING", "{3}x"},
      {"'x{2}{2}'", "STRING", "xxx"},  // the second repeats the x before it
      {"'a{-3}'", "STRING", "a{-3}"},
      {"'<65'", "STRING", "<65"},
      {"'&OK|Cancel'", "BUTTON", "OK"},
      {"'&OK|Cancel'", "STRING", "&OK|Cancel"},
      {"'&&'", "PROMPT", "&"},
      {"'&Paid'", "CHECK", "Paid"},
      {"'&One'", "RADIO", "One"},
      {"'&Wait'", "PAUSE", "&Wait"},
      {"''", "STRING", ""},
      {"'it''s'", "STRING", "it''s"},
      {"'unclosed", "STRING", "unclosed"},
      {"' padded '", "STRING", " padded "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decoded(c.literal, c.control), c.text) << c.literal << " as " << c.control;
  }
}

TEST(DecodeStringText, RepeatsFillTheTokenAtMost) {
  EXPECT_EQ(Decoded("'ab{200}'"), "a" + std::string(79, 'b'));
  EXPECT_EQ(Decoded("'-{0}'"), std::string(80, '-')) << "a count of 0 repeats 255 times";
  EXPECT_EQ(Decoded("'=-{2000000000}x'"), "=" + std::string(79, '-'));
  // The repeated characters are not decoded again, whatever the count: no "<<" collapses.
  EXPECT_EQ(Decoded("'<{0}'"), std::string(80, '<'));
  EXPECT_EQ(Decoded("'ab<{0}'", "PROMPT"), "ab" + std::string(78, '<'));
  EXPECT_EQ(Decoded("'ab<{90}'", "PROMPT"), "ab" + std::string(78, '<'));
}

}  // namespace
}  // namespace lymvex::testing
