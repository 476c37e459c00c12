/* The floor of a call of lymvex-report: what any call must do at least, in plain C, so that the
   fixed cost beside it shows what is the program's and what is the machine's.
     call_floor sqlite          loads libsqlite3 and runs the work file's statements for a screen
                                of one control on a temporary database, as a call does
     call_floor both REPORT     that, then the report replaced as below
   Built without SQLite as replace_floor, which loads no libsqlite3:
     replace_floor replace REPORT  writes a small report as -o does: a nameless file in the
                                report's folder, linked under a passing name once whole, renamed
                                over the report (whose blocks are freed at the rename)
     replace_floor many N DIR COUNT  N processes replacing COUNT reports of DIR between them, each
                                its own share, as lymvex-report -d -j N does (without documenting)
   Exits 0 when every step succeeded, 2 on a mode this build lacks. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef FLOOR_WITHOUT_SQLITE
#include <sqlite3.h>

static int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, NULL, NULL, NULL) == SQLITE_OK;
}

/* One statement prepared, its key bound, stepped once (a payload bound where it takes one). */
static int StepOnce(sqlite3* db, const char* sql, int payload) {
  sqlite3_stmt* st = NULL;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, NULL) != SQLITE_OK) return 0;
  for (int i = 1; i <= 3 && sqlite3_bind_parameter_count(st) >= 3; ++i)
    sqlite3_bind_int64(st, i, 1);
  if (payload) sqlite3_bind_blob(st, 4, "x", 1, SQLITE_STATIC);
  const int result = sqlite3_step(st);
  sqlite3_finalize(st);
  return result == SQLITE_ROW || result == SQLITE_DONE;
}

static int Sqlite(void) {
  sqlite3* db = NULL;
  int ok =
      sqlite3_open_v2("", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      NULL) == SQLITE_OK &&
      Exec(db,
           "CREATE TABLE keyed_records (k1 INTEGER NOT NULL, k2 INTEGER NOT NULL, k3 INTEGER "
           "NOT NULL, payload BLOB NOT NULL, PRIMARY KEY (k1, k2, k3)) WITHOUT ROWID") &&
      Exec(db, "PRAGMA synchronous = OFF") && Exec(db, "PRAGMA journal_mode = MEMORY") &&
      Exec(db, "PRAGMA locking_mode = EXCLUSIVE") && Exec(db, "BEGIN") &&
      Exec(db, "DELETE FROM keyed_records") &&
      StepOnce(db, "SELECT payload FROM keyed_records WHERE k1 = ? AND k2 = ? AND k3 = ?", 0) &&
      StepOnce(db,
               "INSERT INTO keyed_records (k1, k2, k3, payload) VALUES (?, ?, ?, ?) ON "
               "CONFLICT (k1, k2, k3) DO UPDATE SET payload = excluded.payload",
               1) &&
      Exec(db, "COMMIT") &&
      StepOnce(db, "SELECT k1, k2, k3, payload FROM keyed_records ORDER BY k1, k2, k3", 0);
  sqlite3_close_v2(db);
  return ok;
}
#endif

static int Replace(const char* report, int serial) {
  char folder[4096], passing[4200], descriptor[64], text[265];
  snprintf(folder, sizeof folder, "%s", report);
  char* slash = strrchr(folder, '/');
  if (slash == NULL) {
    snprintf(folder, sizeof folder, ".");
  } else {
    *slash = '\0';
  }
  memset(text, ' ', sizeof text);
  const int fd = open(folder, O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  int ok = write(fd, text, sizeof text) == (ssize_t)sizeof text;
  snprintf(descriptor, sizeof descriptor, "/proc/self/fd/%d", fd);
  snprintf(passing, sizeof passing, "%s/.floor-%d-%d", folder, (int)getpid(), serial);
  ok = ok && linkat(AT_FDCWD, descriptor, AT_FDCWD, passing, AT_SYMLINK_FOLLOW) == 0 &&
       rename(passing, report) == 0;
  close(fd);
  return ok;
}

#ifdef FLOOR_WITHOUT_SQLITE
static int Many(int workers, const char* dir, int count) {
  for (int w = 0; w < workers; ++w) {
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid > 0) continue;
    int ok = 1;
    for (int i = w; i < count; i += workers) {
      char report[4096];
      snprintf(report, sizeof report, "%s/R%04d.rpt", dir, i);
      ok = ok && Replace(report, i);
    }
    _exit(ok ? 0 : 1);
  }
  int ok = 1, status = 0;
  while (wait(&status) > 0) ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ok;
}
#endif

int main(int argc, char** argv) {
#ifdef FLOOR_WITHOUT_SQLITE
  if (argc == 3 && strcmp(argv[1], "replace") == 0) return Replace(argv[2], 0) ? 0 : 1;
  if (argc == 5 && strcmp(argv[1], "many") == 0)
    return Many(atoi(argv[2]), argv[3], atoi(argv[4])) ? 0 : 1;
#else
  if (argc == 2 && strcmp(argv[1], "sqlite") == 0) return Sqlite() ? 0 : 1;
  if (argc == 3 && strcmp(argv[1], "both") == 0) return Sqlite() && Replace(argv[2], 0) ? 0 : 1;
#endif
  return 2;
}
