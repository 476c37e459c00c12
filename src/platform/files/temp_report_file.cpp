#include "platform/files/temp_report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/file_error.h"
#include "platform/files/file_identity.h"

namespace lymvex::platform {

namespace {

constexpr int LastCounter = 99999;  // five digits in the name

std::string NameFor(int counter) {
  char name[16];
  std::snprintf(name, sizeof name, "RPT%05d.$$$", counter);
  return name;
}

std::string Join(std::string_view directory, const std::string& name) {
  while (!directory.empty() && directory.back() == ' ') directory.remove_suffix(1);
  if (directory.empty()) return name;
  std::string path(directory);
  if (path.back() != '/') path += '/';
  return path + name;
}

}  // namespace

TempReportFile CreateTempReportFile(std::string_view directory) {
  TempReportFile result;
  for (int counter = 1; counter <= LastCounter; ++counter) {
    std::string path = Join(directory, NameFor(counter));
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      const int read_fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (read_fd < 0) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        SetCreateErrorFromErrno(error, path);
        return {path, counter, false};
      }
      SetSuccess();
      return {path, counter, true, fd, read_fd};
    }
    if (errno != EEXIST) {
      SetCreateErrorFromErrno(errno, path);
      return {path, counter, false};
    }
  }
  SetError(LYMVEX_DENIED, Join(directory, NameFor(LastCounter)));
  return result;
}

void CloseTempReportFile(TempReportFile& file) {
  for (int* fd : {&file.Fd, &file.ReadFd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool DeleteFile(const std::string& path) {
  if (unlink(path.c_str()) != 0) {
    SetErrorFromErrno(errno, path);
    return false;
  }
  SetSuccess();
  return true;
}

}  // namespace lymvex::platform

namespace lymvex::platform {

bool DeleteFileOf(int fd, const std::string& path) {
  if (!IsFileOf(fd, path)) {
    SetSuccess();
    return true;
  }
  return DeleteFile(path);
}

}  // namespace lymvex::platform
