// Faults the machine rarely offers on demand, for the end-to-end tests (loaded with LD_PRELOAD):
//   LYMVEX_FAIL_READ=PATH     reads of PATH fail with EIO once 64 KiB of it have been read
//   LYMVEX_FAIL_MALLOC=PATH   the first allocation after PATH is opened fails, as when the
//                             address space runs out (ulimit -v) while the report is written
//   LYMVEX_FULL_DISK=1        writes to deleted files (a temporary file's) fail with ENOSPC, as
//                             on a full disk
//   LYMVEX_FAIL_FORK=1        fork fails with EAGAIN, as beyond the user's process limit
//   LYMVEX_FAIL_POLL=1        a poll of more than one descriptor fails with ENOMEM
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {

void* __libc_malloc(size_t size);

static int fail_next_malloc;

void* malloc(size_t size) {
  if (fail_next_malloc) {
    fail_next_malloc = 0;
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}

static void watch_open(const char* path, int fd) {
  const char* target = getenv("LYMVEX_FAIL_MALLOC");
  if (fd >= 0 && target && strcmp(path, target) == 0) fail_next_malloc = 1;
}

static int opened(const char* path, int flags, mode_t mode, int at, int dir) {
  typedef int (*open_fn)(const char*, int, ...);
  typedef int (*openat_fn)(int, const char*, int, ...);
  static open_fn real_open;
  static openat_fn real_openat;
  int fd;
  if (at) {
    if (!real_openat) real_openat = reinterpret_cast<openat_fn>(dlsym(RTLD_NEXT, "openat"));
    fd = real_openat(dir, path, flags, mode);
  } else {
    if (!real_open) real_open = reinterpret_cast<open_fn>(dlsym(RTLD_NEXT, "open"));
    fd = real_open(path, flags, mode);
  }
  watch_open(path, fd);
  return fd;
}

static mode_t mode_of(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return opened(path, flags, mode, 0, 0);
}
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return opened(path, flags, mode, 0, 0);
}
int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return opened(path, flags, mode, 1, dir);
}

static int is_failing_source(int fd) {
  const char* target = getenv("LYMVEX_FAIL_READ");
  struct stat want, got;
  return target && stat(target, &want) == 0 && fstat(fd, &got) == 0 && want.st_dev == got.st_dev &&
         want.st_ino == got.st_ino;
}

ssize_t read(int fd, void* buffer, size_t count) {
  typedef ssize_t (*read_fn)(int, void*, size_t);
  static read_fn real_read;
  if (!real_read) real_read = reinterpret_cast<read_fn>(dlsym(RTLD_NEXT, "read"));
  if (is_failing_source(fd) && lseek(fd, 0, SEEK_CUR) >= 64 * 1024) {
    errno = EIO;
    return -1;
  }
  return real_read(fd, buffer, count);
}

static int is_full(int fd) {
  struct stat info;
  return getenv("LYMVEX_FULL_DISK") && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_nlink == 0;
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
  static pwrite_fn real_pwrite64;
  if (!real_pwrite64) real_pwrite64 = reinterpret_cast<pwrite_fn>(dlsym(RTLD_NEXT, "pwrite64"));
  if (is_full(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return real_pwrite64(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return pwrite64(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  typedef ssize_t (*write_fn)(int, const void*, size_t);
  static write_fn real_write;
  if (!real_write) real_write = reinterpret_cast<write_fn>(dlsym(RTLD_NEXT, "write"));
  if (is_full(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return real_write(fd, buffer, count);
}

pid_t fork(void) {
  typedef pid_t (*fork_fn)(void);
  static fork_fn real_fork;
  if (!real_fork) real_fork = reinterpret_cast<fork_fn>(dlsym(RTLD_NEXT, "fork"));
  if (getenv("LYMVEX_FAIL_FORK")) {
    errno = EAGAIN;
    return -1;
  }
  return real_fork();
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
  typedef int (*poll_fn)(struct pollfd*, nfds_t, int);
  static poll_fn real_poll;
  if (!real_poll) real_poll = reinterpret_cast<poll_fn>(dlsym(RTLD_NEXT, "poll"));
  if (count > 1 && getenv("LYMVEX_FAIL_POLL")) {
    errno = ENOMEM;
    return -1;
  }
  return real_poll(fds, count, timeout);
}

}  // extern "C"
