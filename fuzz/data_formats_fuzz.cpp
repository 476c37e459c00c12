// Any bytes as a whole source file, parsed and then written in the report's data formats: valid
// JSON, and a page that no source text can add markup to.
#include <nlohmann/json.hpp>
#include <set>

#include "fuzz_source.h"
#include "parser/each_screen.h"
#include "report/data_report.h"
#include "report/document_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  DocumentRun run(fuzzing::WorkFile());
  fuzzing::StartSource(run, data, size);
  TypedSource reported;
  reported.Source = "source.cla";
  ParseEachScreen(run, [&run, &reported](int, bool found) {
    if (!found) return true;
    if (std::optional<TypedScreen> screen = ReadTypedScreen(run)) {
      reported.Screens.push_back(std::move(*screen));
    }
    return true;
  });
  if (run.SourceFile.IsOpen()) abort();
  if (!nlohmann::json::accept(JsonReport(reported))) abort();
  // Every "<" of the page opens one of the page's own elements: the source's are references.
  static const std::set<std::string> own = {
      "!DOCTYPE", "html", "head",  "meta",  "title", "style", "body", "header",  "h1", "dl",
      "dt",       "dd",   "main",  "nav",   "ol",    "li",    "a",    "section", "h2", "h3",
      "pre",      "span", "table", "thead", "tbody", "tr",    "th",   "td",      "p"};
  const std::string page = HtmlReport(reported);
  for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const size_t name = page[at + 1] == '/' ? at + 2 : at + 1;
    const size_t end = page.find_first_of(" >", name);
    if (end == std::string::npos || !own.count(page.substr(name, end - name))) abort();
  }
  return 0;
}
