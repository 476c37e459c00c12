#include "platform/process/environment.h"

#include <cstdlib>

namespace lymvex::platform {

std::string EnvironmentValue(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

}  // namespace lymvex::platform
