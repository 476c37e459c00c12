// The process environment, as the program reads it (CLATMP, the port overrides, the locale).
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

// The variable's value; empty when it is not set.
std::string EnvironmentValue(std::string_view name);

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) writes its characters in UTF-8, as a
// terminal then shows them; the program's own locale is left as it was.
bool LocaleIsUtf8();

}  // namespace lymvex::platform
