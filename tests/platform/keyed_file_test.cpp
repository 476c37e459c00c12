#include "platform/files/keyed_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/file_error.h"

namespace lymvex::platform {
namespace {

namespace fs = std::filesystem;

constexpr int Width = 8;

class KeyedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetErrorState();
    char pattern[] = "/tmp/keyed_file_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/workfile";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void CreateAndOpen(KeyedFile& file) {
    file.Create(path_);
    ASSERT_EQ(ErrorCode(), 0);
    file.Open(path_, ShareMode::DenyWrite);
    ASSERT_EQ(ErrorCode(), 0);
  }
  void Sql(const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    sqlite3_close(db);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<RecordKey> ReadAll(KeyedFile& file) {
    std::vector<RecordKey> keys;
    KeyedRecord rec;
    file.Rewind();
    for (file.Next(rec); ErrorCode() == 0; file.Next(rec)) keys.push_back(rec.Key);
    return keys;
  }

  std::string dir_, path_;
};

TEST_F(KeyedFileTest, RecordsComeBackInKeyOrderWithSignedComponents) {
  KeyedFile file(Width);
  CreateAndOpen(file);
  file.Stream();
  EXPECT_EQ(ErrorCode(), 0);
  for (const RecordKey& key : {RecordKey{2, 2, 5}, RecordKey{0, 10, 0}, RecordKey{1, 20, 3},
                               RecordKey{0, -3, 0}, RecordKey{0, 3, 0}, RecordKey{1, 20, 1}}) {
    file.Add({key, "body"});
    ASSERT_EQ(ErrorCode(), 0);
  }
  EXPECT_EQ(file.Count(), 6);
  EXPECT_EQ(ReadAll(file),
            (std::vector<RecordKey>{
                {0, -3, 0}, {0, 3, 0}, {0, 10, 0}, {1, 20, 1}, {1, 20, 3}, {2, 2, 5}}));
  EXPECT_EQ(ErrorCode(), 33);  // the reading ends with "no record"
}

TEST_F(KeyedFileTest, AFileInMemoryKeepsRecordsAsOneOnDiskDoes) {
  KeyedFile file(Width);
  file.OpenInMemory();
  ASSERT_EQ(ErrorCode(), 0);
  EXPECT_EQ(file.Path(), ":memory:");
  file.Stream();
  for (const RecordKey& key : {RecordKey{1, 2, 3}, RecordKey{0, 5, 0}}) file.Add({key, "body"});
  file.Store({{0, 5, 0}, "new"});
  KeyedRecord rec;
  file.Fetch({0, 5, 0}, rec);
  EXPECT_EQ(rec.Payload, "new     ");
  EXPECT_EQ(ReadAll(file), (std::vector<RecordKey>{{0, 5, 0}, {1, 2, 3}}));
  file.Close();
  EXPECT_EQ(ErrorCode(), 0);
  file.OpenInMemory();  // a fresh one, empty
  EXPECT_EQ(file.Count(), 0);
}

// A record is stored without its trailing blanks and read back at the file's width, whatever it
// holds: blanks only, blanks first, NULs, more than the width.
TEST_F(KeyedFileTest, EveryPayloadComesBackAtTheWidthThoughItsTrailingBlanksAreNotStored) {
  const struct {
    std::string written, read;
    int stored;  // bytes in the database
  } cases[] = {
      {"", "        ", 0},
      {"        ", "        ", 0},
      {"  ab", "  ab    ", 4},
      {std::string("a\0 \0", 4) + "  ", std::string("a\0 \0", 4) + "    ", 4},
      {"abcdefgh", "abcdefgh", 8},
      {"abcdefghij  ", "abcdefgh", 8},
  };
  KeyedFile file(Width);
  CreateAndOpen(file);
  for (size_t i = 0; i < std::size(cases); ++i) {
    file.Store({{0, static_cast<int64_t>(i), 0}, cases[i].written});
    ASSERT_EQ(ErrorCode(), 0);
  }
  file.Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT length(payload) FROM keyed_records ORDER BY k2", -1, &st,
                               nullptr),
            SQLITE_OK);
  for (const auto& c : cases) {
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), c.stored) << c.read;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  file.Open(path_, ShareMode::DenyWrite);
  for (size_t i = 0; i < std::size(cases); ++i) {
    KeyedRecord rec;
    file.Fetch({0, static_cast<int64_t>(i), 0}, rec);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(rec.Payload, cases[i].read) << i;
  }
}

