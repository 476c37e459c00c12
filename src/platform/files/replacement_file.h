// A regular file rewritten whole without ever being half written: the new content goes to an
// unnamed file in the same folder, which takes the file's place in one rename only once it is
// complete. Until then, and whenever the writing fails, the file keeps its earlier content; a
// symbolic link to it keeps pointing at it; a program that dies on the way leaves nothing.
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

class ReplacementFile {
 public:
  // Whether the name is for a replacement: a regular file, or no file yet (links followed).
  // Devices, FIFOs and the like are written directly.
  static bool Suits(std::string_view path);

  // The descriptor to write the new content to, or -1 when the folder cannot take an unnamed
  // file (a file system without them, no /proc to name it through).
  int Begin(std::string_view path);
  // Puts the written content in the file's place, links followed; false with errno set, the
  // file then as it was. The descriptor stays the caller's to close.
  bool Commit();
  // The file the content replaces: the name with its symbolic links followed.
  const std::string& Target() const { return target_; }

 private:
  int fd_ = -1;
  std::string target_;
};

}  // namespace lymvex::platform
