#include "platform/devices/ports.h"

#include "platform/process/environment.h"

#include <cerrno>
#include <cstdlib>

namespace lymvex::platform {

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string Override(const std::string& device) {
  return EnvironmentValue("LYMVEX_" + device);  // empty counts as unset
}

}  // namespace

PortRoute RoutePort(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  const std::string device = Upper(name);
  PortRoute route;
  if (device == "PRN") {
    route.IsPort = true;
    route.Path = Override(device);
    route.ToSpooler = route.Path.empty();
    return route;
  }
  const bool parallel = device.starts_with("LPT");
  if (device.size() != 4 || (!parallel && !device.starts_with("COM")) || device[3] < '1' ||
      device[3] > '4') {
    return route;
  }
  route.IsPort = true;
  route.Path = Override(device);
  if (route.Path.empty()) {
    const char index = static_cast<char>(device[3] - 1);
    route.Path = (parallel ? std::string("/dev/lp") : std::string("/dev/ttyS")) + index;
    route.SystemDevice = true;
  }
  return route;
}

std::string DeviceShown(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const PortRoute route = RoutePort(name);
  if (!route.IsPort || route.Path.empty()) return std::string(name);
  return std::string(name) + " (" + route.Path + ")";
}

bool SpoolerMissing(std::string_view name, int error_errno) {
  return error_errno == ENOENT && RoutePort(name).ToSpooler;
}

}  // namespace lymvex::platform