// On disk the key is an index beside the table; a file of one run (in memory, temporary) keeps
// its records in the key's own order. Both find the fetched record again for every Put.
TEST_F(KeyedFileTest, FetchAddAndPutStoreOrReplaceAndReFileAChangedKey) {
  for (const char* layout : {"on disk", "in memory", "temporary"}) {
    SCOPED_TRACE(layout);
    KeyedFile file(Width);
    if (layout[0] == 'o') {
      CreateAndOpen(file);
    } else if (layout[0] == 'i') {
      file.OpenInMemory();
    } else {
      file.OpenTemporary("workfile");
    }
    KeyedRecord rec;
    file.Fetch({1, 0, 0}, rec);
    EXPECT_EQ(ErrorCode(), 35);
    file.Add({{1, 0, 0}, "ab"});
    file.Add({{1, 0, 0}, "dup"});
    EXPECT_EQ(ErrorCode(), 40);
    file.Fetch({1, 0, 0}, rec);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(rec.Payload, "ab      ");  // padded to the payload width
    rec.Key = {1, 7, 4};
    rec.Payload = "moved";
    file.Put(rec);
    EXPECT_EQ(ErrorCode(), 0);
    // The record put is still the one fetched: a second Put moves it again.
    rec.Key = {1, 8, 0};
    rec.Payload = "again";
    file.Put(rec);
    EXPECT_EQ(ErrorCode(), 0);
    for (const RecordKey& gone : {RecordKey{1, 0, 0}, RecordKey{1, 7, 4}}) {
      file.Fetch(gone, rec);
      EXPECT_EQ(ErrorCode(), 35);
    }
    file.Fetch({1, 8, 0}, rec);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(rec.Payload, "again   ");
    EXPECT_EQ(file.Count(), 1);
    file.Empty();
    EXPECT_EQ(file.Count(), 0);
    file.Put(rec);  // nothing fetched since the file was emptied
    EXPECT_EQ(ErrorCode(), 33);
  }
}

TEST_F(KeyedFileTest, PutUnderATakenKeyIsRefusedAndBothRecordsStayInTheStreamedWrites) {
  KeyedFile file(Width);
  CreateAndOpen(file);
  file.Stream();
  file.Add({{1, 3, 5}, "check"});
  file.Add({{1, 0, 0}, "option"});
  KeyedRecord rec;
  file.Fetch({1, 0, 0}, rec);
  ASSERT_EQ(ErrorCode(), 0);
  rec.Key = {1, 3, 5};
  file.Put(rec);
  EXPECT_EQ(ErrorCode(), 40);
  file.Flush();  // the refusal undid only itself, not the writes gathered before it
  ASSERT_EQ(ErrorCode(), 0);
  file.Fetch({1, 0, 0}, rec);
  EXPECT_EQ(rec.Payload, "option  ");
  file.Fetch({1, 3, 5}, rec);
  EXPECT_EQ(rec.Payload, "check   ");
  EXPECT_EQ(file.Count(), 2);
}

TEST_F(KeyedFileTest, StoreAddsOrReplacesTheRecordOfItsKey) {
  KeyedFile file(Width);
  CreateAndOpen(file);
  file.Stream();
  file.Store({{0, 4, 0}, "first"});
  EXPECT_EQ(ErrorCode(), 0);
  file.Store({{0, 4, 0}, "second"});
  EXPECT_EQ(ErrorCode(), 0);
  file.Store({{0, 2, 0}, "other"});
  KeyedRecord rec;
  file.Fetch({0, 4, 0}, rec);
  ASSERT_EQ(ErrorCode(), 0);
  EXPECT_EQ(rec.Payload, "second  ");
  EXPECT_EQ(file.Count(), 2);
  file.Close();
  file.Store({{0, 4, 0}, "closed"});
  EXPECT_EQ(ErrorCode(), 37);
}

