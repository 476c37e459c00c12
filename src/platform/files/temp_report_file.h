// The temporary file that holds a report shown on the screen: RPT00001.$$$, RPT00002.$$$, ...
// in a chosen directory (or the current one), created exclusively so that the name is really
// this program's.
#pragma once

#include <string>
#include <string_view>

namespace lymvex::platform {

struct TempReportFile {
  std::string Path;  // directory (when one was given), "/", name; empty when no name was free
  int Counter = 0;   // the number in the name
  bool Created = false;
  // The new file, open for writing (-1 when none was made). The report is written through it and
  // the caller closes it: reopened by name, it could be a link someone put in the file's place.
  int Fd = -1;
  // A second descriptor on the same file, kept by the caller to read the report back and to
  // delete it only while its name still leads to it (-1 when none was made).
  int ReadFd = -1;
};

// Tries RPT00001.$$$ upward in Directory (blank: the current directory) and creates the first
// name that does not exist yet, empty. When the directory refuses new files the first name is
// still returned, not created, with the error code set; the caller's output then fails to open.
TempReportFile CreateTempReportFile(std::string_view directory);

// Closes the descriptors of the file (the writing one when the report has not taken it).
void CloseTempReportFile(TempReportFile& file);

// Deletes a file; false (and the error code set) when it could not be deleted.
bool DeleteFile(const std::string& path);
// Deletes the name only while it leads to the file the descriptor is open on: what someone put in
// its place since is not this program's. True when nothing of this program's is left there.
bool DeleteFileOf(int fd, const std::string& path);

}  // namespace lymvex::platform
