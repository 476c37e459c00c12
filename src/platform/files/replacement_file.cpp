#include "platform/files/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/files/file_identity.h"

namespace lymvex::platform {

namespace {

constexpr char ProcessDescriptors[] = "/proc/self/fd";
constexpr int NameAttempts = 100;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A number hard to guess for a passing name. The system's random bytes, asked for directly: a
// std::random_device asks the processor what it offers first, which costs a virtual machine's
// exit, tens of microseconds, at every report. A name taken only means another attempt, so the
// clock serves where the system gives no bytes.
uint32_t RandomNumber() {
  uint32_t number = 0;
  if (getrandom(&number, sizeof number, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof number))
    return number;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(getpid()) << 16;
}

// A passing name in the folder, short whatever the target's length.
std::string PassingNameIn(const std::string& folder) {
  char leaf[24];
  std::snprintf(leaf, sizeof leaf, "/.lymvex-%08x", static_cast<unsigned>(RandomNumber()));
  return folder + leaf;
}

// A temporary file under a passing name of its own, made exclusively; -1 with errno set.
int CreateNamed(const std::string& folder, std::string& name) {
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    name = PassingNameIn(folder);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  name.clear();
  errno = error;
  return -1;
}

// The new file takes over what it can of the one it replaces, as install and rsync do: the
// owner and group (root can give any, others their own groups), the permissions without the
// set-user and set-group bits. A group that cannot be kept gets no rights meant for the old one.
void KeepAttributes(int fd, const struct stat& earlier) {
  mode_t mode = earlier.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  if (fchown(fd, earlier.st_uid, earlier.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) != 0)
    mode &= ~static_cast<mode_t>(S_IRWXG);
  fchmod(fd, mode);
}

// Whether a link may stand at the name: what stands there is one, or cannot be told. A write
// through any other name goes to the name itself, which need not be resolved.
bool MayBeLink(const std::string& name) {
  struct stat at {};
  return lstat(name.c_str(), &at) == 0 ? S_ISLNK(at.st_mode) : errno != ENOENT;
}

// The name from the root, as the current folder makes it; as it is when that cannot be told.
std::string WholeName(const std::string& name) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(name, error);
  return error ? name : whole.string();
}

}  // namespace

bool ReplacementFile::Suits(std::string_view path, LinkAtName links) {
  struct stat info {};
  const std::string name(path);
  const int found =
      links == LinkAtName::Followed ? stat(name.c_str(), &info) : lstat(name.c_str(), &info);
  if (found == 0)
    return links == LinkAtName::Replaced ? !S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
  return errno == ENOENT;
}

int ReplacementFile::Begin(std::string_view path, LinkAtName links) {
  passing_.clear();
  fd_ = -1;
  target_ = path;
  if (links == LinkAtName::Followed) {
    // Links followed, a dangling one too: that is where a write through the name goes. Any other
    // name is only made whole, so that a change of folder before the commit cannot move it.
    target_ = MayBeLink(target_) ? ResolvedPlace(path) : WholeName(target_);
    if (target_.empty()) target_ = path;
  }
  struct stat earlier {};
  const bool regular = (links == LinkAtName::Followed ? stat(target_.c_str(), &earlier)
                                                      : lstat(target_.c_str(), &earlier)) == 0 &&
                       S_ISREG(earlier.st_mode);
  // A file the user may not write is not replaced either, though its folder would allow it: a
  // shell's redirection refuses it too.
  if (regular && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return -1;
  const std::string folder = FolderOf(target_);
  // The unnamed file gets its name through /proc; without either, a passing name is used.
  if (access(ProcessDescriptors, X_OK) == 0)
    fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ < 0) fd_ = CreateNamed(folder, passing_);
  if (fd_ >= 0 && regular) KeepAttributes(fd_, earlier);
  return fd_;
}

bool ReplacementFile::Commit() {
  if (passing_.empty()) {
    // The unnamed file gets a passing name in the target's folder, which the rename then takes
    // over.
    const std::string descriptor = std::string(ProcessDescriptors) + "/" + std::to_string(fd_);
    int attempt = 0;
    for (; attempt < NameAttempts; ++attempt) {
      passing_ = PassingNameIn(FolderOf(target_));
      if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, passing_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        break;
      const int error = errno;
      passing_.clear();
      if (error != EEXIST) return errno = error, false;
    }
    if (attempt == NameAttempts) return errno = EEXIST, false;
  }
  if (rename(passing_.c_str(), target_.c_str()) == 0) {
    passing_.clear();
    return true;
  }
  const int error = errno;
  Abandon();
  errno = error;
  return false;
}

void ReplacementFile::Abandon() {
  if (!passing_.empty()) unlink(passing_.c_str());
  passing_.clear();
}

}  // namespace lymvex::platform
