#include "report/batch_options.h"

namespace lymvex {

const char BatchUsage[] =
    "Usage: lymvex-report [OPTION]... SOURCE [-o REPORT]\n"
    "Writes the screen-layout report of the Clarion source file SOURCE to REPORT, or to\n"
    "standard output when no REPORT is given. A SOURCE or REPORT of - is standard input or "
    "output.\n"
    "\n"
    "  --same-id               the same Id character for all fields (\"x\" and \"9\"), no Id "
    "column\n"
    "  -o, --output=REPORT     the file (or device) to write the report to\n"
    "      --encoding=cp437|utf-8  the report's characters: code page 437 as printers take it,\n"
    "                          or UTF-8 (the default when standard output is a terminal)\n"
    "      --newline=crlf|lf   the report's line end: CR LF, or LF alone (the default when\n"
    "                          standard output is a terminal)\n"
    "  -h, --help              show this text\n"
    "      --version           show the version\n"
    "\n"
    "Exit status: 0 done, 1 the source or the report could not be opened or written, 2 usage.\n";

std::vector<OptionSpec> ReportOptionSpecs(ReportOptions&) {
  return {};
}

bool ReadBatchOptions(int argc, char** argv, BatchOptions& options, std::string& problem) {
  auto flag = [](bool& field) {
    return [&field](std::string_view) {
      field = true;
      return std::string();
    };
  };
  std::vector<OptionSpec> specs = {
      {"help", 'h', "", flag(options.Help)},
      {"version", 0, "", flag(options.Version)},
      {"same-id", 0, "", flag(options.Report.SameId)},
      {"output", 'o', "REPORT",
       [&](std::string_view value) -> std::string {
         if (options.HasOutput) return "only one REPORT can be given";
         if (value.empty()) return "the REPORT name is empty";
         options.Output = value;
         options.HasOutput = true;
         return "";
       }},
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
  specs.push_back({"encoding", 0, "cp437 or utf-8", choice(options.Form.Utf8, "utf-8", "cp437")});
  specs.push_back({"newline", 0, "crlf or lf", choice(options.Form.CrLf, "crlf", "lf")});
  for (OptionSpec& spec : ReportOptionSpecs(options.Report)) specs.push_back(std::move(spec));

  if (!ParseCommandLine(argc, argv, specs, options.Sources, problem)) return false;
  if (options.Help || options.Version) return true;
  if (options.Sources.empty()) {
    problem = "no SOURCE file given";
  } else if (options.Sources.size() > 1) {
    problem = "only one SOURCE file can be documented at a time";
  } else if (options.Sources.front().empty()) {
    problem = "the SOURCE name is empty";
  }
  return problem.empty();
}

}  // namespace lymvex
