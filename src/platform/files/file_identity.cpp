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

FileStamp StampOf(std::string_view name) {
  struct stat info {};
  if (stat(WithoutTrailingBlanks(name).c_str(), &info) != 0) return {};
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
          static_cast<uint64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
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