// The reading steps on one statement; a write between two steps makes the next step look up
// the record after the last one read, so records added behind the reading are not met and
// those added ahead of it are.
TEST_F(KeyedFileTest, WritesBetweenReadingStepsDoNotUnsettleTheReading) {
  KeyedFile file(Width);
  CreateAndOpen(file);
  file.Stream();
  for (int64_t row : {1, 3, 5, 7}) file.Add({{0, row, 0}, "r"});
  KeyedRecord rec;
  std::vector<int64_t> rows;
  file.Rewind();
  file.Next(rec);
  rows.push_back(rec.Key[1]);
  file.Next(rec);
  rows.push_back(rec.Key[1]);
  file.Add({{0, 2, 0}, "behind"});
  file.Store({{0, 4, 0}, "ahead"});
  file.Store({{0, 5, 0}, "changed"});
  for (file.Next(rec); ErrorCode() == 0; file.Next(rec)) {
    rows.push_back(rec.Key[1]);
    if (rec.Key[1] == 5) {
      EXPECT_EQ(rec.Payload, "changed ");
    }
  }
  EXPECT_EQ(ErrorCode(), 33);
  EXPECT_EQ(rows, (std::vector<int64_t>{1, 3, 4, 5, 7}));
  // After the end, a record added beyond the last one read is the next.
  file.Add({{0, 9, 0}, "late"});
  file.Next(rec);
  ASSERT_EQ(ErrorCode(), 0);
  EXPECT_EQ(rec.Key[1], 9);
  // Rewind starts the reading again from the first record.
  file.Rewind();
  file.Next(rec);
  EXPECT_EQ(rec.Key[1], 1);
  file.Close();
  EXPECT_EQ(ErrorCode(), 0) << "a reading in progress does not hold the commit up";
}

TEST_F(KeyedFileTest, DataOutlivesCloseAndOpen) {
  {
    KeyedFile file(Width);
    CreateAndOpen(file);
    file.Stream();
    file.Add({{0, 1, 0}, "kept"});
    file.Close();
  }
  KeyedFile again(Width);
  again.Open(path_, ShareMode::DenyWrite);
  ASSERT_EQ(ErrorCode(), 0);
  KeyedRecord rec;
  again.Fetch({0, 1, 0}, rec);
  EXPECT_EQ(rec.Payload, "kept    ");
}

