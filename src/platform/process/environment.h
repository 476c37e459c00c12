// The process environment, as the program reads it (CLATMP, the port overrides).
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

// The variable's value; empty when it is not set.
std::string EnvironmentValue(std::string_view name);

}  // namespace lymvex::platform
