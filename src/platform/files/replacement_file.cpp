#include "platform/files/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/files/file_identity.h"

namespace lymvex::platform {

namespace {

constexpr char ProcessDescriptors[] = "/proc/self/fd";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReplacementFile::Suits(std::string_view path) {
  struct stat info {};
  const std::string name(path);
  if (stat(name.c_str(), &info) == 0) return S_ISREG(info.st_mode);
  return errno == ENOENT;
}

int ReplacementFile::Begin(std::string_view path) {
  // Links followed, a dangling one too: that is where a write through the name goes.
  target_ = ResolvedPlace(path);
  if (target_.empty()) target_ = path;
  // The unnamed file gets its name through /proc: without it there is no replacement.
  if (access(ProcessDescriptors, X_OK) != 0) return fd_ = -1;
  struct stat earlier {};
  const bool exists = stat(target_.c_str(), &earlier) == 0;
  fd_ = open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // The new content keeps the permissions the file had.
  if (fd_ >= 0 && exists) fchmod(fd_, earlier.st_mode & 07777);
  return fd_;
}

bool ReplacementFile::Commit() {
  // The unnamed file gets a passing name in the target's folder, short whatever the target's
  // length, which the rename then takes over.
  const std::string descriptor = std::string(ProcessDescriptors) + "/" + std::to_string(fd_);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char leaf[24];
    std::snprintf(leaf, sizeof leaf, "/.lymvex-%08x", static_cast<unsigned>(random()));
    const std::string passing = FolderOf(target_) + leaf;
    if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, passing.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (rename(passing.c_str(), target_.c_str()) == 0) return true;
    const int error = errno;
    unlink(passing.c_str());
    errno = error;
    return false;
  }
  errno = EEXIST;
  return false;
}

}  // namespace lymvex::platform
