#include "platform/files/temp_report_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/file_error.h"
#include "platform/files/text_file.h"

namespace lymvex::platform {
namespace {

namespace fs = std::filesystem;

class TempReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetErrorState();
    char pattern[] = "/tmp/lymvex-temp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_dir_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }
  std::string dir_;
  fs::path old_dir_;
};

TEST_F(TempReportFileTest, DirectoryIsJoinedWithOneSlashWhetherOrNotItEndsInOne) {
  for (const std::string& given : {dir_, dir_ + "/", dir_ + "   "}) {
    TempReportFile file = CreateTempReportFile(given);
    EXPECT_TRUE(file.Created) << given;
    EXPECT_EQ(file.Path, dir_ + "/RPT00001.$$$") << given;
    EXPECT_TRUE(fs::exists(file.Path));
    EXPECT_GE(file.Fd, 0) << given;
    CloseTempReportFile(file);
    EXPECT_TRUE(DeleteFile(file.Path));
  }
}

TEST_F(TempReportFileTest, NoDirectoryMeansTheCurrentOneAndItStaysCurrent) {
  fs::current_path(dir_);
  TempReportFile file = CreateTempReportFile("");
  EXPECT_EQ(file.Path, "RPT00001.$$$");
  EXPECT_TRUE(fs::exists(dir_ + "/RPT00001.$$$"));
  EXPECT_EQ(fs::current_path(), fs::path(dir_));
  CloseTempReportFile(file);
}

TEST_F(TempReportFileTest, NamesInUseAreSkippedAndNeverTouched) {
  std::ofstream(dir_ + "/RPT00001.$$$") << "someone else's";
  std::ofstream(dir_ + "/RPT00002.$$$") << "";
  TempReportFile file = CreateTempReportFile(dir_);
  EXPECT_EQ(file.Path, dir_ + "/RPT00003.$$$");
  EXPECT_EQ(file.Counter, 3);
  EXPECT_EQ(fs::file_size(dir_ + "/RPT00001.$$$"), 14u);
  EXPECT_EQ(fs::file_size(file.Path), 0u);
  CloseTempReportFile(file);
}

TEST_F(TempReportFileTest, DirectoryThatRefusesFilesStillNamesThePathButCreatesNothing) {
  TempReportFile file = CreateTempReportFile(dir_ + "/missing");
  EXPECT_FALSE(file.Created);
  EXPECT_EQ(file.Fd, -1);
  EXPECT_EQ(file.Path, dir_ + "/missing/RPT00001.$$$");
  EXPECT_EQ(ErrorCode(), LYMVEX_NOPATH);
}

TEST_F(TempReportFileTest, TheFileIsReadBackAndDeletedThroughItsOwnDescriptorNotItsName) {
  TempReportFile file = CreateTempReportFile(dir_);
  ASSERT_GE(file.ReadFd, 0);
  ASSERT_EQ(write(file.Fd, "report\r\n", 8), 8);
  // Someone swaps a link to a file of theirs in under the name.
  std::ofstream(dir_ + "/theirs") << "theirs";
  fs::remove(file.Path);
  fs::create_symlink(dir_ + "/theirs", file.Path);
  TextFile read;
  read.OpenDescriptor(file.ReadFd, file.Path);
  ASSERT_EQ(ErrorCode(), 0);
  ASSERT_TRUE(read.Next());
  EXPECT_EQ(read.Line(), "report") << "read from the start, not where the writing left off";
  read.Close();
  EXPECT_TRUE(DeleteFileOf(file.ReadFd, file.Path));
  EXPECT_TRUE(fs::is_symlink(file.Path)) << "what stands under the name now is not ours";
  CloseTempReportFile(file);

  TempReportFile own = CreateTempReportFile(dir_);
  EXPECT_TRUE(DeleteFileOf(own.ReadFd, own.Path));
  EXPECT_FALSE(fs::exists(own.Path));
  CloseTempReportFile(own);
}

TEST_F(TempReportFileTest, DeletingAMissingFileFailsWithItsCode) {
  EXPECT_FALSE(DeleteFile(dir_ + "/nothing"));
  EXPECT_EQ(ErrorCode(), 2);
}

}  // namespace
}  // namespace lymvex::platform
