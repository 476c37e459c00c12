#include "platform/process/private_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/files/file_error.h"
#include "platform/process/program_end.h"

namespace lymvex::platform {

std::string MakePrivateDir(std::string_view prefix, size_t limit,
                           std::initializer_list<std::string_view> files, std::string_view under) {
  std::string parent = "/tmp";
  const char* tmpdir = getenv("TMPDIR");
  if (!under.empty()) {
    parent = under;
  } else if (tmpdir != nullptr && *tmpdir == '/') {
    parent = tmpdir;
  }
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  auto pattern = [&](const std::string& folder) {
    return (folder == "/" ? "" : folder) + "/" + std::string(prefix) + ".XXXXXX";
  };
  std::string path = pattern(parent);
  if (path.size() > limit) parent = "/tmp", path = pattern(parent);
  // No signal may fall between the folder's creation and its clean-up being in place.
  sigset_t blocked, saved;
  sigemptyset(&blocked);
  for (int s : EndingSignals()) sigaddset(&blocked, s);
  sigaddset(&blocked, SIGPIPE);
  sigprocmask(SIG_BLOCK, &blocked, &saved);
  const bool made = mkdtemp(path.data()) != nullptr;
  const int made_errno = errno;
  if (made) RemoveFolderOnSignal(path, files);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  if (!made) {
    SetErrorFromErrno(made_errno, parent);  // the folder it was to be made in
    return "";
  }
  SetSuccess();
  return path;
}

bool CopyDescriptorToFile(int fd, std::string_view fd_name, const std::string& path) {
  const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    SetErrorFromErrno(errno, path);
    return false;
  }
  char buffer[64 * 1024];
  int failure = 0;
  std::string failed_name = path;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      failed_name = fd_name;
      break;
    }
    for (ssize_t done = 0; done < got && failure == 0;) {
      const ssize_t n = write(out, buffer + done, static_cast<size_t>(got - done));
      if (n > 0)
        done += n;
      else if (n < 0 && errno != EINTR)
        failure = errno;
      else if (n == 0)
        failure = EIO;
    }
    if (failure != 0) break;
  }
  if (close(out) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    unlink(path.c_str());
    SetErrorFromErrno(failure, failed_name);
    return false;
  }
  SetSuccess();
  return true;
}

void RemovePrivateDir(const std::string& path) {
  if (path.empty()) return;
  ForgetFolderOnSignal(path);
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace lymvex::platform
