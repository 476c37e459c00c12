#include "platform/devices/printer_ready.h"

#include "platform/devices/ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lymvex::platform {

namespace {

// The names whose own device can be ready: LPT1 to LPT3.
bool CanBeReady(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0' || name.back() == ':'))
    name.remove_suffix(1);
  if (name.size() != 4) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return upper(name[0]) == 'L' && upper(name[1]) == 'P' && upper(name[2]) == 'T' &&
         name[3] >= '1' && name[3] <= '3';
}

// A parallel port reports paper out, off line or a fault through its status lines. A device
// that has no such query (ENOTTY) accepted the open and reports no fault.
bool DeviceStatusClear(int fd) {
  int status = 0;
  if (ioctl(fd, LPGETSTATUS, &status) != 0) return errno == ENOTTY || errno == EINVAL;
  if (status & LP_POUTPA) return false;
  if (!(status & LP_PSELECD)) return false;
  if (!(status & LP_PERRORP)) return false;
  return true;
}

// A FIFO found ready keeps the descriptor the test opened: closing it would tell the reader
// (`cat fifo > printer`) that the output had ended before any came, and it would go away.
struct HeldFifo {
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
};
HeldFifo held;

void Hold(int fd, const struct stat& info) {
  // The new descriptor is open before the old one closes, so the reader never sees an end.
  const int earlier = held.fd;
  held = {fd, info.st_dev, info.st_ino};
  if (earlier >= 0) close(earlier);
}

}  // namespace

bool OutputPathReady(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) return false;
  // Non-blocking: a FIFO without a reader fails with ENXIO instead of waiting for one.
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  if (S_ISFIFO(info.st_mode)) {
    Hold(fd, info);
    return true;
  }
  bool ready = S_ISCHR(info.st_mode) ? DeviceStatusClear(fd) : true;
  close(fd);
  return ready;
}

bool TakeHeldOutput(const std::string& path, int& fd) {
  struct stat info {};
  if (held.fd < 0 || stat(path.c_str(), &info) != 0 || info.st_dev != held.device ||
      info.st_ino != held.inode)
    return false;
  fd = held.fd;
  held = {};
  // The reader may have gone since: then the FIFO fails as an open without one would. A second
  // writer comes and goes unseen by the reader while the held one stays open.
  const int check = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (check < 0) {
    const int failure = errno;
    close(fd);
    fd = -1;
    errno = failure;
    return true;
  }
  close(check);
  return true;
}

bool PrinterReady(std::string_view name) {
  PortRoute route = RoutePort(name);
  if (!route.IsPort || route.ToSpooler) return false;
  // A port pointed elsewhere is as ready as its target, whichever port it is; of the system's
  // own devices only LPT1 to LPT3 can be.
  if (route.SystemDevice && !CanBeReady(name)) return false;
  // An override naming a file not made yet is ready when its folder takes one: the report
  // output makes it, for both programs alike.
  if (!route.SystemDevice && access(route.Path.c_str(), F_OK) != 0 && errno == ENOENT) {
    const size_t slash = route.Path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : route.Path.substr(0, slash);
    return access(folder.c_str(), W_OK | X_OK) == 0;
  }
  return OutputPathReady(route.Path);
}

}  // namespace lymvex::platform
