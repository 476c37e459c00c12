#include "batch/batch_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "parser/run.h"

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

// A name in UTF-8: the report names it in code page 437 ("?" where that has no such character),
// and as it is where the report is written in UTF-8; a name in no valid UTF-8 keeps its bytes.
TEST_F(BatchReportTest, TheFileNameIsPrintedInTheReportsEncoding) {
  struct Case {
    std::string name;
    bool utf8;
    std::string line;
  } cases[] = {
      {"caf\xC3\xA9.cla", false, "         File Name: caf\x82.cla\r\n"},
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA.cla",
       false,
       "         File Name: ?\xA2"
       "d?.cla\r\n"},
      {"\xC5\x82\xC3\xB3"
       "d\xC5\xBA.cla",
       true,
       "         File Name: \xC5\x82\xC3\xB3"
       "d\xC5\xBA.cla\r\n"},
      {"caf\xE9.cla", true, "         File Name: caf\xCE\x98.cla\r\n"},  // 0xE9 as code page 437
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::copy_file("basic.cla", c.name, fs::copy_options::overwrite_existing);
    BatchReportRequest request;
    request.Source = c.name;
    request.Report = "out.rpt";
    request.HasReport = true;
    request.Form.Utf8 = c.utf8;
    request.Form.CrLf = true;
    ASSERT_EQ(RunBatchReport(request), 0);
    const std::string report = Read("out.rpt");
    const size_t at = report.find("         File Name:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(report.substr(at, report.find('\n', at) + 1 - at), c.line);
  }
}

}  // namespace
}  // namespace lymvex
