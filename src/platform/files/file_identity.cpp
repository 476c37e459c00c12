#include "platform/files/file_identity.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string ResolvedPlace(std::string_view name) {
  namespace fs = std::filesystem;
  const std::string plain = WithoutTrailingBlanks(name);
  if (plain.empty()) return "";
  std::error_code error;
  fs::path place = fs::absolute(plain, error);
  if (error) return "";
  // A link is followed even when nothing is at its end yet: that is where a write would go.
  // The bound is the system's own for a chain of links.
  for (int hops = 0; hops < 40; ++hops) {
    const fs::file_status status = fs::symlink_status(place, error);
    if (error || !fs::is_symlink(status)) break;
    const fs::path target = fs::read_symlink(place, error);
    if (error) return "";
    place = target.is_absolute() ? target : place.parent_path() / target;
  }
  place = fs::weakly_canonical(place, error);
  return error ? "" : place.string();
}

namespace {
std::optional<FileId> IdFound(int found, const struct stat& info) {
  if (found != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}
}  // namespace

std::optional<FileId> IdOf(std::string_view name) {
  struct stat info {};
  return IdFound(stat(WithoutTrailingBlanks(name).c_str(), &info), info);
}

std::optional<FileId> IdAt(std::string_view name) {
  struct stat info {};
  return IdFound(lstat(WithoutTrailingBlanks(name).c_str(), &info), info);
}

bool SameOpenFile(int first, int second) {
  struct stat a {
  }, b{};
  if (fstat(first, &a) != 0 || fstat(second, &b) != 0) return false;
  return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsFileOf(int fd, std::string_view name) {
  struct stat a {
  }, b{};
  if (fstat(fd, &a) != 0) return false;
  if (stat(WithoutTrailingBlanks(name).c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SamePlace(std::string_view first, std::string_view second) {
  if (SameFile(first, second)) return true;
  const std::string place_a = ResolvedPlace(first);
  return !place_a.empty() && place_a == ResolvedPlace(second);
}

bool IsRegularFile(std::string_view name) {
  struct stat info {};
  return stat(WithoutTrailingBlanks(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

int TerminalColumns(int fd) {
  struct winsize size {};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace lymvex::platform