TEST_F(KeyedFileTest, OpenReportsEachSituationWithTheFileName) {
  KeyedFile file(Width);
  file.Open(path_, ShareMode::DenyWrite);
  EXPECT_EQ(ErrorCode(), 2);
  EXPECT_EQ(ErrorFile(), path_);

  CreateAndOpen(file);
  file.Open(path_, ShareMode::DenyWrite);
  EXPECT_EQ(ErrorCode(), 52);
  EXPECT_TRUE(file.IsOpen());
  file.Close();

  file.Open(dir_, ShareMode::DenyWrite);
  EXPECT_EQ(ErrorCode(), 45);  // a directory
  EXPECT_EQ(ErrorFile(), dir_);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(KeyedFileTest, AFileOfAnotherKindIsRefusedAndLeftAlone) {
  const std::string text = "PROGRAM\r\nnot a database at all, but long enough to have a header\r\n";
  for (const std::string& content : {text, std::string()}) {
    std::ofstream(path_, std::ios::binary) << content;
    KeyedFile file(Width);
    file.Open(path_, ShareMode::DenyWrite);
    EXPECT_EQ(ErrorCode(), 36);
    EXPECT_EQ(ErrorFile(), path_);
    KeyedFile::Remove(path_);
    EXPECT_EQ(ErrorCode(), content.empty() ? 0 : 36);
    if (!content.empty()) {
      file.Create(path_);
      EXPECT_EQ(ErrorCode(), 36);
      file.RebuildKeys(path_);
      EXPECT_EQ(ErrorCode(), 36);
      std::ifstream in(path_, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    }
  }
}

TEST_F(KeyedFileTest, ATableWithoutTheRecordLayoutIs47) {
  for (const char* table :
       {"CREATE TABLE other (x)", "CREATE TABLE keyed_records (k1, k2, payload)",
        "CREATE TABLE keyed_records (k1, k2, k3, payload, extra)"}) {
    fs::remove(path_);
    Sql(table);
    KeyedFile file(Width);
    file.Open(path_, ShareMode::DenyWrite);
    EXPECT_EQ(ErrorCode(), 47) << table;
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST_F(KeyedFileTest, AMissingOrWrongKeyIs46AndRebuildMendsIt) {
  const char* damages[] = {
      "DROP INDEX keyed_records_key",
      "DROP INDEX keyed_records_key; CREATE INDEX keyed_records_key ON keyed_records (k1, k2, k3)",
      "DROP INDEX keyed_records_key; CREATE UNIQUE INDEX keyed_records_key ON keyed_records (k2)"};
  for (const char* damage : damages) {
    fs::remove(path_);
    {
      KeyedFile file(Width);
      CreateAndOpen(file);
      file.Add({{0, 2, 0}, "two"});
      file.Add({{0, 1, 0}, "one"});
    }
    Sql(damage);
    KeyedFile file(Width);
    file.Open(path_, ShareMode::DenyWrite);
    EXPECT_EQ(ErrorCode(), 46) << damage;
    file.Open(path_, ShareMode::DenyAll);
    EXPECT_EQ(ErrorCode(), 46);
    file.RebuildKeys(path_);  // on the closed file
    EXPECT_EQ(ErrorCode(), 0) << damage;
    EXPECT_FALSE(file.IsOpen());
    file.Open(path_, ShareMode::DenyWrite);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ReadAll(file), (std::vector<RecordKey>{{0, 1, 0}, {0, 2, 0}}));
    file.RebuildKeys(path_);  // on the open file, which stays open
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(file.IsOpen());
  }
}

TEST_F(KeyedFileTest, ASecondOpenerIsRefusedWhileTheFirstHoldsTheFile) {
  KeyedFile first(Width);
  CreateAndOpen(first);
  first.Add({{0, 1, 0}, "mine"});

  KeyedFile second(Width);  // another descriptor in this process
  for (ShareMode mode : {ShareMode::DenyWrite, ShareMode::DenyAll}) {
    second.Open(path_, mode);
    EXPECT_EQ(ErrorCode(), 64);
    EXPECT_EQ(ErrorFile(), path_);
  }
  second.RebuildKeys(path_);
  EXPECT_EQ(ErrorCode(), 64);
  KeyedFile::Remove(path_);
  EXPECT_EQ(ErrorCode(), 64);
  EXPECT_TRUE(fs::exists(path_));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyedFile other(Width);
    other.Open(path_, ShareMode::DenyWrite);
    _exit(ErrorCode());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 64);

  // The first opener is undisturbed, and the file is free once it closes.
  EXPECT_EQ(first.Count(), 1);
  first.Close();
  second.Open(path_, ShareMode::DenyWrite);
  EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(KeyedFileTest, OperationsOnAClosedFileAre37) {
  KeyedFile file(Width);
  KeyedRecord rec;
  file.Close();
  EXPECT_EQ(ErrorCode(), 0);
  file.Stream();
  EXPECT_EQ(ErrorCode(), 37);
  file.Add(rec);
  EXPECT_EQ(ErrorCode(), 37);
  file.Next(rec);
  EXPECT_EQ(ErrorCode(), 37);
  EXPECT_EQ(file.Count(), 0);
  EXPECT_EQ(ErrorCode(), 37);
}

TEST_F(KeyedFileTest, RemoveDeletesTheFileAndItsSideFiles) {
  {
    KeyedFile file(Width);
    CreateAndOpen(file);
  }
  // A journal of SQLite's own, left by this run.
  std::ofstream(path_ + "-journal", std::ios::binary)
      << std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) << "left over";
  KeyedFile::Remove(path_);
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_FALSE(fs::exists(path_ + "-journal"));
  KeyedFile::Remove(path_);
  EXPECT_EQ(ErrorCode(), 2);

  // A work file whose key is damaged is still a work file to delete.
  {
    KeyedFile file(Width);
    CreateAndOpen(file);
  }
  Sql("DROP INDEX keyed_records_key");
  KeyedFile::Remove(path_);
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_FALSE(fs::exists(path_));
}

// Files of the side files' names that are not SQLite's (a report saved as "workfile-wal", a
// link) would be taken, played back or deleted by SQLite: the work file is refused (36, naming
// that file) and every file stays as it was. Side files this run's SQLite left are removed.
TEST_F(KeyedFileTest, SideFilesThatAreNotSqlitesKeepTheWorkFileFromUseAndAreLeftAlone) {
  {
    KeyedFile file(Width);
    CreateAndOpen(file);
  }
  const std::string work = Read(path_);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string side = path_ + suffix;
    std::ofstream(side) << "a user's own";
    KeyedFile file(Width);
    file.Open(path_, ShareMode::DenyWrite);
    EXPECT_EQ(ErrorCode(), LYMVEX_BADDATA) << suffix;
    EXPECT_EQ(ErrorFile(), side);
    EXPECT_FALSE(file.IsOpen());
    file.Create(path_);
    EXPECT_EQ(ErrorCode(), LYMVEX_BADDATA) << suffix;
    KeyedFile::Remove(path_);
    EXPECT_EQ(ErrorCode(), LYMVEX_BADDATA) << suffix;
    EXPECT_EQ(Read(side), "a user's own") << suffix;
    EXPECT_EQ(Read(path_), work) << suffix;
    fs::remove(side);
  }
  fs::create_symlink(dir_ + "/elsewhere", path_ + "-journal");
  KeyedFile::Remove(path_);
  EXPECT_EQ(ErrorCode(), LYMVEX_BADDATA);
  EXPECT_FALSE(fs::exists(dir_ + "/elsewhere"));
  EXPECT_TRUE(fs::is_symlink(path_ + "-journal"));
}

TEST_F(KeyedFileTest, RemoveLeavesAnotherProgramsDatabaseOfTheSameName) {
  const struct {
    const char* sql;
    int code;
  } cases[] = {
      {"CREATE TABLE notes (x); INSERT INTO notes VALUES ('keep me')", 47},
      {"CREATE TABLE keyed_records (k1, k2, payload)", 47},
  };
  for (const auto& c : cases) {
    fs::remove(path_);
    Sql(c.sql);
    std::ifstream in(path_, std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(in), {});
    KeyedFile::Remove(path_);
    EXPECT_EQ(ErrorCode(), c.code) << c.sql;
    std::ifstream after(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before) << c.sql;
  }
  // Its header alone makes no database either.
  std::ofstream(path_, std::ios::binary) << std::string("SQLite format 3\0", 16);
  KeyedFile::Remove(path_);
  EXPECT_NE(ErrorCode(), 0);
  EXPECT_TRUE(fs::exists(path_));
}

// Damaged records (not only the key) are no work file to repair: 36, the file left as it is,
// rather than a rebuild that must fail and blame other stations.
TEST_F(KeyedFileTest, DamagedRecordPagesAre36AndLeftAlone) {
  {
    KeyedFile file(Width);
    CreateAndOpen(file);
    file.Stream();
    for (int row = 1; row <= 2000; ++row) file.Add({{0, row, 0}, "record"});
    file.Close();
  }
  int page_size = 0, table_root = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM "
                                 "sqlite_master WHERE name = 'keyed_records'",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    page_size = sqlite3_column_int(st, 0);
    table_root = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  ASSERT_GT(page_size, 0);
  {
    // The table's root page, an interior page with 2000 records, overwritten with garbage.
    std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(table_root - 1) * page_size);
    out << std::string(page_size, '\xA5');
  }
  std::ifstream in(path_, std::ios::binary);
  const std::string damaged(std::istreambuf_iterator<char>(in), {});
  KeyedFile file(Width);
  file.Open(path_, ShareMode::DenyWrite);
  EXPECT_EQ(ErrorCode(), 36);
  EXPECT_FALSE(file.IsOpen());
  file.RebuildKeys(path_);
  EXPECT_EQ(ErrorCode(), 36);
  std::ifstream again(path_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), damaged);
}

