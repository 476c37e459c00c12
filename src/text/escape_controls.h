// Text bound for a terminal or standard error with what could act on the terminal made visible:
// every control character (C0, DEL, and C1 written in UTF-8) and every byte that is not part of
// valid UTF-8 shows as an escape (\n, \t, \r, \xHH). Everything else, backslashes included,
// stays as it is, so escaping twice changes nothing more.
#pragma once

#include <string>
#include <string_view>

namespace lymvex {

std::string EscapeControls(std::string_view text);

}  // namespace lymvex
