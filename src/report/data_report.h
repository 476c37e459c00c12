// The report's data formats beside the printed text: JSON for programs (one document per source,
// its screens, their rows and fields) and one self-contained HTML page for people. Both are made
// from the screens the work file hands over (reported_screen.h), never from the source again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/print_report.h"
#include "report/reported_screen.h"

namespace lymvex {

enum class ReportFormat { Text, Json, Html };

// "text", "json" or "html"; nullopt for any other name.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name);
// The file-name extension of a format's report: ".rpt", ".json", ".html".
std::string_view ReportExtension(ReportFormat format);

std::string JsonReport(const ReportedSource& source);
std::string HtmlReport(const ReportedSource& source);

// Opens the report as PrintReport does, writes the document of the data format and closes it.
ReportEnd WriteDataReport(const ReportRun& run, std::string_view document);

}  // namespace lymvex
