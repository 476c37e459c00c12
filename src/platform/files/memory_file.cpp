#include "platform/files/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_error.h"

namespace lymvex::platform {

namespace {
constexpr char Name[] = "the report";
}  // namespace

MemoryFile::MemoryFile() {
  fd_ = memfd_create("lymvex-report", MFD_CLOEXEC);
  if (fd_ < 0) SetErrorFromErrno(errno, Name);
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) close(fd_);
}

bool MemoryFile::ReadAll(std::string& bytes) const {
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) {
    SetErrorFromErrno(fd_ < 0 ? EBADF : errno, Name);
    return false;
  }
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      SetErrorFromErrno(n == 0 ? EIO : errno, Name);
      return false;
    }
  }
  return true;
}

bool ReadStream(int fd, std::string_view name, std::string& bytes) {
  bytes.clear();
  constexpr size_t Block = 64 * 1024;
  for (;;) {
    const size_t have = bytes.size();
    bytes.resize(have + Block);
    const ssize_t got = read(fd, bytes.data() + have, Block);
    if (got >= 0) bytes.resize(have + static_cast<size_t>(got));
    if (got == 0) break;
    if (got < 0) {
      bytes.resize(have);
      if (errno == EINTR) continue;
      SetErrorFromErrno(errno, name);
      return false;
    }
  }
  SetSuccess();
  return true;
}

bool IsStream(std::string_view name) {
  struct stat info {};
  return stat(std::string(name).c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool ReadNamedStream(std::string_view name, std::string& bytes) {
  int fd;
  do fd = open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetErrorFromErrno(errno, name);
    return false;
  }
  const bool read_whole = ReadStream(fd, name, bytes);
  close(fd);
  return read_whole;
}

}  // namespace lymvex::platform
