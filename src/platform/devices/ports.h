// Where the DOS device names of the report's destinations lead on Linux: LPT1 to LPT4 onto
// /dev/lp0 to /dev/lp3, COM1 to COM4 onto /dev/ttyS0 to /dev/ttyS3, PRN onto the print spooler.
// Each can be pointed elsewhere with LYMVEX_LPT1 ... LYMVEX_COM4 or LYMVEX_PRN (a path).
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

struct PortRoute {
  bool IsPort = false;     // the name is one of the device names above
  bool ToSpooler = false;  // PRN without an override: the data goes to the `lp` command
  std::string Path;        // the device or override path; empty for the spooler or a non-port
  // The path is the system's own device, not an override: it is opened as it is, never created.
  bool SystemDevice = false;
};

// Device names are matched as DOS matches them: without case, trailing blanks or a final ":".
PortRoute RoutePort(std::string_view name);

// The name as messages show it: a port with the path it leads to ("LPT1 (/dev/lp0)"), any
// other name as it is.
std::string DeviceShown(std::string_view name);
// Whether the last failure to open name was the print spooler's `lp` missing from the system.
bool SpoolerMissing(std::string_view name, int error_errno);

}  // namespace lymvex::platform