// A link named like the work file is never followed: nothing appears where it points, the link
// stays, and a work file it points to is not ours to change or delete either.
TEST_F(KeyedFileTest, ASymbolicLinkInTheWorkFilesPlaceIsRefusedAndKept) {
  const std::string target = dir_ + "/elsewhere";
  for (bool target_exists : {false, true}) {
    fs::remove(target);
    fs::remove(path_);
    if (target_exists) {
      KeyedFile file(Width);
      file.Create(target);
      ASSERT_EQ(ErrorCode(), 0);
    }
    fs::create_symlink(target, path_);
    KeyedFile file(Width);
    file.Open(path_, ShareMode::DenyWrite);
    EXPECT_EQ(ErrorCode(), 36) << target_exists;
    EXPECT_FALSE(file.IsOpen());
    file.Create(path_);
    EXPECT_EQ(ErrorCode(), 36) << target_exists;
    KeyedFile::Remove(path_);
    EXPECT_EQ(ErrorCode(), 36) << target_exists;
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(fs::exists(target), target_exists);
  }
}

TEST_F(KeyedFileTest, CreateOverAnOldWorkFileEmptiesIt) {
  KeyedFile file(Width);
  CreateAndOpen(file);
  file.Add({{0, 1, 0}, "old"});
  file.Close();
  file.Create(path_);
  EXPECT_EQ(ErrorCode(), 0);
  file.Open(path_, ShareMode::DenyWrite);
  EXPECT_EQ(file.Count(), 0);
}

