#include "platform/files/keyed_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/files/file_error.h"

namespace lymvex::platform {

class KeyedStatement {
 public:
  KeyedStatement(sqlite3* db, const char* sql) {
    result_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
  }
  // One of the file's prepared statements: kept for the next call, only reset here.
  KeyedStatement(sqlite3_stmt* prepared, int result)
      : st_(prepared), result_(result), owned_(false) {}
  ~KeyedStatement() {
    if (owned_) {
      sqlite3_finalize(st_);
    } else if (st_ && reset_) {
      sqlite3_reset(st_);
      sqlite3_clear_bindings(st_);
    }
  }
  KeyedStatement(const KeyedStatement&) = delete;
  KeyedStatement& operator=(const KeyedStatement&) = delete;

  // Leaves the statement as it is when this object goes: for reading the row of a stepping one.
  void Keep() { reset_ = false; }
  bool Ok() const { return result_ == SQLITE_OK; }
  int Result() const { return result_; }
  // A value that failed to bind would leave its parameter NULL: Step then reports that failure
  // instead of running the statement with it.
  void BindKey(const RecordKey& key, int first = 1) {
    for (int i = 0; i < 3; ++i) BindInt(first + i, key[i]);
  }
  void BindInt(int index, int64_t value) { Bound(sqlite3_bind_int64(st_, index, value)); }
  // The value is not copied: it must outlive this object, which unbinds it as it goes.
  void BindBlob(int index, std::string_view value) {
    Bound(
        sqlite3_bind_blob(st_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return result_ = bind_result_ != SQLITE_OK ? bind_result_ : sqlite3_step(st_); }
  // Whether the columns read since the step came back whole: a value that SQLite could not
  // copy out reads as empty, with the connection's error set.
  bool ColumnsRead() {
    if (sqlite3_errcode(sqlite3_db_handle(st_)) != SQLITE_NOMEM) return true;
    result_ = SQLITE_NOMEM;
    return false;
  }
  int64_t Int(int column) const { return sqlite3_column_int64(st_, column); }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(st_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  std::string Blob(int column, int width) const {
    const void* data = sqlite3_column_blob(st_, column);
    const int size = sqlite3_column_bytes(st_, column);
    std::string value(data ? static_cast<const char*>(data) : "", data ? size : 0);
    value.resize(width, ' ');
    return value;
  }

 private:
  void Bound(int result) {
    if (bind_result_ == SQLITE_OK) bind_result_ = result;
  }

  sqlite3_stmt* st_ = nullptr;
  int result_;
  int bind_result_ = SQLITE_OK;
  bool owned_ = true;
  bool reset_ = true;
};

using Statement = KeyedStatement;

namespace {

constexpr char CreateTable[] =
    "CREATE TABLE keyed_records (k1 INTEGER NOT NULL, k2 INTEGER NOT NULL, k3 INTEGER NOT NULL, "
    "payload BLOB NOT NULL)";
constexpr char InMemoryName[] = ":memory:";
constexpr char CreateKey[] = "CREATE UNIQUE INDEX keyed_records_key ON keyed_records (k1, k2, k3)";
// A file of one run only, never opened again nor checked, takes its key with the table: one
// statement for SQLite to parse and write into its schema, not two. The key is the table's own
// order (no rowid), so that a record is written into one tree, not a table and its index, and
// the keyed reading steps through that tree instead of looking each record up from the index.
constexpr char CreateKeyedTable[] =
    "CREATE TABLE keyed_records (k1 INTEGER NOT NULL, k2 INTEGER NOT NULL, k3 INTEGER NOT NULL, "
    "payload BLOB NOT NULL, PRIMARY KEY (k1, k2, k3)) WITHOUT ROWID";
constexpr const char* LayoutColumns[] = {"k1", "k2", "k3", "payload"};
constexpr const char* SideFileSuffixes[] = {"-journal", "-wal", "-shm"};

// The side files that were already beside a keyed file when this program first handed its name
// to SQLite, by the file's absolute name: a user's own files of those names, not this run's.
struct FoundSideFile {
  std::string path;
  dev_t device;
  ino_t inode;
};
struct SideFilesSeen {
  std::vector<std::string> files;  // absolute names whose side files were looked at
  std::vector<FoundSideFile> found;
};
SideFilesSeen& Seen() {
  static SideFilesSeen seen;
  return seen;
}

std::string AbsoluteName(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.lexically_normal().string();
}

// Before SQLite first sees the file: which side files are there already.
void NoteSideFiles(const std::string& path) {
  const std::string full = AbsoluteName(path);
  SideFilesSeen& seen = Seen();
  if (std::find(seen.files.begin(), seen.files.end(), full) != seen.files.end()) return;
  seen.files.push_back(full);
  for (const char* suffix : SideFileSuffixes) {
    struct stat info {};
    if (lstat((full + suffix).c_str(), &info) == 0)
      seen.found.push_back({full + suffix, info.st_dev, info.st_ino});
  }
}

// SQLite takes a file under a side file's name for its own: it plays back or deletes a
// "journal", reads a "write-ahead log", overwrites "shared memory". One that does not begin as
// SQLite's (a user's file, a link) means the work file cannot be used without losing it; its name,
// or "" when every side file there is SQLite's.
std::string ForeignSideFile(const std::string& path) {
  // The first bytes of a regular file, "" for a link or anything else; exists tells whether
  // there is a file of the name at all.
  auto head = [](const std::string& name, bool& exists) {
    struct stat info {};
    exists = lstat(name.c_str(), &info) == 0;
    std::string bytes;
    if (!exists || !S_ISREG(info.st_mode)) return bytes;
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return bytes;
    char buffer[8];
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    close(fd);
    if (n > 0) bytes.assign(buffer, static_cast<size_t>(n));
    return bytes;
  };
  static const std::string JournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
  bool journal = false, wal = false, shm = false;
  if (const std::string bytes = head(path + "-journal", journal); journal && bytes != JournalMagic)
    return path + "-journal";
  // A log begins 37 7f 06 82 or 37 7f 06 83.
  if (const std::string bytes = head(path + "-wal", wal);
      wal && (bytes.size() < 4 || bytes.compare(0, 3, "\x37\x7f\x06") != 0 ||
              (bytes[3] != '\x82' && bytes[3] != '\x83')))
    return path + "-wal";
  // Shared memory has no mark of its own: it is SQLite's only beside SQLite's log.
  struct stat info {};
  shm = lstat((path + "-shm").c_str(), &info) == 0;
  if (shm && (!wal || !S_ISREG(info.st_mode))) return path + "-shm";
  return "";
}

// Whether this program's SQLite made the side file: the file was handed to SQLite, and the side
// file is not the one that was there before.
bool MadeHere(const std::string& full, const std::string& side) {
  const SideFilesSeen& seen = Seen();
  if (std::find(seen.files.begin(), seen.files.end(), full) == seen.files.end()) return false;
  struct stat info {};
  if (lstat(side.c_str(), &info) != 0) return false;
  for (const FoundSideFile& f : seen.found)
    if (f.path == side && f.device == info.st_dev && f.inode == info.st_ino) return false;
  return true;
}

// The errno behind a failure of the storage itself: SQLite keeps none for a full disk.
int SystemErrnoForSqlite(sqlite3* db, int result) {
  switch (result & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL: {
      const int system_errno = db ? sqlite3_system_errno(db) : 0;
      if (system_errno == 0 && (result & 0xff) == SQLITE_FULL) return ENOSPC;
      return system_errno;
    }
    default:
      return 0;
  }
}

int CodeForSqlite(sqlite3* db, int result) {
  switch (result & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return LYMVEX_BADDATA;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return LYMVEX_SHARING;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return LYMVEX_DENIED;
    case SQLITE_NOMEM:
      return LYMVEX_NOMEM;
    case SQLITE_CONSTRAINT:
      return LYMVEX_DUPKEY;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL: {
      const int system_errno = SystemErrnoForSqlite(db, result);
      return system_errno ? CodeForErrno(system_errno) : LYMVEX_UNKNOWN;
    }
    default:
      return LYMVEX_UNKNOWN;
  }
}

// A symbolic link under the work file's name is someone else's: never followed, so nothing is
// created, changed or deleted where it points, and the link itself stays.
constexpr int NoLink = O_NOFOLLOW;

// The code of a failed open: a link in the work file's place is no work file.
int OpenFailureCode(int errno_value) {
  return errno_value == ELOOP ? LYMVEX_BADDATA : CodeForErrno(errno_value);
}

// Opens the file and takes its advisory lock; returns the error code (LYMVEX_OK: done, fd set).
int OpenLocked(const std::string& path, int& fd) {
  fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | NoLink);
  if (fd < 0) return OpenFailureCode(errno);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = CodeForErrno(errno);
    close(fd);
    fd = -1;
    return code;
  }
  return LYMVEX_OK;
}

bool HasSqliteHeader(int fd) {
  static constexpr char Magic[] = "SQLite format 3";  // with its NUL: 16 bytes
  char header[sizeof Magic] = {};
  const ssize_t n = pread(fd, header, sizeof header, 0);
  return n == static_cast<ssize_t>(sizeof header) && std::memcmp(header, Magic, sizeof Magic) == 0;
}

bool Exec(sqlite3* db, const char* sql, int& result) {
  result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return result == SQLITE_OK;
}

// Whether every record reads back without the key: then a damage that the integrity check found
// lies in the key, which a rebuild mends; otherwise the records themselves are damaged.
bool RecordsReadWhole(sqlite3* db) {
  Statement all(db, "SELECT k1, k2, k3, payload FROM keyed_records NOT INDEXED");
  if (!all.Ok()) return false;
  while (all.Step() == SQLITE_ROW) (void)all.Blob(3, 0);  // the payload read, not only its header
  return all.Result() == SQLITE_DONE;
}

// LYMVEX_OK when the file holds the table of the record layout, LYMVEX_BADLAYOUT when it does not,
// or an SQLite failure.
int CheckTable(sqlite3* db) {
  Statement columns(db, "SELECT name FROM pragma_table_info('keyed_records') ORDER BY cid");
  if (!columns.Ok()) return CodeForSqlite(db, columns.Result());
  size_t n = 0;
  while (columns.Step() == SQLITE_ROW) {
    if (n >= std::size(LayoutColumns) || columns.Text(0) != LayoutColumns[n])
      return LYMVEX_BADLAYOUT;
    ++n;
  }
  if (columns.Result() != SQLITE_DONE) return CodeForSqlite(db, columns.Result());
  return n == std::size(LayoutColumns) ? LYMVEX_OK : LYMVEX_BADLAYOUT;
}

// LYMVEX_OK, LYMVEX_BADLAYOUT (no table of the record layout), LYMVEX_REBUILD (key index missing
// or damaged), LYMVEX_BADDATA (records damaged) or an SQLite failure.
int CheckLayout(sqlite3* db) {
  if (const int table = CheckTable(db); table != LYMVEX_OK) return table;
  {
    Statement index(db,
                    "SELECT il.\"unique\", (SELECT group_concat(name, ',') FROM "
                    "(SELECT name FROM pragma_index_info('keyed_records_key') ORDER BY seqno)) "
                    "FROM pragma_index_list('keyed_records') AS il WHERE il.name = "
                    "'keyed_records_key'");
    if (!index.Ok()) return CodeForSqlite(db, index.Result());
    if (index.Step() != SQLITE_ROW)
      return index.Result() == SQLITE_DONE ? LYMVEX_REBUILD : LYMVEX_BADDATA;
    if (index.Int(0) != 1 || index.Text(1) != "k1,k2,k3") return LYMVEX_REBUILD;
  }
  Statement check(db, "PRAGMA integrity_check");
  if (!check.Ok()) return CodeForSqlite(db, check.Result());
  if (check.Step() != SQLITE_ROW) return CodeForSqlite(db, check.Result());
  if (check.Text(0) != "ok") return RecordsReadWhole(db) ? LYMVEX_REBUILD : LYMVEX_BADDATA;
  return LYMVEX_OK;
}

}  // namespace

std::vector<std::string> KeyedFileNames(std::string_view path) {
  std::vector<std::string> names{std::string(path)};
  for (const char* suffix : SideFileSuffixes) names.push_back(std::string(path) + suffix);
  return names;
}

bool KeyedFile::Fail(int code) {
  SetError(code, path_);
  return false;
}

bool KeyedFile::FailSql(int sqlite_result) {
  const int code = CodeForSqlite(db_, sqlite_result);
  const int system_errno = SystemErrnoForSqlite(db_, sqlite_result);
  if (system_errno == 0) return Fail(code);
  // The system's words go with the code, for the messages that tell them.
  SetErrorFromErrno(system_errno, path_);
  return false;
}

sqlite3_stmt* KeyedFile::Kept(const char* sql, int& result) {
  result = SQLITE_OK;
  for (const auto& [text, prepared] : prepared_) {
    if (text == sql) return prepared;
  }
  sqlite3_stmt* prepared = nullptr;
  result = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
  if (result == SQLITE_OK) prepared_.emplace_back(sql, prepared);
  return prepared;
}

KeyedStatement KeyedFile::Prepared(const char* sql) {
  int result;
  sqlite3_stmt* prepared = Kept(sql, result);
  return Statement(prepared, result);
}

bool KeyedFile::CheckOpen() {
  return IsOpen() || Fail(LYMVEX_NOTOPEN);
}

void KeyedFile::Create(std::string_view path) {
  const std::string name(path);
  NoteSideFiles(name);
  if (const std::string side = ForeignSideFile(name); !side.empty())
    return SetError(LYMVEX_BADDATA, side);
  int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | NoLink, 0666);
  if (fd < 0) return SetError(OpenFailureCode(errno), name);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    SetErrorFromErrno(errno, name);
    close(fd);
    return;
  }
  struct stat info;
  const bool empty = fstat(fd, &info) == 0 && info.st_size == 0;
  if (!empty && !HasSqliteHeader(fd)) {
    close(fd);
    return SetError(LYMVEX_BADDATA, name);
  }
  sqlite3* db = nullptr;
  int result = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // A work file holds nothing worth a disk sync: its layout is written without one, as its
  // records are once streamed (Open checks the layout of whatever a crash left).
  if (result == SQLITE_OK && Exec(db, "PRAGMA synchronous = OFF", result) &&
      Exec(db, "PRAGMA journal_mode = MEMORY", result) && Exec(db, "BEGIN", result) &&
      Exec(db, "DROP TABLE IF EXISTS keyed_records", result) && Exec(db, CreateTable, result) &&
      Exec(db, CreateKey, result) && Exec(db, "COMMIT", result)) {
    SetSuccess();
  } else {
    SetError(CodeForSqlite(db, result), name);
  }
  sqlite3_close_v2(db);
  close(fd);
}

