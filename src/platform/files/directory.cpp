#include "platform/files/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lymvex::platform {

namespace {

char FoldCase(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// "*" and "?" wildcards with backtracking to the last "*": linear in practice, never recursive.
bool MatchesWildcards(std::string_view mask, std::string_view name) {
  size_t m = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool IsDotEntry(std::string_view name) {
  return name == "." || name == "..";
}

}  // namespace

std::string WritableDirectoryProblem(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  if (access(path.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

std::string CurrentDirectory() {
  char* path = getcwd(nullptr, 0);
  if (path == nullptr) return {};
  std::string dir(path);
  std::free(path);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool ChangeDirectory(std::string_view path) {
  if (path.empty()) return false;
  return chdir(std::string(path).c_str()) == 0;
}

bool MatchesMask(std::string_view mask, std::string_view name) {
  if (MatchesWildcards(mask, name)) return true;
  return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
         MatchesWildcards(mask.substr(0, mask.size() - 2), name);
}

struct DirectorySearch::State {
  DIR* dir = nullptr;
  std::string dir_path;
  std::string mask;
  SearchFilter filter = SearchFilter::OrdinaryFiles;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (dir != nullptr) closedir(dir);
  }
};

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() = default;

bool DirectorySearch::FindFirst(std::string_view pattern, SearchFilter filter) {
  state_ = std::make_unique<State>();
  entry_ = {};
  size_t slash = pattern.rfind('/');
  if (slash == std::string_view::npos) {
    state_->dir_path = ".";
    state_->mask = pattern;
  } else {
    state_->dir_path = slash == 0 ? "/" : std::string(pattern.substr(0, slash));
    state_->mask = pattern.substr(slash + 1);
  }
  while (!state_->mask.empty() && state_->mask.back() == ' ') state_->mask.pop_back();
  state_->filter = filter;
  state_->dir = opendir(state_->dir_path.c_str());
  if (state_->dir == nullptr) {
    state_.reset();
    return false;
  }
  return FindNext();
}

bool DirectorySearch::FindNext() {
  if (!state_) return false;
  while (dirent* found = readdir(state_->dir)) {
    std::string_view name = found->d_name;
    bool dot_entry = IsDotEntry(name);
    if (name.empty() || (name[0] == '.' && !dot_entry)) continue;
    if (!MatchesMask(state_->mask, name)) continue;
    // The entry's kind as the name leads to it: a link counts as what it points at.
    bool is_directory = found->d_type == DT_DIR;
    bool is_regular = found->d_type == DT_REG;
    if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
      struct stat info;
      if (fstatat(dirfd(state_->dir), found->d_name, &info, 0) == 0) {
        is_directory = S_ISDIR(info.st_mode);
        is_regular = S_ISREG(info.st_mode);
      }
    }
    if (dot_entry) is_directory = true;
    if (state_->filter == SearchFilter::OrdinaryFiles && (!is_regular || dot_entry)) continue;
    entry_ = {std::string(name), is_directory};
    return true;
  }
  state_.reset();
  return false;
}

}  // namespace lymvex::platform
