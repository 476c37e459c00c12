// Whether two names reach one and the same file on disk, whatever their spelling (relative or
// absolute, "./", "..", symbolic or hard links).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lymvex::platform {

// False when either name does not reach an existing file.
bool SameFile(std::string_view first, std::string_view second);

// A file's identity on the system, whatever its names: its device and inode.
struct FileId {
  uint64_t Device = 0, Inode = 0;
  auto operator<=>(const FileId&) const = default;
};
// The file the name reaches, links followed; nullopt when there is none.
std::optional<FileId> IdOf(std::string_view name);
// What stands at the name itself, a symbolic link there not followed; nullopt when nothing.
std::optional<FileId> IdAt(std::string_view name);
// Files by identity, each with a name it was known by.
using FilesById = std::map<FileId, std::string>;

// Whether two open descriptors are on one regular file (standard input read from the file
// standard output writes to).
bool SameOpenFile(int first, int second);

// Whether the open descriptor is the named file (false when the name reaches no file).
bool IsFileOf(int fd, std::string_view name);

// True also for a file not created yet: the two names, made absolute and with their folders'
// ".", ".." and links resolved, name the same place. A link that leads nowhere yet counts as
// the place it leads to.
bool SamePlace(std::string_view first, std::string_view second);

// The absolute place a name reaches, every link followed (a dangling one too); "" when the name
// is blank or cannot be resolved.
std::string ResolvedPlace(std::string_view name);

// True when the name reaches a regular file (not a device, a folder or a pipe).
bool IsRegularFile(std::string_view name);

// Whether the open descriptor fd is a terminal (where text for a terminal is wanted).
bool IsTerminal(int fd);
// The columns of the terminal fd writes to as it says now (it may have been resized), or 0 when
// fd is no terminal or does not tell.
int TerminalColumns(int fd);

}  // namespace lymvex::platform