int KeyedFile::OpenDatabase(std::string& foreign_side_file) {
  NoteSideFiles(path_);
  foreign_side_file = ForeignSideFile(path_);
  if (!foreign_side_file.empty()) return LYMVEX_BADDATA;
  int code = OpenLocked(path_, lock_fd_);
  if (code == LYMVEX_OK && !HasSqliteHeader(lock_fd_)) code = LYMVEX_BADDATA;
  if (code == LYMVEX_OK) {
    const int result = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK) code = CodeForSqlite(db_, result);
  }
  return code;
}

void KeyedFile::Open(std::string_view path, ShareMode mode) {
  (void)mode;  // both modes lock out every other opener: all opens are read-write
  if (IsOpen()) return void(Fail(LYMVEX_ALREADYOPEN));
  path_.assign(path);
  std::string side;
  int code = OpenDatabase(side);
  if (!side.empty()) return SetError(LYMVEX_BADDATA, side);
  if (code == LYMVEX_OK) code = CheckLayout(db_);
  if (code != LYMVEX_OK) {
    Close();
    return void(Fail(code));
  }
  fetched_ = false;
  before_first_ = true;
  SetSuccess();
}

void KeyedFile::OpenInMemory() {
  OpenUnnamed(InMemoryName, InMemoryName);
}

