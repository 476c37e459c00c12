#include "parser/work_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "platform/files/file_error.h"

namespace lymvex {
namespace {

namespace fs = std::filesystem;

class WorkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetErrorState();
    char pattern[] = "/tmp/work_file_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ScreenFieldFile.SetName(dir_ + "/workfile");
    ScreenFieldFile.Open(ReadWriteDenyWrite);
    ASSERT_EQ(platform::ErrorCode(), 2);
    ScreenFieldFile.Create();
    ScreenFieldFile.Open(ReadWriteDenyWrite);
    ASSERT_EQ(platform::ErrorCode(), 0);
    ScreenFieldFile.Stream();
  }
  void TearDown() override {
    ScreenFieldFile.Close();
    fs::remove_all(dir_);
  }

  // The parser's only way of writing: clear, fetch, fill, then add or put.
  void Store(uint8_t type, int16_t row, uint8_t col, std::string_view use) {
    ScreenFieldRecord& rec = ScreenFieldFile.Buffer;
    rec.Clear();
    rec.TYPE = type;
    rec.ROW = row;
    rec.COL = col;
    ScreenFieldFile.Fetch();
    const bool found = platform::ErrorCode() == 0;
    rec.SetIDCHAR("a");
    rec.SetUSE(use);
    rec.SetFORMAT("@s10");
    found ? ScreenFieldFile.Put() : ScreenFieldFile.Add();
    ASSERT_EQ(platform::ErrorCode(), 0);
  }
  using Row = std::tuple<int, int, int, std::string>;
  std::vector<Row> ReadAll() {
    std::vector<Row> rows;
    ScreenFieldFile.Rewind();
    for (ScreenFieldFile.Next(); platform::ErrorCode() == 0; ScreenFieldFile.Next()) {
      const ScreenFieldRecord& rec = ScreenFieldFile.Buffer;
      rows.emplace_back(rec.TYPE, rec.ROW, rec.COL, std::string(rec.USE().Clipped()));
    }
    return rows;
  }

  std::string dir_;
  KeyedWorkFile ScreenFieldFile;
};

TEST_F(WorkFileTest, TheOverlaysShareTheEightyCharactersOfTheBody) {
  ScreenFieldRecord rec;
  rec.SetIDCHAR("xyz");
  rec.SetUSE(std::string(40, 'U'));
  rec.SetFORMAT("@n10.2");
  EXPECT_EQ(rec.BODY.View(), "x" + std::string(36, 'U') + "@n10.2" + std::string(37, ' '));
  EXPECT_EQ(rec.IDCHAR(), "x");
  EXPECT_EQ(rec.USE().Width(), 36);
  EXPECT_EQ(rec.FORMAT(), "@n10.2");
  rec.TYPE = 2;
  rec.ROW = -4;
  rec.COL = 9;
  rec.Clear();
  EXPECT_EQ(rec.TYPE + rec.ROW + rec.COL, 0);
  EXPECT_TRUE(rec.BODY.IsBlank());
  EXPECT_EQ(rec.BODY.Width(), 80);
}

TEST_F(WorkFileTest, RecordsArriveByTypeThenSignedRowThenColumn) {
  Store(DisplayField, 2, 10, "SKIPPED");
  Store(EntryField, 20, 5, "LATE");
  Store(EntryField, 20, 200, "WIDE");
  Store(EntryField, 3, 40, "EARLY");
  Store(RowImage, 10, 0, "ROW10");
  Store(RowImage, -1, 0, "ABOVE");
  Store(RowImage, 3, 0, "ROW3");
  EXPECT_EQ(ScreenFieldFile.Count(), 7);
  EXPECT_EQ(ReadAll(), (std::vector<Row>{{0, -1, 0, "ABOVE"},
                                         {0, 3, 0, "ROW3"},
                                         {0, 10, 0, "ROW10"},
                                         {1, 3, 40, "EARLY"},
                                         {1, 20, 5, "LATE"},
                                         {1, 20, 200, "WIDE"},
                                         {2, 2, 10, "SKIPPED"}}));
  EXPECT_NE(platform::ErrorCode(), 0);
}

TEST_F(WorkFileTest, StoreOrReplaceKeepsOneRecordPerKeyAndPutReFilesAMovedOne) {
  Store(EntryField, 5, 5, "FIRST");
  Store(EntryField, 5, 5, "SECOND");
  Store(EntryField, 0, 0, "PROVISIONAL");
  ScreenFieldRecord& rec = ScreenFieldFile.Buffer;
  rec.Clear();
  rec.TYPE = EntryField;
  ScreenFieldFile.Fetch();
  ASSERT_EQ(platform::ErrorCode(), 0);
  EXPECT_EQ(rec.USE(), "PROVISIONAL");
  rec.ROW = 7;
  rec.COL = 12;
  ScreenFieldFile.Put();
  ASSERT_EQ(platform::ErrorCode(), 0);
  EXPECT_EQ(ReadAll(), (std::vector<Row>{{1, 5, 5, "SECOND"}, {1, 7, 12, "PROVISIONAL"}}));
}

TEST_F(WorkFileTest, AFileLeftBehindIsReusedEmptyAndRemoveDeletesIt) {
  Store(RowImage, 1, 0, "OLD RUN");
  ScreenFieldFile.Close();
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  ASSERT_EQ(platform::ErrorCode(), 0);
  EXPECT_EQ(ScreenFieldFile.Name(), dir_ + "/workfile");
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  EXPECT_EQ(platform::ErrorCode(), 52);
  EXPECT_FALSE(ScreenFieldFile.Error().Failed()) << "the open file is left as it was";
  EXPECT_EQ(ScreenFieldFile.Count(), 1);
  ScreenFieldFile.Empty();
  EXPECT_EQ(ScreenFieldFile.Count(), 0);
  ScreenFieldFile.Close();
  ScreenFieldFile.Remove();
  EXPECT_EQ(platform::ErrorCode(), 0);
  EXPECT_FALSE(fs::exists(dir_ + "/workfile"));

  // A failed open is the file's failure, named as it failed, until an open succeeds.
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  EXPECT_EQ(ScreenFieldFile.Error().Code, platform::LYMVEX_NOFILE);
  EXPECT_EQ(ScreenFieldFile.Error().File, dir_ + "/workfile");
  ScreenFieldFile.Create();
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  EXPECT_FALSE(ScreenFieldFile.Error().Failed());
}

}  // namespace
}  // namespace lymvex
