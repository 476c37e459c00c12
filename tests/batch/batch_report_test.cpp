#include "batch/batch_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "parser/program_globals.h"

namespace lymvex {
namespace {

namespace fs = std::filesystem;

class BatchReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    char pattern[] = "/tmp/batch_report_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    fs::copy_file(std::string(LYMVEX_FIXTURES) + "/report/basic.cla", "basic.cla");
    unsetenv("LYMVEX_LPT1");
  }
  void TearDown() override {
    unsetenv("LYMVEX_LPT1");
    fs::current_path(start_);
    fs::remove_all(dir_);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path start_;
  std::string dir_;
};

TEST_F(BatchReportTest, AReportThatFailsOnAPortLeavesAFileOfThePortsNameAlone) {
  // The port's device took the partial report; a file in the folder that only shares the
  // port's name is someone's data.
  std::ofstream("LPT1") << "keep me";
  setenv("LYMVEX_LPT1", "/dev/full", 1);
  BatchReportRequest request;
  request.Source = "basic.cla";
  request.Report = "LPT1";
  request.HasReport = true;
  EXPECT_EQ(RunBatchReport(request), 1);
  EXPECT_EQ(Read("LPT1"), "keep me");
}

}  // namespace
}  // namespace lymvex
