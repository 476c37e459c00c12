// The index of a folder of reports of Windows-dialect sources (-d with --format html): one page
// and one JSON document that list every window documented, by source, procedure and title, each
// linked to its section of its source's page, so that a folder of sources becomes a site.
#pragma once

#include <string>
#include <vector>

#include "platform/codepage/source_encoding.h"

namespace lymvex {

struct IndexedWindow {
  std::string Source;     // as given
  std::string Report;     // the report's file name in the folder
  int Screen = 0;         // its section on the report's page, counting from 1
  std::string Structure;  // "WINDOW" or "APPLICATION"
  std::string Procedure;
  std::string Title;
};

// The windows of the source at path as its report documents them: in source order beside any
// SCREEN (which takes its section too), the first structure only unless all. None when the source
// cannot be read.
std::vector<IndexedWindow> WindowsOfSource(const std::string& path, bool all,
                                           platform::SourceEncoding encoding);

std::string WindowIndexHtml(const std::vector<IndexedWindow>& windows);
std::string WindowIndexJson(const std::vector<IndexedWindow>& windows);

}  // namespace lymvex