void KeyedFile::OpenTemporary(std::string_view shown) {
  // SQLite's name for a temporary database: its pages stay in the cache until it outgrows it.
  OpenUnnamed("", shown);
}

void KeyedFile::OpenUnnamed(const char* name, std::string_view shown) {
  if (IsOpen()) return void(Fail(LYMVEX_ALREADYOPEN));
  path_ = shown;
  // The connection is this file's own, used by one thread at a time (a run's): SQLite need not
  // lock it at every call.
  int result = sqlite3_open_v2(
      name, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (result != SQLITE_OK || !Exec(db_, CreateKeyedTable, result)) {
    const int code = CodeForSqlite(db_, result);
    Close();
    return void(Fail(code));
  }
  fetched_ = false;
  before_first_ = true;
  SetSuccess();
}

void KeyedFile::RebuildKeys(std::string_view path) {
  const bool opened_here = !IsOpen();
  if (opened_here) {
    path_.assign(path);
    std::string side;
    int code = OpenDatabase(side);
    if (!side.empty()) return SetError(LYMVEX_BADDATA, side);
    if (code == LYMVEX_OK) {
      code = CheckLayout(db_);
      if (code == LYMVEX_REBUILD) code = LYMVEX_OK;  // what we are here to mend
    }
    if (code != LYMVEX_OK) {
      Close();
      return void(Fail(code));
    }
  }
  int result;
  const bool rebuilt = Commit(result) && Exec(db_, "BEGIN", result) &&
                       Exec(db_, "DROP INDEX IF EXISTS keyed_records_key", result) &&
                       Exec(db_, CreateKey, result) && Exec(db_, "COMMIT", result);
  if (!rebuilt) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    FailSql(result);
  } else {
    SetSuccess();
  }
  if (opened_here) {
    const int code = ErrorCode();
    Close();
    if (code != LYMVEX_OK) Fail(code);
  }
}

