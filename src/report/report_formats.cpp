#include "report/report_formats.h"

#include <array>
#include <vector>

#include "parser/each_screen.h"
#include "parser/run.h"
#include "platform/files/file_error.h"
#include "report/windows_road.h"

namespace lymvex {

// Each format's writer, in the file of its own format.
std::unique_ptr<FormatWriter> TextWriter(DocumentRun& run, const ReportRun& print,
                                         std::string_view source);
std::unique_ptr<FormatWriter> JsonWriter(DocumentRun& run, const ReportRun& print,
                                         std::string_view source);
std::unique_ptr<FormatWriter> HtmlWriter(DocumentRun& run, const ReportRun& print,
                                         std::string_view source);

namespace {

constexpr std::array Formats = {
    ReportFormat{"text", ".rpt", true, TextWriter},
    ReportFormat{"json", ".json", false, JsonWriter},
    ReportFormat{"html", ".html", false, HtmlWriter},
};

}  // namespace

std::span<const ReportFormat> ReportFormats() {
  return Formats;
}

const ReportFormat& TextFormat() {
  return Formats.front();
}

const ReportFormat* ReportFormatNamed(std::string_view name) {
  for (const ReportFormat& format : Formats) {
    if (format.Name == name) return &format;
  }
  return nullptr;
}

std::string ReportFormatNames(std::string_view last_joint, std::optional<bool> form_applies) {
  std::vector<std::string_view> chosen;
  for (const ReportFormat& format : Formats) {
    if (!form_applies || format.FormApplies == *form_applies) chosen.push_back(format.Name);
  }
  std::string names;
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (i > 0) names += i + 1 == chosen.size() ? last_joint : ", ";
    names += chosen[i];
  }
  return names;
}

ReportEnd ParseAndWriteReport(DocumentRun& run, const ReportRun& print, const ReportFormat& format,
                              std::string_view source, ParseEnd& parsed, bool* found) {
  const std::unique_ptr<FormatWriter> writer = format.Writer(run, print, source);
  if (run.WindowsDialect) return WriteWindowsReport(run, *writer, parsed, found);
  ReportEnd end = ReportEnd::Completed;
  if (found) *found = false;
  parsed = ParseEachScreen(run, [&](int screen, bool screen_found) {
    if (found && screen_found) *found = true;
    end = writer->Screen(screen, screen_found);
    return end == ReportEnd::Completed;
  });
  if (parsed != ParseEnd::Done) {
    // What was made of the screens before is no report of the source; the parse's error is
    // what is told (ParseFailure).
    writer->Discard();
    return ReportEnd::Abandoned;
  }
  return end == ReportEnd::Completed ? writer->Finish() : end;
}

}  // namespace lymvex
