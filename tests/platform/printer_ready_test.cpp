#include "platform/devices/printer_ready.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lymvex::platform {
namespace {

class PrinterReadyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lymvex-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (const char* name :
         {"LYMVEX_LPT1", "LYMVEX_LPT2", "LYMVEX_LPT3", "LYMVEX_LPT4", "LYMVEX_COM1"})
      unsetenv(name);
  }
  void TearDown() override {
    for (const char* name :
         {"LYMVEX_LPT1", "LYMVEX_LPT2", "LYMVEX_LPT3", "LYMVEX_LPT4", "LYMVEX_COM1"})
      unsetenv(name);
    std::filesystem::remove_all(dir_);
  }
  std::string MakeFile(const std::string& name) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path) << "";
    return path;
  }
  std::string dir_;
};

TEST_F(PrinterReadyTest, OverrideToAWritableFileIsReadyAndLeftUnchanged) {
  std::string path = dir_ + "/printer.out";
  std::ofstream(path) << "kept";
  setenv("LYMVEX_LPT2", path.c_str(), 1);
  EXPECT_TRUE(PrinterReady("LPT2"));
  EXPECT_TRUE(PrinterReady("lpt2  "));
  EXPECT_TRUE(PrinterReady("LPT2:"));
  EXPECT_EQ(std::filesystem::file_size(path), 4u);
}

TEST_F(PrinterReadyTest, PathsThatCannotTakeOutputAreNotReady) {
  std::string read_only = MakeFile("read-only");
  chmod(read_only.c_str(), 0444);
  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool ready;
  };
  const Case cases[] = {
      {dir_ + "/missing", false},
      {dir_, false},  // a directory
      {fifo, false},  // nobody reads it
      {"/dev/null", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutputPathReady(c.path), c.ready) << c.path;
  }
  if (geteuid() != 0) {
    EXPECT_FALSE(OutputPathReady(read_only));
  }
}

TEST_F(PrinterReadyTest, FifoWithAReaderIsReady) {
  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  setenv("LYMVEX_LPT3", fifo.c_str(), 1);
  EXPECT_TRUE(PrinterReady("LPT3"));
  close(reader);
}

// A port routed elsewhere is asked through its target, LPT4 and the serial ports too; their own
// devices never count as ready.
TEST_F(PrinterReadyTest, AnOverriddenPortIsAsReadyAsItsTarget) {
  std::string path = MakeFile("any.out");
  for (const char* name : {"LYMVEX_LPT1", "LYMVEX_LPT4", "LYMVEX_COM1"})
    setenv(name, path.c_str(), 1);
  for (const char* name : {"LPT1", "LPT4", "com1"}) EXPECT_TRUE(PrinterReady(name)) << name;
  // A file not made yet is made by the report, as the batch command makes it: ready where its
  // folder takes files, and the test itself makes nothing.
  setenv("LYMVEX_COM1", (dir_ + "/missing").c_str(), 1);
  EXPECT_TRUE(PrinterReady("COM1"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing"));
  setenv("LYMVEX_COM1", (dir_ + "/no/such/folder/printer.out").c_str(), 1);
  EXPECT_FALSE(PrinterReady("COM1"));
  unsetenv("LYMVEX_LPT4");
  unsetenv("LYMVEX_COM1");
  for (const char* name : {"LPT4", "COM1", "CON", "PRN", "LPT", "LPT1.TXT", "LPT0", "", "LPTX"}) {
    EXPECT_FALSE(PrinterReady(name)) << name;
  }
}

}  // namespace
}  // namespace lymvex::platform