void KeyedFile::Stream() {
  if (!CheckOpen()) return;
  int result;
  if (Exec(db_, "PRAGMA synchronous = OFF", result) &&
      Exec(db_, "PRAGMA journal_mode = MEMORY", result) &&
      Exec(db_, "PRAGMA locking_mode = EXCLUSIVE", result)) {
    streamed_ = true;
    SetSuccess();
  } else {
    FailSql(result);
  }
}

void KeyedFile::Empty() {
  if (!CheckOpen()) return;
  int result;
  fetched_ = false;
  before_first_ = true;
  if (BeginWrite(result) && Exec(db_, "DELETE FROM keyed_records", result)) {
    SetSuccess();
  } else {
    FailSql(result);
  }
}

void KeyedFile::Fetch(const RecordKey& key, KeyedRecord& out) {
  if (!CheckOpen()) return;
  Statement st = Prepared("SELECT payload FROM keyed_records WHERE k1 = ? AND k2 = ? AND k3 = ?");
  if (!st.Ok()) return void(FailSql(st.Result()));
  st.BindKey(key);
  const int result = st.Step();
  if (result == SQLITE_DONE) return void(Fail(LYMVEX_NOTFOUND));
  if (result != SQLITE_ROW) return void(FailSql(result));
  std::string payload = st.Blob(0, width_);
  if (!st.ColumnsRead()) return void(FailSql(st.Result()));
  fetched_ = true;
  fetched_key_ = key;
  out.Key = key;
  out.Payload = std::move(payload);
  SetSuccess();
}

