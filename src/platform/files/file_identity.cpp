#include "platform/files/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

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

bool SamePlace(std::string_view first, std::string_view second) {
  if (SameFile(first, second)) return true;
  const std::string a = WithoutTrailingBlanks(first);
  const std::string b = WithoutTrailingBlanks(second);
  if (a.empty() || b.empty()) return false;
  std::error_code error_a, error_b;
  const auto place_a = std::filesystem::weakly_canonical(std::filesystem::absolute(a), error_a);
  const auto place_b = std::filesystem::weakly_canonical(std::filesystem::absolute(b), error_b);
  return !error_a && !error_b && place_a == place_b;
}

bool IsRegularFile(std::string_view name) {
  struct stat info {};
  return stat(WithoutTrailingBlanks(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace lymvex::platform
