// Any bytes as a source line in one of the character sets (the first byte chooses it), turned
// into code page 437: no control byte may be made or lost, since a TAB or a Ctrl-Z means
// something to the reading; a single-byte set keeps one byte for each, and UTF-8 never grows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/codepage/source_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lymvex::platform::SourceEncoding;
  static constexpr SourceEncoding Encodings[] = {SourceEncoding::Cp437, SourceEncoding::Cp850,
                                                 SourceEncoding::Cp1252, SourceEncoding::Utf8};
  if (size == 0) return 0;
  const SourceEncoding encoding = Encodings[data[0] % std::size(Encodings)];
  const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string out = "kept";
  lymvex::platform::AppendAsCp437(out, line, encoding);
  if (out.compare(0, 4, "kept") != 0) abort();
  const std::string_view made = std::string_view(out).substr(4);
  if (made.size() > line.size()) abort();
  if (encoding != SourceEncoding::Utf8 && made.size() != line.size()) abort();
  std::array<size_t, 0x20> controls_in{}, controls_out{};
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20) ++controls_in[static_cast<unsigned char>(c)];
  for (const char c : made)
    if (static_cast<unsigned char>(c) < 0x20) ++controls_out[static_cast<unsigned char>(c)];
  if (controls_in != controls_out) abort();
  return 0;
}
