#include "text/escape_controls.h"

#include <algorithm>
#include <cstdint>

namespace lymvex {

namespace {

void AppendHex(std::string& out, unsigned char byte) {
  constexpr char Digits[] = "0123456789abcdef";
  out += "\\x";
  out += Digits[byte >> 4];
  out += Digits[byte & 0xf];
}

// The length of the valid UTF-8 sequence at text[at] (2 to 4), or 0.
size_t SequenceLength(std::string_view text, size_t at, uint32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  uint32_t least = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, code = lead & 0x1f, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, code = lead & 0x0f, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xc0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3f);
  }
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7f) {
      out += text[at++];
      continue;
    }
    if (byte < 0x80) {
      switch (byte) {
        case '\n':
          out += "\\n";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          AppendHex(out, byte);
      }
      ++at;
      continue;
    }
    uint32_t code = 0;
    const size_t length = SequenceLength(text, at, code);
    if (length == 0 || code < 0xa0) {
      // A stray byte, or a C1 control that a terminal may obey: shown byte by byte.
      for (size_t k = 0; k < std::max<size_t>(length, 1); ++k) {
        AppendHex(out, static_cast<unsigned char>(text[at + k]));
      }
      at += std::max<size_t>(length, 1);
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace lymvex
