#include "batch/batch_options.h"

#include <charconv>

#include "batch/batch_many.h"

namespace lymvex {

namespace {

constexpr int MostJobs = 1024;

}  // namespace

const char BatchUsage[] =
    "Usage: lymvex-report [OPTION]... SOURCE [-o REPORT]\n"
    "       lymvex-report [OPTION]... SOURCE... -d DIR\n"
    "Writes the screen-layout report of the Clarion source file SOURCE to REPORT,\n"
    "or to standard output when no REPORT is given; a SOURCE or REPORT of - is\n"
    "standard input or output. With -d, writes the report of every SOURCE to\n"
    "DIR/NAME.rpt, NAME being the SOURCE's file name without its extension\n"
    "(NAME.json, NAME.html with --format).\n"
    "\n"
    "  --same-id            the same Id character for all fields (\"x\" and \"9\"),\n"
    "                       no Id column\n"
    "  --lenient            read hand-written source as the compiler does: keywords\n"
    "                       in any case, TABs as blanks, statements separated by\n"
    "                       \";\", code lists such as <201,205{58},187>,\n"
    "                       REPEAT(rows,cols) with EVERY, STRING(n) display areas\n"
    "  --all-screens        document every labelled SCREEN of a source, each from a\n"
    "                       new page\n"
    "  --windows            read the Windows dialect (.CLW): document its WINDOW and\n"
    "                       APPLICATION structures (with --all-screens every one),\n"
    "                       a SCREEN beside them as --lenient reads it\n"
    "  --source-encoding=ENCODING\n"
    "                       how the sources are saved: cp437 (DOS, the default),\n"
    "                       cp850 (DOS, Western Europe), cp1252 (Windows) or utf-8\n"
    "  -o, --output=REPORT  the file (or device) to write the report to\n"
    "  -d, --directory=DIR  the folder to write the reports of many sources to\n"
    "  -j, --jobs=N         document N sources at once (default: the number of\n"
    "                       processors)\n"
    "  --encoding=ENCODING  cp437 (as printers take it) or utf-8\n"
    "  --newline=NEWLINE    crlf or lf\n"
    "                       (both: utf-8, or ASCII where the locale has no UTF-8,\n"
    "                       and lf when the report goes to a terminal; cp437 and\n"
    "                       crlf anywhere else)\n"
    "  --pages              whole pages, each ending in a form feed, on a terminal\n"
    "                       too (there, pages are otherwise parted by a rule)\n"
    "  --format=FORMAT      text (the printed report, the default), json (the\n"
    "                       screens as data) or html (one page: the screen drawn,\n"
    "                       its fields marked); json and html are UTF-8 and take no\n"
    "                       --encoding or --newline\n"
    "  -h, --help           show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status: 0 done, 1 a source or a report could not be opened or written,\n"
    "2 usage.\n";

std::vector<OptionSpec> ReportOptionSpecs(ReportOptions& report) {
  return {{"lenient", 0, "", SetsFlag(report.Lenient)},
          {"all-screens", 0, "", SetsFlag(report.AllScreens)},
          {"source-encoding", 0, "ENCODING",
           [&report](std::string_view value) -> std::string {
             const std::optional<platform::SourceEncoding> encoding =
                 platform::SourceEncodingNamed(value);
             if (!encoding) {
               return "expected cp437, cp850, cp1252 or utf-8, not '" + std::string(value) + "'";
             }
             report.Encoding = *encoding;
             return "";
           }},
          {"windows", 0, "", SetsFlag(report.Windows)}};
}

bool ReadBatchOptions(int argc, char** argv, BatchOptions& options, std::string& problem) {
  // A name given once, not empty.
  auto name = [](std::string& field, bool& given, std::string_view what) {
    return [&field, &given, what](std::string_view value) -> std::string {
      if (given) return "only one " + std::string(what) + " can be given";
      if (value.empty()) return "the " + std::string(what) + " name is empty";
      field = value;
      given = true;
      return "";
    };
  };
  // One of two words, for an option that sets a yes-or-no field.
  auto choice = [](std::optional<bool>& field, std::string_view yes, std::string_view no) {
    return [&field, yes, no](std::string_view value) -> std::string {
      if (value == yes) {
        field = true;
      } else if (value == no) {
        field = false;
      } else {
        return "expected " + std::string(no) + " or " + std::string(yes) + ", not '" +
               std::string(value) + "'";
      }
      return "";
    };
  };
  std::vector<OptionSpec> specs = {
      {"help", 'h', "", SetsFlag(options.Help)},
      {"version", 0, "", SetsFlag(options.Version)},
      {"same-id", 0, "", SetsFlag(options.Report.SameId)},
      {"output", 'o', "REPORT", name(options.Output, options.HasOutput, "REPORT")},
      {"directory", 'd', "DIR", name(options.Directory, options.HasDirectory, "DIR")},
      {"jobs", 'j', "N",
       [&](std::string_view value) -> std::string {
         int jobs = 0;
         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
         if (error != std::errc() || end != value.data() + value.size() || jobs < 1 ||
             jobs > MostJobs) {
           return "expected a number of jobs from 1 to " + std::to_string(MostJobs) + ", not '" +
                  std::string(value) + "'";
         }
         options.Jobs = jobs;
         return "";
       }},
      {"encoding", 0, "ENCODING", choice(options.Form.Utf8, "utf-8", "cp437")},
      {"newline", 0, "NEWLINE", choice(options.Form.CrLf, "crlf", "lf")},
      {"pages", 0, "", SetsFlag(options.Form.Pages)},
      {"format", 0, "FORMAT",
       [&](std::string_view value) -> std::string {
         const ReportFormat* format = ReportFormatNamed(value);
         if (!format) {
           return "expected " + ReportFormatNames() + ", not '" + std::string(value) + "'";
         }
         options.Format = format;
         return "";
       }},
  };
  for (OptionSpec& spec : ReportOptionSpecs(options.Report)) specs.push_back(std::move(spec));

  if (!ParseCommandLine(argc, argv, specs, options.Sources, problem)) return false;
  if (options.Help || options.Version) return true;
  for (const std::string& source : options.Sources) {
    if (source.empty()) problem = "a SOURCE name is empty";
  }
  if (!problem.empty()) return false;
  if (options.Sources.empty()) {
    problem = "no SOURCE file given";
  } else if (options.HasDirectory && options.HasOutput) {
    problem = "-o REPORT and -d DIR cannot be given together";
  } else if (options.HasDirectory) {
    problem =
        CheckManySources(options.Sources, options.Report.Windows && options.Format->Name == "html");
  } else if (options.Sources.size() > 1) {
    problem = "several SOURCE files need -d DIR, the folder for their reports";
  }
  if (problem.empty() && !options.Format->FormApplies && (options.Form.Utf8 || options.Form.CrLf)) {
    problem = "--encoding and --newline shape the text report only; " +
              ReportFormatNames(" and ", false) + " are UTF-8";
  }
  return problem.empty();
}

}  // namespace lymvex
