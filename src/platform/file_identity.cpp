#include "platform/file_identity.h"

#include <sys/stat.h>

#include <string>

namespace lymvex::platform {

namespace {

std::string WithoutTrailingBlanks(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  return std::string(name);
}

}  // namespace

bool SameFile(std::string_view first, std::string_view second) {
  struct stat a {
  }, b{};
  if (stat(WithoutTrailingBlanks(first).c_str(), &a) != 0) return false;
  if (stat(WithoutTrailingBlanks(second).c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace lymvex::platform
