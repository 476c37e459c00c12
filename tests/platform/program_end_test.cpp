#include "platform/process/program_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/terminal/headless.h"

namespace lymvex::platform {
namespace {

namespace fs = std::filesystem;

class ProgramEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    char pattern[] = "/tmp/program_end_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Touch(const char* name) {
    fs::path path = dir_ / name;
    std::ofstream(path) << "x";
    return path;
  }
  fs::path dir_;
};

// A run ended by a file failure (a second copy's work file, say) leaves none of its own files.
TEST_F(ProgramEnd, EndingTheProgramRemovesTheFilesItOwnsAndNoOthers) {
  const fs::path report = Touch("RPT00001.$$$");
  const fs::path kept = Touch("RPT00002.$$$");
  const fs::path forgotten = Touch("abandoned.rpt");
  // Side files there before the file was handed over are someone else's; one made since is the
  // run's. One whose name another file took since is not the one found either.
  const fs::path users_wal = Touch("RPT00001.$$$-wal");
  const fs::path replaced = Touch("RPT00001.$$$-shm");
  RemoveFileOnSignal(report.string());
  const fs::path side = Touch("RPT00001.$$$-journal");
  const fs::path moved_away = dir_ / "moved";
  fs::rename(replaced, moved_away);
  Touch("RPT00001.$$$-shm");
  RemoveFileOnSignal(forgotten.string());
  ForgetFileOnSignal(forgotten.string());
  try {
    EndProgram(0);
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 0);
  }
  EXPECT_FALSE(fs::exists(report));
  EXPECT_FALSE(fs::exists(side));
  EXPECT_TRUE(fs::exists(users_wal));
  EXPECT_FALSE(fs::exists(replaced));
  EXPECT_TRUE(fs::exists(moved_away));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::exists(forgotten));

  // Once removed, a file is no longer the program's: a new one of the same name survives the next
  // end.
  Touch("RPT00001.$$$");
  try {
    EndProgram(46);
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 46);
  }
  EXPECT_TRUE(fs::exists(report));
}

}  // namespace
}  // namespace lymvex::platform
