// A file rewritten whole without ever being half written: the new content goes to a temporary
// file in the same folder (unnamed where the system allows, else under a passing name), which
// takes the file's place in one rename only once it is complete. Until then, and whenever the
// writing fails, the file keeps its earlier content; a program that dies on the way leaves at
// most the passing name, which a signal's clean-up removes. The new file keeps the old one's
// permissions, owner and group where it can, never its set-user or set-group bit, and a file the
// user could not write is not replaced. There is no writing in place: where no temporary file
// can be made beside the file, nothing is written.
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

// What a symbolic link at the name means: the way to the file it points at, which is replaced
// and keeps the link (a report named by the user), or something standing in the report's place,
// replaced by the report itself like any other file there (a report given a name in a folder).
enum class LinkAtName { Followed, Replaced };

class ReplacementFile {
 public:
  // Whether the name is for a replacement: a regular file or no file yet (links followed), or
  // with Replaced anything but a folder. Devices, FIFOs and the like are otherwise written
  // directly.
  static bool Suits(std::string_view path, LinkAtName links = LinkAtName::Followed);

  // The descriptor to write the new content to, or -1 with errno set: the earlier file may not
  // be written (EACCES), or no temporary file can be made beside it.
  int Begin(std::string_view path, LinkAtName links = LinkAtName::Followed);
  // Puts the written content in the file's place; false with errno set, the file then as it
  // was. The descriptor stays the caller's to close.
  bool Commit();
  // Drops the new content: removes the passing name, if there is one.
  void Abandon();
  // The file the content replaces (links followed with Followed).
  const std::string& Target() const { return target_; }
  // The passing name of the new content while it has one ("" for an unnamed file): a name for
  // a signal's clean-up to remove.
  const std::string& PassingName() const { return passing_; }

 private:
  int fd_ = -1;
  std::string target_;
  std::string passing_;
};

}  // namespace lymvex::platform
