// What the file-selection dialog lists and the names it forms, apart from its window: the
// directories list ("../" first, then the subdirectories), the files list (the files matching the
// mask, or "  NO MATCH  " alone), the directory to move to and the full name handed back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lymvex {

inline constexpr std::string_view ParentDirEntry = "../";
inline constexpr std::string_view SearchingEntry = "Searching...";
inline constexpr std::string_view NoMatchEntry = "  NO MATCH  ";
inline constexpr std::string_view StartMask = "*.cla";
// The mask the dialog starts with when the source is read as the Windows dialect.
inline constexpr std::string_view WindowsStartMask = "*.clw";
constexpr int MaskWidth = 12;

// A directory as the dialog holds it: ending with "/". An unknown (empty) directory stays empty.
std::string WithTrailingSlash(std::string_view dir);

// The directories list of Dir (ending with "/"): "../" unless Dir is the root, the subdirectories
// in ascending byte order (paths have no drives to list). Nothing when the directory search
// finds no entry at all (the directory cannot be read): the dialog then closes. At most Capacity
// entries.
std::optional<std::vector<std::string>> ListDirectories(std::string_view dir, size_t capacity);

// The files of Dir whose names match Mask, in ascending byte order, or "  NO MATCH  " alone (also
// for a mask holding a "/").
// At most Capacity entries.
std::vector<std::string> ListFiles(std::string_view dir, std::string_view mask, size_t capacity);

// A named file's folder (empty when the name has none, or is a folder's own) and its own name.
struct NamedFile {
  std::string Dir, Leaf;
};
NamedFile SplitNamedFile(std::string_view name);

// The directory to change to when Entry of Dir's directories list is chosen; "../" is the parent.
std::string DirectoryTarget(std::string_view dir, std::string_view entry);

}  // namespace lymvex
