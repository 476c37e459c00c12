#include "platform/codepage/cp437.h"

#include <array>
#include <unordered_map>

namespace lymvex::platform {

namespace {

// Bytes 0-31 and 127 are shown as the PC's glyphs; byte 0 as a blank.
constexpr char16_t Low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                              0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                              0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                              0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr char16_t High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 32) return Low[byte];
  if (byte == 127) return 0x2302;
  if (byte < 128) return byte;
  return High[byte - 128];
}

char Cp437ToAscii(uint8_t byte) {
  if (byte >= 32 && byte < 127) return static_cast<char>(byte);
  switch (byte) {
    case 0x00:
    case 0xFF:
      return ' ';
    case 0x07:
    case 0xF9:
    case 0xFA:
      return '*';
    case 0x10:
    case 0x1A:
      return '>';
    case 0x11:
    case 0x1B:
      return '<';
    case 0x18:
    case 0x1E:
      return '^';
    case 0x19:
    case 0x1F:
      return 'v';
    case 0xB3:
    case 0xBA:
    case 0xDD:
    case 0xDE:
      return '|';
    case 0xC4:
      return '-';
    case 0xCD:
      return '=';
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
    case 0xFE:
      return '#';
    case 0xDC:
      return '_';
    case 0xDF:
      return '-';
    default:
      return byte >= 0xB4 && byte <= 0xDA ? '+' : '?';
  }
}

int UnicodeToCp437(char32_t ch) {
  static const std::unordered_map<char32_t, int> back = [] {
    std::unordered_map<char32_t, int> map;
    for (int b = 255; b >= 1; --b) map[Cp437ToUnicode(static_cast<uint8_t>(b))] = b;
    return map;
  }();
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  auto it = back.find(ch);
  return it == back.end() ? -1 : it->second;
}

std::string Utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

size_t Utf8CharAt(std::string_view text, size_t at, char32_t& ch) {
  const auto lead = static_cast<uint8_t>(text[at]);
  ch = NotACharacter;
  if (lead < 0x80) {
    ch = lead;
    return 1;
  }
  char32_t value = 0;
  const size_t length = Utf8SequenceLength(lead, value);
  if (length == 0 || at + length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 1;
    value = (value << 6) | (next & 0x3F);
  }
  if (!Utf8SpellsCharacter(value, length)) return 1;
  ch = value;
  return length;
}

size_t Utf8SequenceLength(unsigned char lead, char32_t& bits) {
  struct Lead {
    unsigned char first, last, mask;
    size_t length;
  };
  static constexpr Lead Leads[] = {
      {0xC2, 0xDF, 0x1F, 2}, {0xE0, 0xEF, 0x0F, 3}, {0xF0, 0xF4, 0x07, 4}};
  for (const Lead& l : Leads) {
    if (lead >= l.first && lead <= l.last) {
      bits = lead & l.mask;
      return l.length;
    }
  }
  return 0;
}

bool Utf8SpellsCharacter(char32_t ch, size_t length) {
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  return length < 5 && ch >= least[length] && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF;
}

std::string NameToCp437(std::string_view name, char stand_in) {
  std::string out;
  out.reserve(name.size());
  for (size_t at = 0; at < name.size();) {
    char32_t ch;
    const size_t length = Utf8CharAt(name, at, ch);
    if (ch == NotACharacter || ch < 0x80) {
      out += name[at];
    } else {
      const int byte = UnicodeToCp437(ch);
      out += byte >= 0x80 ? static_cast<char>(byte) : stand_in;
    }
    at += length;
  }
  return out;
}

void AppendCp437AsUtf8(std::string& out, std::string_view bytes, bool keep_controls) {
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x7F && (byte >= 0x20 || keep_controls)) {
      out.push_back(c);
    } else {
      out += Utf8(Cp437ToUnicode(byte));
    }
  }
}

void AppendCp437AsAscii(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    out.push_back(byte < 0x20 ? c : Cp437ToAscii(byte));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp437AsUtf8(out, bytes, false);
  return out;
}

}  // namespace lymvex::platform
