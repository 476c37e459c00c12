#include "platform/private_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/file_error.h"

namespace lymvex::platform {

std::string MakePrivateDir(std::string_view prefix, size_t limit) {
  std::string parent = "/tmp";
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir == '/') parent = tmpdir;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  auto pattern = [&](const std::string& folder) {
    return (folder == "/" ? "" : folder) + "/" + std::string(prefix) + ".XXXXXX";
  };
  std::string path = pattern(parent);
  if (path.size() > limit) path = pattern("/tmp");
  if (mkdtemp(path.data()) == nullptr) {
    SetErrorFromErrno(errno, path);
    return "";
  }
  SetSuccess();
  return path;
}

void RemovePrivateDir(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace lymvex::platform
