// The report generator: from the open source file to the printed or viewed report. It expects
// the run's SourceFile open at its first line, InputFileName holding its name and the Id counters
// set.
#pragma once

#include <optional>

namespace lymvex {

struct DocumentRun;

// Asks for the destination, parses the source into the work file, prints the report there and
// shows it when it went to a file or the screen. Esc after a field line abandons it. When the work
// file cannot be opened the user is told and the exit code the program must end with returned.
std::optional<int> GenerateReport(DocumentRun& run);

}  // namespace lymvex
