// The printed report: 60-line pages of 80 columns in CR LF lines, assembled from nine numbered
// bands. The page header and footer come automatically; the report generator prints the rest.
// Lines end at their last non-blank character: blanks after it are not written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/report_output.h"
#include "platform/files/file_identity.h"
#include "report/document_run.h"
#include "report/typed_screen.h"

namespace lymvex {

enum ReportBand : int {
  PageHeader = 1,
  FieldLine = 2,
  PageFooter = 3,
  BlankLine = 4,
  EntryHeading = 5,
  DisplayHeading = 6,
  LayoutLine = 7,
  LayoutHeading = 8,
  NoScreenNotice = 9,
  FieldNote = 10,  // a line under a window's field
};

// The band's lines as they print now, from the run's report variables, ProcedureName, InputFileName
// and the line of the record or note being printed (PrintRecord, PrintNote), which it takes.
std::vector<std::string> BandLines(DocumentRun& run, int band);
// The line a record of the screen prints as: its layout line, or its field line.
std::string RecordLine(const ScreenRecord& record);

// Opens the report on ReportDevice in the given form; PageNumber 0, PageLine 1. A device that
// cannot be opened is replaced by the standard printer PRN unless the caller wants the failure
// (batch use).
// A name that leads, when the report opens, to a file the report keeps (FilesTheReportKeeps) is
// refused with code 5: links and files made since the name was chosen count.
enum class ReportOpenFailure { UsePrinter, Fail };
// How a named report takes its place: what a symbolic link at the name means (the way to the
// file a name the user gave leads to, or a thing standing at a name made in a folder, replaced),
// and files besides FilesTheReportKeeps that must never stand where it goes (a run's sources).
struct ReportPlace {
  platform::LinkAtName Links = platform::LinkAtName::Followed;
  std::shared_ptr<const platform::FilesById> Sources;
};
bool OpenReport(DocumentRun& run, ReportOpenFailure on_failure = ReportOpenFailure::UsePrinter,
                const platform::TextForm& form = {}, const ReportPlace& place = {});
// The same on an open descriptor (standard output), named Name in errors; left open at close.
// A descriptor given (a file made for the report, Name its path) is closed with the report.
bool OpenReportOnDescriptor(DocumentRun& run, int fd, std::string_view name,
                            const platform::TextForm& form = {}, bool given = false);
void PrintBand(DocumentRun& run, int band);
// Prints a record's line: the LayoutLine band for a row, the FieldLine band for a field.
void PrintRecord(DocumentRun& run, const ScreenRecord& record);
// A line printed under a field, from column 17.
void PrintNote(DocumentRun& run, std::string_view note);
// Writes bytes as they are, without pages or line ends (the data formats of the report).
void WriteReportBytes(DocumentRun& run, std::string_view bytes);
int BandHeight(int band);
// Ends the last page and closes; false, with the error code set, when the output failed.
// Does nothing when no report is open.
bool CloseReport(DocumentRun& run);
// For a report that must not stand: closes it and deletes it where it went to a file.
void DiscardReport(DocumentRun& run);
bool ReportIsOpen(const DocumentRun& run);
// The files no report may be written over: the work file and the files SQLite keeps beside it,
// and the source being documented.
std::vector<std::string> FilesTheReportKeeps(const Run& run);
// The file the report is written to ("" for the spooler or a descriptor).
std::string ReportPath(const DocumentRun& run);

}  // namespace lymvex
