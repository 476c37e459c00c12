#include "parser/pictures.h"

#include <algorithm>
#include <string>

#include "parser/id_chars.h"
#include "parser/run.h"
#include "parser/tokenizer.h"
#include "text/text_ops.h"

namespace lymvex {

namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

int32_t NextTokenValue(Run& run) {
  return TextToInteger(NextToken(LineText(run.Parser), run.Parser.Pos, run.Parser.TokenClass));
}

// The field drawn with its grid character; a negative width draws nothing.
void RepeatedImage(Run& run) {
  const int32_t shown = std::clamp(run.Parser.FieldWidth, 0, ParserState::TokenWidth);
  run.Parser.FieldImage = std::string(static_cast<size_t>(shown), run.Parser.GridChar.At(1));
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

void ParsePicture(Run& run) {
  const int32_t pic_start = run.Parser.Pos - 1;
  const char letter = run.Parser.Line.At(run.Parser.Pos);
  run.Parser.FieldWidth = 0;
  ++run.Parser.Pos;
  run.Parser.UseText.Clear();
  run.Parser.Scratch.Clear();
  switch (UpperChar(letter)) {
    case 'S':
      run.Parser.FieldWidth = NextTokenValue(run);
      NextAlphaId(run);
      RepeatedImage(run);
      break;
    case 'N':
      // Sign, currency and grouping characters stand before the width.
      while (run.Parser.Pos <= run.Parser.LineLen && !IsDigit(run.Parser.Line.At(run.Parser.Pos)))
        ++run.Parser.Pos;
      if (run.Parser.Pos <= run.Parser.LineLen) run.Parser.FieldWidth = NextTokenValue(run);
      NextNumericId(run);
      RepeatedImage(run);
      break;
    case 'D':
      run.Parser.Scratch = DateTemplate(NextTokenValue(run));
      DateTimeImage(run);
      break;
    case 'T':
      run.Parser.Scratch = TimeTemplate(NextTokenValue(run));
      DateTimeImage(run);
      break;
    case 'P': {
      const int32_t q = FindNoCase(FixedText(1, std::string_view(&letter, 1)), run.Parser.Line,
                                   run.Parser.Pos, 0);
      if (q > 0) {
        run.Parser.FieldWidth = q - run.Parser.Pos;
        run.Parser.Pos = q + 1;
      } else {
        run.Parser.FieldWidth = 1;
      }
      NextAlphaId(run);
      RepeatedImage(run);
      break;
    }
    default:
      run.Parser.FieldWidth = 1;
      NextAlphaId(run);
      RepeatedImage(run);
      break;
  }
  const size_t from = static_cast<size_t>(std::max(run.Parser.Pos, 1) - 1);
  const size_t close = run.Parser.Line.View().find(')', from);
  if (close != std::string_view::npos) run.Parser.Pos = static_cast<int32_t>(close) + 1;
  const int32_t length = run.Parser.Pos - pic_start;
  run.Parser.FormatText = length > 0 && pic_start >= 1
                              ? run.Parser.Line.View().substr(static_cast<size_t>(pic_start - 1),
                                                              static_cast<size_t>(length))
                              : std::string_view();
  run.Parser.Kind = ControlKind::Entry;
}

void DateTimeImage(Run& run) {
  FixedText& image = run.Parser.Scratch;
  run.Parser.FieldWidth = LastNonBlank(image);
  const char sep = run.Parser.Line.At(run.Parser.Pos);
  const FixedText slash(1, "/");
  if (sep == '.' || sep == '-' || sep == '?') {
    image = ReplaceAll(slash, FixedText(1, std::string_view(&sep, 1)), image, 1, 0);
  } else if (sep == '\'') {
    image = ReplaceAll(slash, FixedText(1, ","), image, 1, 0);
  } else if (sep == '_') {
    image = ReplaceAll(slash, FixedText(1, " "), image, 1, 0);
  }
  NextAlphaId(run);
  run.Parser.FieldImage =
      ReplaceAll(FixedText(1, "x"), run.Parser.GridChar, image, 1, run.Parser.FieldWidth)
          .View()
          .substr(0, static_cast<size_t>(run.Parser.FieldWidth));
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
