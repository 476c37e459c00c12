#include "platform/files/memory_file.h"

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

}  // namespace lymvex::platform
