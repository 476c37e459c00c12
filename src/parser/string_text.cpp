#include "parser/string_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "parser/run.h"
#include "parser/tokenizer.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

bool HasHotKeys(Run& run) {
  const FixedText& word = run.Parser.ControlWord;
  return word == "BUTTON" || word == "PROMPT" || word == "RADIO" || word == "CHECK";
}

// A repeat count as the repeat escape reads it: 0 repeats 255 times; false for a negative one.
bool RepeatTimes(int32_t n, int64_t& times) {
  if (n < 0) return false;
  times = n == 0 ? 255 : n;
  return true;
}

// The lenient reading's list of codes at I, such as "<201,205{58},187>": each code once or, with
// a count in braces, that many times. Code 0 shows as a blank, as on the screen. False, with
// Token unchanged, when the text at I is no such list.
bool DecodeCodeList(Run& run, int64_t& i) {
  FixedText& token = run.Parser.Token;
  int32_t p = static_cast<int32_t>(i) + 1;
  int32_t scratch_class = NoToken;
  std::string codes;
  for (;;) {
    run.Parser.Scratch = NextToken(token, p, scratch_class);
    if (scratch_class != NumberToken) return false;
    const auto code = static_cast<uint8_t>(TextToInteger(run.Parser.Scratch) & 0xFF);
    int64_t times = 1;
    run.Parser.Scratch = NextToken(token, p, scratch_class);
    if (run.Parser.Scratch == "{") {
      run.Parser.Scratch = NextToken(token, p, scratch_class);
      if (scratch_class != NumberToken || !RepeatTimes(TextToInteger(run.Parser.Scratch), times)) {
        return false;
      }
      run.Parser.Scratch = NextToken(token, p, scratch_class);
      if (run.Parser.Scratch != "}") return false;
      run.Parser.Scratch = NextToken(token, p, scratch_class);
    }
    // Nothing beyond the token's width can show.
    const int64_t room = ParserState::TokenWidth - static_cast<int64_t>(codes.size());
    codes.append(static_cast<size_t>(std::min(times, room)), code == 0 ? ' ' : char(code));
    if (run.Parser.Scratch == ">") break;
    if (run.Parser.Scratch != ",") return false;
  }
  token = ReplaceRange(FixedText::Exact(codes), token, static_cast<int32_t>(i),
                       p - static_cast<int32_t>(i));
  run.Parser.TextLen = LastNonBlank(token);
  // Go on after the codes, so that none of them is decoded again.
  i = i + std::max<int64_t>(static_cast<int64_t>(codes.size()), 1) - 1;
  return true;
}

// Decodes the escape that opens with Ch at I; I may move to skip the text it produced.
void DecodeEscape(Run& run, char ch, int64_t& i) {
  FixedText& token = run.Parser.Token;
  if (ch == '<' && run.LenientReading && DecodeCodeList(run, i)) return;
  int32_t p = static_cast<int32_t>(i) + 1;
  int32_t scratch_class = NoToken;
  run.Parser.Scratch = NextToken(token, p, scratch_class);
  if (scratch_class == NumberToken) {
    const int32_t n = TextToInteger(run.Parser.Scratch);
    run.Parser.Scratch = NextToken(token, p, scratch_class);
    if (run.Parser.Scratch == ">" && ch == '<') {
      const char code = static_cast<char>(static_cast<uint8_t>(n & 0xFF));
      token = ReplaceRange(FixedText(1, std::string_view(&code, 1)), token, static_cast<int32_t>(i),
                           p - static_cast<int32_t>(i));
      run.Parser.TextLen = LastNonBlank(token);
    } else if (run.Parser.Scratch == "}" && ch == '{' && n >= 0) {
      // A count of 0 repeats 255 times; a negative count is no repeat and stays as written. The
      // text never grows past the token's width.
      const int64_t count = n == 0 ? 255 : n;
      const int64_t shown = std::min<int64_t>(count, ParserState::TokenWidth);
      const std::string repeated(static_cast<size_t>(shown), token.At(static_cast<int>(i) - 1));
      token = ReplaceRange(FixedText::Exact(repeated), token, static_cast<int32_t>(i) - 1,
                           p - static_cast<int32_t>(i) + 1);
      run.Parser.TextLen = LastNonBlank(token);
      // Go on after the repeated characters: a count of 0 made 255 of them, and stepping back
      // over them would decode them again ("<" pairs collapsing).
      i = i + count - 2;
    }
  } else if (run.Parser.Scratch == "<" && ch == '<') {
    token = ReplaceRange(FixedText(), token, static_cast<int32_t>(i), 1);
    --run.Parser.TextLen;
  }
}

}  // namespace

void DecodeStringText(Run& run) {
  FixedText& token = run.Parser.Token;
  run.Parser.TextLen = LastNonBlank(token);
  for (int64_t i = 1; i <= run.Parser.TextLen; ++i) {
    const char ch = token.At(static_cast<int>(i));
    if (ch == '{' && i == 1) {
      // Nothing stands before it to repeat: it stays in the text.
    } else if (ch == '<' || ch == '{') {
      DecodeEscape(run, ch, i);
    } else if (ch == '|') {
      if (run.Parser.ControlWord == "BUTTON") {
        run.Parser.TextLen = static_cast<int32_t>(i) - 1;
        return;
      }
    } else if (ch == '&') {
      if (HasHotKeys(run)) {
        token = ReplaceRange(FixedText(), token, static_cast<int32_t>(i), 1);
        --run.Parser.TextLen;
      }
    }
  }
  if (run.Parser.TextLen >= 1 && token.At(run.Parser.TextLen) == '\'') {
    token.Put(run.Parser.TextLen, ' ');
    --run.Parser.TextLen;
  }
}

}  // namespace lymvex