namespace {

// A payload as it is stored: cut or blank-padded to the width, without its trailing blanks, which
// every reading gives back (Blob pads), so blank-ended records take less room and time.
std::string_view Stored(std::string_view payload, int width) {
  payload = payload.substr(0, static_cast<size_t>(width));
  return payload.substr(0, payload.find_last_not_of(' ') + 1);
}

}  // namespace

void KeyedFile::Insert(const char* sql, const KeyedRecord& record) {
  if (!CheckOpen()) return;
  int begun;
  if (!BeginWrite(begun)) return void(FailSql(begun));
  Statement st = Prepared(sql);
  if (!st.Ok()) return void(FailSql(st.Result()));
  st.BindKey(record.Key);
  st.BindBlob(4, Stored(record.Payload, width_));
  const int result = st.Step();
  if (result != SQLITE_DONE) return void(FailSql(result));
  SetSuccess();
}

void KeyedFile::Add(const KeyedRecord& record) {
  Insert("INSERT INTO keyed_records (k1, k2, k3, payload) VALUES (?, ?, ?, ?)", record);
}

void KeyedFile::Store(const KeyedRecord& record) {
  Insert(
      "INSERT INTO keyed_records (k1, k2, k3, payload) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (k1, k2, k3) DO UPDATE SET payload = excluded.payload",
      record);
}

