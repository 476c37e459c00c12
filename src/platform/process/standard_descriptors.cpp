#include "platform/process/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lymvex::platform {

namespace {

// Opens /dev/null as the descriptor when it is closed; true when it was. Descriptors below it are
// open already, so the lowest free number is this one.
bool OpenWhenClosed(int fd, int flags) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  const int opened = open("/dev/null", flags);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
  return true;
}

}  // namespace

StandardDescriptors OpenClosedStandardDescriptors() {
  StandardDescriptors found;
  found.InputClosed = OpenWhenClosed(STDIN_FILENO, O_RDONLY);
  found.OutputClosed = OpenWhenClosed(STDOUT_FILENO, O_WRONLY);
  found.ErrorClosed = OpenWhenClosed(STDERR_FILENO, O_WRONLY);
  return found;
}

}  // namespace lymvex::platform
