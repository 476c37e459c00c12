// The SQLite calls the keyed file makes, each passing through here: call N returns a failure
// instead of running (sqlite_faults.h).
#include "faults/sqlite_faults.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <cstring>

long calls = 0;
long fail_at = 0;
bool fired = false;

namespace {

sqlite3* memory_failed = nullptr;  // a column read failed for want of memory on this connection

// Whether the caller is SQLite itself: its own calls report their failures through the outer
// call, so only the program's calls are counted and failed.
bool FromSqlite(const void* caller) {
  Dl_info info{};
  return dladdr(caller, &info) != 0 && info.dli_fname != nullptr &&
         std::strstr(info.dli_fname, "libsqlite3") != nullptr;
}

bool FailNow(const void* caller) {
  if (FromSqlite(caller)) return false;
  if (++calls != fail_at) return false;
  fired = true;
  return true;
}
#define FAIL_NOW() FailNow(__builtin_return_address(0))

template <typename F>
F Real(const char* name) {
  static_assert(sizeof(F) == sizeof(void*));
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int sqlite3_open_v2(const char* name, sqlite3** db, int flags, const char* vfs) {
  static auto real = Real<decltype(&sqlite3_open_v2)>("sqlite3_open_v2");
  memory_failed = nullptr;
  if (FAIL_NOW()) {
    *db = nullptr;
    return SQLITE_NOMEM;
  }
  return real(name, db, flags, vfs);
}

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** st,
                       const char** tail) {
  static auto real = Real<decltype(&sqlite3_prepare_v2)>("sqlite3_prepare_v2");
  memory_failed = nullptr;
  if (FAIL_NOW()) {
    *st = nullptr;
    return SQLITE_IOERR;
  }
  return real(db, sql, bytes, st, tail);
}

int sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned flags, sqlite3_stmt** st,
                       const char** tail) {
  static auto real = Real<decltype(&sqlite3_prepare_v3)>("sqlite3_prepare_v3");
  memory_failed = nullptr;
  if (FAIL_NOW()) {
    *st = nullptr;
    return SQLITE_IOERR;
  }
  return real(db, sql, bytes, flags, st, tail);
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                 void* arg, char** message) {
  static auto real = Real<decltype(&sqlite3_exec)>("sqlite3_exec");
  memory_failed = nullptr;
  if (FAIL_NOW()) return SQLITE_FULL;
  return real(db, sql, callback, arg, message);
}

int sqlite3_step(sqlite3_stmt* st) {
  static auto real = Real<decltype(&sqlite3_step)>("sqlite3_step");
  memory_failed = nullptr;
  if (FAIL_NOW()) return SQLITE_IOERR;
  return real(st);
}

int sqlite3_bind_int64(sqlite3_stmt* st, int index, sqlite3_int64 value) {
  static auto real = Real<decltype(&sqlite3_bind_int64)>("sqlite3_bind_int64");
  if (FAIL_NOW()) return SQLITE_RANGE;
  return real(st, index, value);
}

int sqlite3_bind_blob(sqlite3_stmt* st, int index, const void* data, int bytes,
                      void (*destructor)(void*)) {
  static auto real = Real<decltype(&sqlite3_bind_blob)>("sqlite3_bind_blob");
  if (FAIL_NOW()) return SQLITE_NOMEM;
  return real(st, index, data, bytes, destructor);
}

// A column that cannot be copied out reads as NULL, and the connection's error tells why.
const void* sqlite3_column_blob(sqlite3_stmt* st, int column) {
  static auto real = Real<decltype(&sqlite3_column_blob)>("sqlite3_column_blob");
  if (FAIL_NOW()) {
    memory_failed = sqlite3_db_handle(st);
    return nullptr;
  }
  return real(st, column);
}

const unsigned char* sqlite3_column_text(sqlite3_stmt* st, int column) {
  static auto real = Real<decltype(&sqlite3_column_text)>("sqlite3_column_text");
  if (FAIL_NOW()) {
    memory_failed = sqlite3_db_handle(st);
    return nullptr;
  }
  return real(st, column);
}

int sqlite3_errcode(sqlite3* db) {
  static auto real = Real<decltype(&sqlite3_errcode)>("sqlite3_errcode");
  if (db != nullptr && db == memory_failed && !FromSqlite(__builtin_return_address(0)))
    return SQLITE_NOMEM;
  return real(db);
}

}  // extern "C"
