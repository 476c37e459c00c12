// Many sources in one call: each source's report goes to DIR/<its name>.rpt (.json, .html), written
// by worker processes that each keep one work file from source to source. Standard error shows a
// progress bar when it is a terminal, each failure, and at the end the count of reports documented
// and failed. One failure never stops the others.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_report.h"

namespace lymvex {

struct ManySources {
  std::vector<std::string> Sources;
  std::string Directory;
  int Jobs = 1;               // workers at most
  BatchReportRequest Common;  // the options and the form of every report
};

// The report's name for a source: its file name without its last extension, then the format's
// (".rpt" for the text report, ".json", ".html").
std::string ReportNameFor(const std::string& source, const ReportFormat& format = TextFormat());

// "" when the sources can be documented into the folder together; else why not (two sources
// that would share a report, a source that has no name of its own, or with Index one whose report
// would take the index's name).
std::string CheckManySources(const std::vector<std::string>& sources, bool index = false);

// The Windows dialect's HTML reports in a folder get an index of their windows beside them,
// WindowIndexName with ".html" and ".json".
constexpr std::string_view WindowIndexName = "index";
bool WritesWindowIndex(const BatchReportRequest& common);

// 0 when every report is complete, 1 when the folder is unusable, any source failed or the
// workers could not be followed. An interrupt, quit, termination or hang-up (unless ignored from
// the start) stops every worker, whose reports cut short never take their place, and ends this
// process by the same signal once all of them have ended.
int RunManySources(const ManySources& work);

}  // namespace lymvex
