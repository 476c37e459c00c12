#include "parser/pictures.h"

#include <algorithm>
#include <string>

#include "parser/id_chars.h"
#include "parser/parser_state.h"
#include "parser/tokenizer.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

int32_t NextTokenValue() {
  return TextToInteger(NextToken(LineText(), Parser.Pos, Parser.TokenClass));
}

// The field drawn with its grid character; a negative width draws nothing.
void RepeatedImage() {
  const int32_t shown = std::clamp(Parser.FieldWidth, 0, ParserState::TokenWidth);
  Parser.FieldImage = std::string(static_cast<size_t>(shown), Parser.GridChar.At(1));
}

}  // namespace

const char* DateTemplate(int number) {
  switch (number) {
    case 2:
    case 6:
      return "xx/xx/xxxx";
    case 3:
      return "xxx xx, xxxx";
    case 4:
      return "xxxxxxxxx xx, xxxx";
    case 7:
      return "xx xxx xx";
    case 8:
      return "xx xxx xxxx";
    case 10:
      return "xxxx/xx/xx";
    case 12:
      return "xxxxxxxx";
    case 13:
    case 15:
      return "xx/xx";
    case 14:
      return "xx/xxxx";
    case 16:
      return "xxxx/xx";
    default:  // 1, 5, 9 and every number not listed
      return "xx/xx/xx";
  }
}

const char* TimeTemplate(int number) {
  switch (number) {
    case 2:
      return "xxxx";
    case 3:
      return "xx:xxXM";
    case 4:
      return "xx:xx:xx";
    case 5:
      return "xxxxxx";
    case 6:
      return "xx:xx:xxXM";
    default:  // 1 and every number not listed
      return "xx:xx";
  }
}

void ParsePicture() {
  const int32_t pic_start = Parser.Pos - 1;
  const char letter = Parser.Line.At(Parser.Pos);
  Parser.FieldWidth = 0;
  ++Parser.Pos;
  Parser.UseText.Clear();
  Parser.Scratch.Clear();
  switch (UpperChar(letter)) {
    case 'S':
      Parser.FieldWidth = NextTokenValue();
      NextAlphaId();
      RepeatedImage();
      break;
    case 'N':
      // Sign, currency and grouping characters stand before the width.
      while (Parser.Pos <= Parser.LineLen && !IsDigit(Parser.Line.At(Parser.Pos))) ++Parser.Pos;
      if (Parser.Pos <= Parser.LineLen) Parser.FieldWidth = NextTokenValue();
      NextNumericId();
      RepeatedImage();
      break;
    case 'D':
      Parser.Scratch = DateTemplate(NextTokenValue());
      DateTimeImage();
      break;
    case 'T':
      Parser.Scratch = TimeTemplate(NextTokenValue());
      DateTimeImage();
      break;
    case 'P': {
      const int32_t q =
          FindNoCase(FixedText(1, std::string_view(&letter, 1)), Parser.Line, Parser.Pos, 0);
      if (q > 0) {
        Parser.FieldWidth = q - Parser.Pos;
        Parser.Pos = q + 1;
      } else {
        Parser.FieldWidth = 1;
      }
      NextAlphaId();
      RepeatedImage();
      break;
    }
    default:
      Parser.FieldWidth = 1;
      NextAlphaId();
      RepeatedImage();
      break;
  }
  const size_t from = static_cast<size_t>(std::max(Parser.Pos, 1) - 1);
  const size_t close = Parser.Line.View().find(')', from);
  if (close != std::string_view::npos) Parser.Pos = static_cast<int32_t>(close) + 1;
  const int32_t length = Parser.Pos - pic_start;
  Parser.FormatText = length > 0 && pic_start >= 1
                          ? Parser.Line.View().substr(static_cast<size_t>(pic_start - 1),
                                                      static_cast<size_t>(length))
                          : std::string_view();
  Parser.Kind = ControlKind::Entry;
}

void DateTimeImage() {
  FixedText& image = Parser.Scratch;
  Parser.FieldWidth = LastNonBlank(image);
  const char sep = Parser.Line.At(Parser.Pos);
  const FixedText slash(1, "/");
  if (sep == '.' || sep == '-' || sep == '?') {
    image = ReplaceAll(slash, FixedText(1, std::string_view(&sep, 1)), image, 1, 0);
  } else if (sep == '\'') {
    image = ReplaceAll(slash, FixedText(1, ","), image, 1, 0);
  } else if (sep == '_') {
    image = ReplaceAll(slash, FixedText(1, " "), image, 1, 0);
  }
  NextAlphaId();
  Parser.FieldImage = ReplaceAll(FixedText(1, "x"), Parser.GridChar, image, 1, Parser.FieldWidth)
                          .View()
                          .substr(0, static_cast<size_t>(Parser.FieldWidth));
}

int32_t PictureWidth(std::string_view picture) {
  if (picture.size() < 2 || picture[0] != '@') return 0;
  int32_t pos = 3;  // 1-based, just after the picture's letter
  int32_t token_class = 0;
  auto next_value = [&] { return TextToInteger(NextToken(picture, pos, token_class)); };
  const auto at = [&](int32_t p) {
    return p <= static_cast<int32_t>(picture.size()) ? picture[p - 1] : ' ';
  };
  const char letter = UpperChar(picture[1]);
  switch (letter) {
    case 'S':
      return next_value();
    case 'N':
      while (pos <= static_cast<int32_t>(picture.size()) && !IsDigit(at(pos))) ++pos;
      return pos <= static_cast<int32_t>(picture.size()) ? next_value() : 0;
    case 'D':
    case 'T': {
      const std::string_view image =
          letter == 'D' ? DateTemplate(next_value()) : TimeTemplate(next_value());
      return static_cast<int32_t>(image.size());
    }
    case 'P': {
      for (int32_t q = pos; q <= static_cast<int32_t>(picture.size()); ++q) {
        if (UpperChar(at(q)) == 'P') return q - pos;
      }
      return 1;
    }
    default:
      return 1;
  }
}

}  // namespace lymvex
