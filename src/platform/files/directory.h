// The disk services the file-selection dialog browses with: the working directory and the
// directory search (find first / find next over a pattern "dir/mask" with DOS wildcards matched
// ignoring case). Paths have no drive letters, so there is no drive to list or test.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lymvex::platform {

// The working directory as an absolute path ending with "/"; empty when it cannot be told (for
// example when it has been deleted).
std::string CurrentDirectory();

// "" when path is a directory this process may make files in; else the system's text of why not
// ("No such file or directory", "Not a directory", "Permission denied").
std::string WritableDirectoryProblem(const std::string& path);

// Makes Path the working directory; false (working directory unchanged) when it cannot be entered.
bool ChangeDirectory(std::string_view path);

// True when Name matches Mask as DOS masks match: "*" any run of characters, "?" any one
// character, letters ignoring case; a mask ending in ".*" also matches a name without a dot, so
// "*.*" matches every name.
bool MatchesMask(std::string_view mask, std::string_view name);

enum class SearchFilter {
  WithDirectories,  // ordinary files, directories and the "." and ".." entries
  OrdinaryFiles,    // regular files only
};

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;
};

// One directory search. Names starting with "." are hidden ("." and ".." aside, which only a
// search with directories returns). Entries come in the order the system gives them.
class DirectorySearch {
 public:
  DirectorySearch();
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // Pattern is a directory, "/" and a mask ("/work/*.cla"); without a "/" the mask is searched in
  // the working directory. Trailing blanks of the mask are ignored. False when the directory
  // cannot be read or nothing matches.
  bool FindFirst(std::string_view pattern, SearchFilter filter);
  // False when nothing more matches; the search is then finished.
  bool FindNext();
  // The entry found last.
  const DirectoryEntry& Entry() const { return entry_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  DirectoryEntry entry_;
};

}  // namespace lymvex::platform
