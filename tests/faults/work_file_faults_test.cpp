// The work file with every SQLite call it makes failing in turn (sqlite_faults.h): the run shows
// whether that failure surfaced as a file error naming the work file, or whether records went
// missing or wrong while everything claimed success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_report.h"
#include "faults/sqlite_faults.h"
#include "parser/id_chars.h"
#include "parser/parse_driver.h"
#include "parser/run.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"

namespace lymvex {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  bool surfaced = false;  // a failure showed, naming the work file
  std::vector<std::string> records;
  int32_t count = 0;
};

class WorkFileFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/work_file_faults.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/workfile";
  }
  void TearDown() override {
    fail_at = 0;
    ScreenFieldFile.Close();
    fs::remove_all(dir_);
  }

  // True when the current error is a failure of the work file, which the program would show.
  bool Surfaced(const char* step) {
    if (platform::ErrorCode() == 0) return false;
    EXPECT_EQ(platform::ErrorFile(), path_) << step << " failed without naming the work file";
    return true;
  }

  // The batch command's road: the work file made, the source parsed into it, its records read
  // back in key order, the file closed and removed.
  Outcome Run() {
    Outcome out;
    fs::remove(path_);
    platform::ResetErrorState();
    lymvex::Run run(ScreenFieldFile);
    StartIdCounters(run);
    ScreenFieldFile.SetName(path_);
    ScreenFieldFile.Create();
    if (platform::ErrorCode() == 0) ScreenFieldFile.Open(ReadWriteDenyWrite);
    if (platform::ErrorCode() == 0) ScreenFieldFile.Stream();
    if (platform::ErrorCode() == 0) ScreenFieldFile.Empty();
    if ((out.surfaced = Surfaced("opening"))) return out;

    run.SourceFile.Open(std::string(LYMVEX_FIXTURES) + "/report/basic.cla",
                        platform::ReadOnlyDenyNone);
    if (platform::ErrorCode() != 0) ADD_FAILURE() << "the source did not open";
    if (ParseSource(run) != ParseEnd::Done) {
      EXPECT_NE(platform::ErrorCode(), 0);
      out.surfaced = Surfaced("the parse");
      return out;
    }

    ScreenFieldFile.Rewind();
    for (ScreenFieldFile.Next(); platform::ErrorCode() == 0; ScreenFieldFile.Next())
      out.records.emplace_back(ScreenFieldFile.Buffer.BODY.View());
    out.count = ScreenFieldFile.Count();
    ScreenFieldFile.Close();
    if ((out.surfaced = ScreenFieldFile.RecallFailure() && Surfaced("the reading"))) return out;
    ScreenFieldFile.Remove();
    out.surfaced = Surfaced("the removal");
    return out;
  }

  std::string dir_, path_;
  KeyedWorkFile ScreenFieldFile;
};

TEST_F(WorkFileFaultTest, EverySqliteCallThatFailsShowsAsAFileErrorOfTheWorkFile) {
  fail_at = 0;
  calls = 0;
  const Outcome whole = Run();
  ASSERT_FALSE(whole.surfaced);
  ASSERT_GT(whole.count, 0);
  ASSERT_EQ(whole.records.size(), static_cast<size_t>(whole.count));
  const long total = calls;
  ASSERT_GT(total, 20);

  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("SQLite call " + std::to_string(n) + " of " + std::to_string(total) + " failed");
    ScreenFieldFile.Close();
    calls = 0;
    fail_at = n;
    fired = false;
    const Outcome faulty = Run();
    fail_at = 0;
    ASSERT_TRUE(fired) << "error " << platform::ErrorCode() << " " << platform::ErrorFile();
    if (faulty.surfaced) continue;
    // Nothing told of a failure: then nothing may differ from the run without one.
    EXPECT_EQ(faulty.records, whole.records) << "records lost or changed without an error";
    EXPECT_EQ(faulty.count, whole.count);
    ADD_FAILURE() << "the failure was passed over";
  }
}

// A source of a batch session that fails on the work file must leave the reports of the sources
// before it alone: only its own report may be deleted.
TEST_F(WorkFileFaultTest, AFailingSourceLeavesTheSessionsEarlierReportAlone) {
  const std::string source = dir_ + "/basic.cla";
  fs::copy_file(std::string(LYMVEX_FIXTURES) + "/report/basic.cla", source);
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const ReportFormat& format : ReportFormats()) {
    BatchReportRequest request;
    request.Source = source;
    request.HasReport = true;
    request.Format = &format;
    const std::string first = dir_ + "/first" + std::string(format.Extension);
    for (long n = 1;; ++n) {
      SCOPED_TRACE("SQLite call " + std::to_string(n) + " of the second source failed");
      BatchSession session;
      ASSERT_TRUE(session.Ready());
      request.Report = first;
      ASSERT_EQ(session.Document(request), 0);
      const std::string kept = read(first);
      calls = 0;
      fail_at = n;
      fired = false;
      request.Report = dir_ + "/second" + std::string(format.Extension);
      session.Document(request);
      fail_at = 0;
      if (!fired) break;
      ASSERT_TRUE(fs::exists(first));
      EXPECT_EQ(read(first), kept);
    }
  }
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole batch command, each SQLite call failing in turn: either the complete report and exit
// 0, or exit 1 with the reason told and no report file; no work folder is ever left.
TEST_F(WorkFileFaultTest, TheBatchCommandNeverPassesOffAReportMadeFromAFailingWorkFile) {
  const std::string fixtures = std::string(LYMVEX_FIXTURES) + "/report/";
  const std::string golden = Contents(fixtures + "basic.rpt");
  const std::string report = dir_ + "/basic.rpt";
  const std::string told = dir_ + "/stderr";
  setenv("TMPDIR", dir_.c_str(), 1);
  // The source by the name the golden report shows.
  const fs::path start = fs::current_path();
  fs::current_path(fixtures);
  BatchReportRequest request;
  request.Source = "basic.cla";
  request.Report = report;
  request.HasReport = true;
  // What the command tells goes to a file, to be looked at.
  const int saved_stderr = dup(STDERR_FILENO);
  auto run = [&] {
    const int fd = open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
    const int code = RunBatchReport(request);
    dup2(saved_stderr, STDERR_FILENO);
    return code;
  };

  fail_at = 0;
  calls = 0;
  ASSERT_EQ(run(), 0) << Contents(told);
  ASSERT_EQ(Contents(report), golden);
  const long total = calls;
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("SQLite call " + std::to_string(n) + " of " + std::to_string(total) + " failed");
    fs::remove(report);
    calls = 0;
    fail_at = n;
    fired = false;
    const int code = run();
    fail_at = 0;
    ASSERT_TRUE(fired);
    if (code == 0) {
      EXPECT_EQ(Contents(report), golden) << "a report passed off as complete";
    } else {
      EXPECT_EQ(code, 1);
      EXPECT_FALSE(fs::exists(report)) << "a report left by a failed run: " << Contents(told);
      EXPECT_NE(Contents(told).find("workfile"), std::string::npos) << Contents(told);
    }
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "stderr" || name == "basic.rpt") << "left behind: " << name;
    }
  }
  close(saved_stderr);
  unsetenv("TMPDIR");
  fs::current_path(start);
}

}  // namespace
}  // namespace lymvex
