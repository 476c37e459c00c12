#include "shell/file_dialog_lists.h"

#include <algorithm>

#include "platform/files/directory.h"

namespace lymvex {

namespace {

constexpr int DriveCount = 26;

std::string DriveEntry(int drive_number) {
  return std::string("[-") + static_cast<char>('A' + drive_number - 1) + "-]";
}

}  // namespace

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
  for (int drive = 1; drive <= DriveCount && entries.size() < capacity; ++drive) {
    if (platform::DriveExists(drive)) entries.push_back(DriveEntry(drive));
  }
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

std::string DirectoryTarget(std::string_view dir, std::string_view entry) {
  if (IsDriveEntry(entry)) return std::string(1, entry[2]) + ":";
  std::string target = std::string(dir) + std::string(entry);
  if (target.size() > 1 && target.back() == '/') target.pop_back();
  return target;
}

bool IsDriveEntry(std::string_view entry) {
  if (entry.size() != 5 || entry.substr(0, 2) != "[-" || entry.substr(3, 2) != "-]") return false;
  char letter = entry[2];
  return letter >= 'A' && letter <= 'Z' && platform::DriveExists(letter - 'A' + 1);
}

}  // namespace lymvex
