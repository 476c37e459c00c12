#include "platform/printer_ready.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace lymvex::platform {

namespace {

// "LPT1" to "LPT3" without case and trailing blanks give their number; anything else 0.
int ParallelPortNumber(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  if (name.size() != 4) return 0;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  if (upper(name[0]) != 'L' || upper(name[1]) != 'P' || upper(name[2]) != 'T') return 0;
  if (name[3] < '1' || name[3] > '3') return 0;
  return name[3] - '0';
}

// Where a parallel port's output goes: its LYMVEX_LPTn override, else its kernel device.
std::string ParallelPortPath(int number) {
  std::string variable = "LYMVEX_LPT" + std::to_string(number);
  const char* override_path = std::getenv(variable.c_str());
  if (override_path != nullptr && *override_path != '\0') return override_path;
  return "/dev/lp" + std::to_string(number - 1);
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

}  // namespace

bool OutputPathReady(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) return false;
  // Non-blocking: a FIFO without a reader fails with ENXIO instead of waiting for one.
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ready = S_ISCHR(info.st_mode) ? DeviceStatusClear(fd) : true;
  close(fd);
  return ready;
}

bool PrinterReady(std::string_view name) {
  int number = ParallelPortNumber(name);
  if (number == 0) return false;
  return OutputPathReady(ParallelPortPath(number));
}

}  // namespace lymvex::platform
