#include "report/data_report.h"

#include "report/report_layout.h"

namespace lymvex {

std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
  if (name == "text") return ReportFormat::Text;
  if (name == "json") return ReportFormat::Json;
  if (name == "html") return ReportFormat::Html;
  return std::nullopt;
}

std::string_view ReportExtension(ReportFormat format) {
  switch (format) {
    case ReportFormat::Json:
      return ".json";
    case ReportFormat::Html:
      return ".html";
    default:
      return ".rpt";
  }
}

ReportEnd WriteDataReport(const ReportRun& run, std::string_view document) {
  const bool opened = run.Descriptor >= 0
                          ? OpenReportOnDescriptor(run.Descriptor, run.DescriptorName)
                          : OpenReport(run.OnOpenFailure);
  if (!opened) return ReportEnd::OpenFailed;
  WriteReportBytes(document);
  return CloseReport() ? ReportEnd::Completed : ReportEnd::WriteFailed;
}

}  // namespace lymvex
