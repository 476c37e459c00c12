#include "platform/process/private_dir.h"

#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/files/file_error.h"
#include "platform/process/program_end.h"

namespace lymvex::platform {

std::string MakePrivateDir(std::string_view prefix, size_t limit,
                           std::initializer_list<std::string_view> files) {
  std::string parent = "/tmp";
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir == '/') parent = tmpdir;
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

void RemovePrivateDir(const std::string& path) {
  if (path.empty()) return;
  ForgetFolderOnSignal(path);
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace lymvex::platform
