#include "platform/devices/ports.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>

namespace lymvex::platform {
namespace {

class PortsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearOverrides(); }
  void TearDown() override { ClearOverrides(); }
  static void ClearOverrides() {
    for (const char* device :
         {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4", "PRN"})
      unsetenv((std::string("LYMVEX_") + device).c_str());
  }
};

TEST_F(PortsTest, DeviceNamesMapOntoTheirDevices) {
  struct Case {
    const char* name;
    bool is_port, to_spooler;
    const char* path;
  } cases[] = {
      {"LPT1", true, false, "/dev/lp0"},
      {"lpt4", true, false, "/dev/lp3"},
      {"LPT2:", true, false, "/dev/lp1"},
      {"COM1  ", true, false, "/dev/ttyS0"},
      {"com4", true, false, "/dev/ttyS3"},
      {"PRN", true, true, ""},
      {"prn:", true, true, ""},
      {"LPT5", false, false, ""},
      {"LPT0", false, false, ""},
      {"LPT12", false, false, ""},
      {"COMX", false, false, ""},
      {"report.txt", false, false, ""},
      {"/dev/lp0", false, false, ""},
      {"", false, false, ""},
  };
  for (const auto& c : cases) {
    const PortRoute route = RoutePort(c.name);
    EXPECT_EQ(route.IsPort, c.is_port) << c.name;
    EXPECT_EQ(route.ToSpooler, c.to_spooler) << c.name;
    EXPECT_EQ(route.Path, c.path) << c.name;
  }
}

TEST_F(PortsTest, AnOverrideNamesThePathOfItsDeviceOnly) {
  setenv("LYMVEX_LPT2", "/tmp/usb-printer", 1);
  setenv("LYMVEX_COM3", "/dev/ttyUSB0", 1);
  setenv("LYMVEX_PRN", "/tmp/prn-out", 1);
  EXPECT_EQ(RoutePort("lpt2").Path, "/tmp/usb-printer");
  EXPECT_EQ(RoutePort("LPT1").Path, "/dev/lp0");
  EXPECT_EQ(RoutePort("COM3").Path, "/dev/ttyUSB0");
  const PortRoute prn = RoutePort("PRN");
  EXPECT_FALSE(prn.ToSpooler);
  EXPECT_EQ(prn.Path, "/tmp/prn-out");
  setenv("LYMVEX_LPT2", "", 1);  // empty counts as unset
  EXPECT_EQ(RoutePort("LPT2").Path, "/dev/lp1");
}

TEST_F(PortsTest, MessagesNameThePathAPortLeadsTo) {
  setenv("LYMVEX_COM2", "/tmp/serial.out", 1);
  EXPECT_EQ(DeviceShown("LPT1"), "LPT1 (/dev/lp0)");
  EXPECT_EQ(DeviceShown("com2  "), "com2 (/tmp/serial.out)");
  EXPECT_EQ(DeviceShown("PRN"), "PRN");  // the spooler has no path
  EXPECT_EQ(DeviceShown("report.txt"), "report.txt");
  EXPECT_TRUE(SpoolerMissing("prn", ENOENT));
  EXPECT_FALSE(SpoolerMissing("PRN", EACCES));
  EXPECT_FALSE(SpoolerMissing("LPT1", ENOENT));
  setenv("LYMVEX_PRN", "/tmp/prn.out", 1);
  EXPECT_FALSE(SpoolerMissing("PRN", ENOENT));  // a path, missing as any file is
}

}  // namespace
}  // namespace lymvex::platform
