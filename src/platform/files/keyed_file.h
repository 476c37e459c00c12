// The keyed-file service: a data file of fixed-width records under one unique key of up to three
// integers, kept in an SQLite database. It knows nothing of what the records mean. Every operation
// sets the program-wide error code (file_error.h), naming the file when it fails.
//
// Codes: LYMVEX_NOFILE missing, LYMVEX_BADDATA not an SQLite database, a damaged one or a symbolic
// link (left untouched, the link never followed), LYMVEX_REBUILD key index missing or damaged,
// LYMVEX_BADLAYOUT table without the record layout, LYMVEX_ALREADYOPEN already open,
// LYMVEX_SHARING locked by another opener, LYMVEX_NOTOPEN not open, LYMVEX_NOTFOUND key not found,
// LYMVEX_NORECORD no record (end of reading, or no record fetched), LYMVEX_DUPKEY duplicate key;
// the rest map from errno.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lymvex::platform {

class KeyedStatement;

// The names a keyed file uses on disk: its own, then the side files SQLite may keep beside it
// (rollback journal, write-ahead log, shared memory).
std::vector<std::string> KeyedFileNames(std::string_view path);

using RecordKey = std::array<int64_t, 3>;

struct KeyedRecord {
  RecordKey Key{};
  std::string Payload;  // always exactly the file's payload width
};

// Every open is read-write; both modes refuse a second opener (an advisory lock on the file).
enum class ShareMode { DenyWrite, DenyAll };

class KeyedFile {
 public:
  explicit KeyedFile(int payload_width) : width_(payload_width) {}
  KeyedFile(const KeyedFile&) = delete;
  KeyedFile& operator=(const KeyedFile&) = delete;
  ~KeyedFile() { Close(); }

  // Makes an empty file with the record table and its key; the file is left closed. An existing
  // SQLite file is emptied and given a fresh table; a file of any other kind is refused
  // (LYMVEX_BADDATA).
  void Create(std::string_view path);
  void Open(std::string_view path, ShareMode mode);
  // An empty file of the same layout in memory, left open: the same record operations without
  // a disk, for runs that keep nothing (the fuzzers); Close ends it, and Path is ":memory:".
  void OpenInMemory();
  // The same in a temporary database: in memory while it is small, then in a file SQLite makes
  // and deletes at once, so a huge screen costs no more memory than a file on disk. Path is the
  // name shown, which names no file.
  void OpenTemporary(std::string_view shown);
  // Recreates the key index. Works on the open file, or opens the named file exclusively for it
  // (and closes it again) when this object holds none open.
  void RebuildKeys(std::string_view path);
  // Streamed writing: no sync after each write, the journal kept in memory, and the writes
  // gathered into one transaction that Close commits (its failure is Close's error).
  void Stream();
  // Commits the streamed writes so far (the next write starts a new transaction), so that a
  // failure to store them shows before anything is made from them.
  void Flush();
  void Empty();
  // Loads the record of the key; remembers it for Put.
  void Fetch(const RecordKey& key, KeyedRecord& out);
  void Add(const KeyedRecord& record);
  // Adds the record, or replaces the payload of the record of its key.
  void Store(const KeyedRecord& record);
  // Rewrites the record last fetched, under the record's (possibly changed) key.
  void Put(const KeyedRecord& record);
  int64_t Count();
  // Keyed sequential reading: Rewind goes before the first record, Next loads the following one.
  void Rewind();
  void Next(KeyedRecord& out);
  // Closing a file that is not open is harmless.
  void Close();
  // Deletes the database file and the side files this program's SQLite left beside it (one found
  // there before this program first opened or created the file is someone else's and stays);
  // refuses a file that is not an SQLite database (LYMVEX_BADDATA), a database without the record
  // table (LYMVEX_BADLAYOUT) or a file another opener holds (LYMVEX_SHARING).
  static void Remove(std::string_view path);

  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

 private:
  void OpenUnnamed(const char* name, std::string_view shown);  // OpenInMemory, OpenTemporary
  KeyedStatement Prepared(const char* sql);
  sqlite3_stmt* Kept(const char* sql, int& result);         // prepared once per open
  void Insert(const char* sql, const KeyedRecord& record);  // Add's and Store's writing
  void EndReading();
  bool CheckOpen();
  // Locks the file at path_ and opens it as an SQLite database, its layout not yet checked; the
  // error code. A side file of the name that is not SQLite's is named in foreign_side_file
  // (nothing is opened then).
  int OpenDatabase(std::string& foreign_side_file);
  bool BeginWrite(int& result);
  bool Commit(int& result);
  bool Fail(int code);
  bool FailSql(int sqlite_result);

  int width_;
  sqlite3* db_ = nullptr;
  int lock_fd_ = -1;
  std::string path_;
  // The key of the record last fetched (or since rewritten by Put), which Put finds it by.
  bool fetched_ = false;
  RecordKey fetched_key_{};
  bool before_first_ = true;
  bool streamed_ = false;
  bool in_transaction_ = false;
  RecordKey position_{};
  sqlite3_stmt* reading_ = nullptr;  // the ordered reading Next steps on, until a write
  // The record operations' statements, prepared once per open (keyed by their SQL constant).
  std::vector<std::pair<const char*, sqlite3_stmt*>> prepared_;
};

}  // namespace lymvex::platform