void KeyedFile::Put(const KeyedRecord& record) {
  if (!CheckOpen()) return;
  if (!fetched_) return void(Fail(LYMVEX_NORECORD));
  int begun;
  if (!BeginWrite(begun)) return void(FailSql(begun));
  // The key is unique, so the record fetched is found by it in either layout of the table (a
  // file of one run has no rowid); a rewrite under a new key moves what Put finds next with it.
  Statement st = Prepared(
      "UPDATE keyed_records SET k1 = ?, k2 = ?, k3 = ?, payload = ? "
      "WHERE k1 = ? AND k2 = ? AND k3 = ?");
  if (!st.Ok()) return void(FailSql(st.Result()));
  st.BindKey(record.Key);
  st.BindBlob(4, Stored(record.Payload, width_));
  st.BindKey(fetched_key_, 5);
  const int result = st.Step();
  if (result != SQLITE_DONE) return void(FailSql(result));
  if (sqlite3_changes(db_) == 0) return void(Fail(LYMVEX_NORECORD));
  fetched_key_ = record.Key;
  SetSuccess();
}

int64_t KeyedFile::Count() {
  if (!CheckOpen()) return 0;
  Statement st = Prepared("SELECT count(*) FROM keyed_records");
  if (!st.Ok() || st.Step() != SQLITE_ROW) {
    FailSql(st.Result());
    return 0;
  }
  SetSuccess();
  return st.Int(0);
}

void KeyedFile::Rewind() {
  if (!CheckOpen()) return;
  EndReading();
  before_first_ = true;
  SetSuccess();
}