// A disk that fills up under the work file: a VFS over the default one whose writes fail as a
// full disk does (SQLite tells SQLITE_FULL then and keeps no errno of its own).
namespace full_disk {

bool full = false;
sqlite3_vfs* real = nullptr;
sqlite3_io_methods methods;

struct File {
  sqlite3_file base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* Of(sqlite3_file* f) {
  return reinterpret_cast<File*>(f);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  File* file = Of(f);
  const int result = real->xOpen(real, name, file->Real(), flags, out_flags);
  if (result != SQLITE_OK) return result;
  const sqlite3_io_methods* inner = file->Real()->pMethods;
  methods = *inner;
  methods.xClose = [](sqlite3_file* g) { return Of(g)->Real()->pMethods->xClose(Of(g)->Real()); };
  methods.xRead = [](sqlite3_file* g, void* data, int n, sqlite3_int64 at) {
    return Of(g)->Real()->pMethods->xRead(Of(g)->Real(), data, n, at);
  };
  methods.xWrite = [](sqlite3_file* g, const void* data, int n, sqlite3_int64 at) {
    if (full) return SQLITE_FULL;
    return Of(g)->Real()->pMethods->xWrite(Of(g)->Real(), data, n, at);
  };
  methods.xTruncate = [](sqlite3_file* g, sqlite3_int64 size) {
    return Of(g)->Real()->pMethods->xTruncate(Of(g)->Real(), size);
  };
  methods.xSync = [](sqlite3_file* g, int sync_flags) {
    return Of(g)->Real()->pMethods->xSync(Of(g)->Real(), sync_flags);
  };
  methods.xFileSize = [](sqlite3_file* g, sqlite3_int64* size) {
    return Of(g)->Real()->pMethods->xFileSize(Of(g)->Real(), size);
  };
  methods.xLock = [](sqlite3_file* g, int level) {
    return Of(g)->Real()->pMethods->xLock(Of(g)->Real(), level);
  };
  methods.xUnlock = [](sqlite3_file* g, int level) {
    return Of(g)->Real()->pMethods->xUnlock(Of(g)->Real(), level);
  };
  methods.xCheckReservedLock = [](sqlite3_file* g, int* out) {
    return Of(g)->Real()->pMethods->xCheckReservedLock(Of(g)->Real(), out);
  };
  methods.xFileControl = [](sqlite3_file* g, int op, void* arg) {
    return Of(g)->Real()->pMethods->xFileControl(Of(g)->Real(), op, arg);
  };
  methods.xSectorSize = [](sqlite3_file* g) {
    return Of(g)->Real()->pMethods->xSectorSize(Of(g)->Real());
  };
  methods.xDeviceCharacteristics = [](sqlite3_file* g) {
    return Of(g)->Real()->pMethods->xDeviceCharacteristics(Of(g)->Real());
  };
  methods.iVersion = 1;  // no shared memory or mapping: the work file needs neither
  file->base.pMethods = &methods;
  return SQLITE_OK;
}

sqlite3_vfs vfs;

void Install() {
  real = sqlite3_vfs_find(nullptr);
  vfs = *real;
  vfs.zName = "full-disk";
  vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs.xOpen = Open;
  sqlite3_vfs_register(&vfs, 1);
}
void Remove() {
  sqlite3_vfs_unregister(&vfs);
  sqlite3_vfs_register(real, 1);
}

}  // namespace full_disk

// The batch command tells the system's words for the error: a full disk is "No space left on
// device", not an unknown error, although SQLite keeps no errno for it.
TEST_F(KeyedFileTest, AFullDiskUnderTheFileIsNoSpaceLeftOnDevice) {
  full_disk::Install();
  {
    KeyedFile file(Width);
    CreateAndOpen(file);
    full_disk::full = true;
    for (int row = 0; row < 2000 && ErrorCode() == LYMVEX_OK; ++row) {
      file.Add({{1, row, 0}, "payload"});
      if (ErrorCode() == LYMVEX_OK) file.Flush();
    }
    EXPECT_NE(ErrorCode(), LYMVEX_OK);
    EXPECT_EQ(ErrorErrno(), ENOSPC);
    EXPECT_EQ(ErrorFile(), path_);
    full_disk::full = false;
    file.Close();
  }
  full_disk::Remove();
}

}  // namespace
}  // namespace lymvex::platform
