#include "shell/file_dialog_lists.h"

#include <algorithm>

#include "platform/files/directory.h"

namespace lymvex {

std::string WithTrailingSlash(std::string_view dir) {
  std::string result(dir);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

std::optional<std::vector<std::string>> ListDirectories(std::string_view dir, size_t capacity) {
  std::vector<std::string> entries;
  platform::DirectorySearch search;
  if (!search.FindFirst(std::string(dir) + "*.*", platform::SearchFilter::WithDirectories)) {
    return std::nullopt;
  }
  // The parent entry is not sorted with the names: it stays first even before names such as "-old".
  bool has_parent = dir != "/";
  if (has_parent && capacity > 0) entries.push_back(std::string(ParentDirEntry));
  do {
    const platform::DirectoryEntry& found = search.Entry();
    if (found.name == "." || found.name == ".." || !found.is_directory) continue;
    if (entries.size() >= capacity) break;
    entries.push_back(found.name);
  } while (search.FindNext());
  std::sort(entries.begin() + (has_parent && !entries.empty() ? 1 : 0), entries.end());
  return entries;
}

std::vector<std::string> ListFiles(std::string_view dir, std::string_view mask, size_t capacity) {
  std::vector<std::string> entries;
  platform::DirectorySearch search;
  // A mask naming another directory would list files that the dialog then hands back under
  // this directory's name: only names of this directory can match.
  bool names_a_directory = mask.find('/') != std::string_view::npos;
  std::string pattern = std::string(dir) + std::string(mask);
  if (names_a_directory || !search.FindFirst(pattern, platform::SearchFilter::OrdinaryFiles)) {
    return {std::string(NoMatchEntry)};
  }
  do {
    if (search.Entry().is_directory) continue;
    if (entries.size() >= capacity) break;
    entries.push_back(search.Entry().name);
  } while (search.FindNext());
  std::sort(entries.begin(), entries.end());
  return entries;
}

NamedFile SplitNamedFile(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(name)};
  return {std::string(name.substr(0, slash == 0 ? 1 : slash)), std::string(name.substr(slash + 1))};
}

std::string DirectoryTarget(std::string_view dir, std::string_view entry) {
  std::string target = std::string(dir) + std::string(entry);
  if (target.size() > 1 && target.back() == '/') target.pop_back();
  return target;
}

}  // namespace lymvex
