#include "platform/codepage/source_encoding.h"

#include <cstdint>

#include "platform/codepage/cp437.h"

namespace lymvex::platform {

namespace {

// Code page 850, bytes 0x80 to 0xFF: code page 437's lines and blocks where both have them,
// the letters of Western Europe in place of the rest.
constexpr char16_t Cp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Windows-1252, bytes 0x80 to 0x9F (0 where undefined); from 0xA0 on it is ISO 8859-1, whose
// bytes are their own code points.
constexpr char16_t Cp1252Middle[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,  // 98
};

constexpr char StandIn = '?';
constexpr char32_t ByteOrderMark = 0xFEFF;

// Code page 437's byte for a character, or the stand-in. Only printable bytes count: a control
// byte in a literal would not draw the character, and a quote or other ASCII stand-in could end
// a literal early.
void PutCp437(std::string& out, char32_t ch) {
  if (ch == ByteOrderMark) return;
  const int byte = UnicodeToCp437(ch);
  out.push_back(byte >= 0x20 ? static_cast<char>(byte) : StandIn);
}

void AppendUtf8AsCp437(std::string& out, std::string_view line) {
  size_t i = 0;
  while (i < line.size()) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    char32_t ch = 0;
    const size_t length = Utf8SequenceLength(lead, ch);
    size_t k = 1;
    while (length > 0 && k < length && i + k < line.size() &&
           (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80) {
      ch = (ch << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
      ++k;
    }
    if (length > 0 && k == length) {
      if (Utf8SpellsCharacter(ch, length)) {
        PutCp437(out, ch);
      } else {
        out.push_back(StandIn);
      }
      i += k;
    } else if (length > 0 && i + k == line.size()) {
      return;  // cut by the line's limit: no character of the source
    } else {
      out.push_back(StandIn);
      i += 1;
    }
  }
}

}  // namespace

std::optional<SourceEncoding> SourceEncodingNamed(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "cp437") return SourceEncoding::Cp437;
  if (lower == "cp850") return SourceEncoding::Cp850;
  if (lower == "cp1252") return SourceEncoding::Cp1252;
  if (lower == "utf-8" || lower == "utf8") return SourceEncoding::Utf8;
  return std::nullopt;
}

char32_t Cp850ToUnicode(unsigned char byte) {
  return byte < 0x80 ? byte : Cp850High[byte - 0x80];
}

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return Cp1252Middle[byte - 0x80];
  return byte;
}

void AppendAsCp437(std::string& out, std::string_view line, SourceEncoding encoding) {
  if (encoding == SourceEncoding::Cp437) {
    out.append(line);
    return;
  }
  if (encoding == SourceEncoding::Utf8) {
    AppendUtf8AsCp437(out, line);
    return;
  }
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      const char32_t ch =
          encoding == SourceEncoding::Cp850 ? Cp850ToUnicode(byte) : Cp1252ToUnicode(byte);
      if (ch == 0) {
        out.push_back(StandIn);
      } else {
        PutCp437(out, ch);
      }
    }
  }
}

std::string_view AsCp437(std::string& decoded, std::string_view line, SourceEncoding encoding) {
  if (encoding == SourceEncoding::Cp437) return line;
  decoded.clear();
  AppendAsCp437(decoded, line, encoding);
  return decoded;
}

}  // namespace lymvex::platform