void KeyedFile::Next(KeyedRecord& out) {
  if (!CheckOpen()) return;
  // One ordered statement steps through the records while nothing is written; a write ends it,
  // and the next step looks up the record after the last one read, so writes between steps
  // cannot unsettle the reading.
  if (!reading_) {
    int result;
    reading_ = Kept(before_first_ ? "SELECT k1, k2, k3, payload FROM keyed_records "
                                    "ORDER BY k1, k2, k3"
                                  : "SELECT k1, k2, k3, payload FROM keyed_records WHERE "
                                    "(k1, k2, k3) > (?, ?, ?) ORDER BY k1, k2, k3",
                    result);
    if (result != SQLITE_OK) return void(FailSql(result));
    for (int i = 0; i < 3 && !before_first_; ++i) {
      // A key that failed to bind would start the reading anywhere.
      const int bound = sqlite3_bind_int64(reading_, i + 1, position_[i]);
      if (bound != SQLITE_OK) {
        EndReading();
        return void(FailSql(bound));
      }
    }
  }
  const int result = sqlite3_step(reading_);
  if (result != SQLITE_ROW) {
    EndReading();
    return void(result == SQLITE_DONE ? Fail(LYMVEX_NORECORD) : FailSql(result));
  }
  Statement row(reading_, SQLITE_OK);
  row.Keep();
  const RecordKey key = {row.Int(0), row.Int(1), row.Int(2)};
  std::string payload = row.Blob(3, width_);
  if (!row.ColumnsRead()) {
    EndReading();
    return void(FailSql(row.Result()));
  }
  out.Key = key;
  out.Payload = std::move(payload);
  position_ = out.Key;
  before_first_ = false;
  SetSuccess();
}

void KeyedFile::Flush() {
  if (!CheckOpen()) return;
  int result;
  if (Commit(result)) {
    SetSuccess();
  } else {
    FailSql(result);
  }
}

void KeyedFile::EndReading() {
  if (!reading_) return;
  sqlite3_reset(reading_);
  sqlite3_clear_bindings(reading_);
  reading_ = nullptr;
}

bool KeyedFile::BeginWrite(int& result) {
  EndReading();
  result = SQLITE_OK;
  if (!streamed_ || in_transaction_) return true;
  in_transaction_ = Exec(db_, "BEGIN", result);
  return in_transaction_;
}

bool KeyedFile::Commit(int& result) {
  EndReading();
  result = SQLITE_OK;
  if (!in_transaction_) return true;
  in_transaction_ = false;
  if (Exec(db_, "COMMIT", result)) return true;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void KeyedFile::Close() {
  int committed = SQLITE_OK;
  if (db_) Commit(committed);
  const int commit_code = committed == SQLITE_OK ? LYMVEX_OK : CodeForSqlite(db_, committed);
  EndReading();
  for (const auto& entry : prepared_) sqlite3_finalize(entry.second);
  prepared_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  // The lock goes last, once SQLite has let go of the file.
  if (lock_fd_ >= 0) close(lock_fd_);
  lock_fd_ = -1;
  fetched_ = false;
  streamed_ = false;
  if (commit_code != LYMVEX_OK) return void(Fail(commit_code));
  SetSuccess();
}

void KeyedFile::Remove(std::string_view path) {
  const std::string name(path);
  int fd = -1;
  if (const std::string side = ForeignSideFile(name); !side.empty())
    return SetError(LYMVEX_BADDATA, side);
  const int code = OpenLocked(name, fd);
  if (code != LYMVEX_OK) return SetError(code, name);
  struct stat info;
  const bool empty = fstat(fd, &info) == 0 && info.st_size == 0;
  if (!empty && !HasSqliteHeader(fd)) {
    close(fd);
    return SetError(LYMVEX_BADDATA, name);
  }
  if (!empty) {
    // Only a file of the work file's layout is ours to delete: another program's database that
    // happens to bear the name stays (its damaged key, though, is no reason to keep a work file).
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int layout = result == SQLITE_OK ? CheckTable(db) : CodeForSqlite(db, result);
    sqlite3_close_v2(db);
    if (layout != LYMVEX_OK) {
      close(fd);
      return SetError(layout, name);
    }
  }
  const bool removed = unlink(name.c_str()) == 0;
  const int unlink_errno = errno;
  const std::string full = AbsoluteName(name);
  for (const char* suffix : SideFileSuffixes)
    if (MadeHere(full, full + suffix)) unlink((full + suffix).c_str());
  close(fd);
  if (!removed) return SetErrorFromErrno(unlink_errno, name);
  SetSuccess();
}

}  // namespace lymvex::platform
