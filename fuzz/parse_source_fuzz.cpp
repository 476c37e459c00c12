// Any bytes as a whole source file, parsed into the real work file screen by screen: the parse
// must end, close the source and never read or write outside its buffers. The work file is made
// once and emptied for every input, as the report does before each parse. The report's data formats
// of what it parsed must be valid JSON and a page that no source text can add markup to.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "parser/each_screen.h"
#include "parser/id_chars.h"
#include "parser/parser_state.h"
#include "parser/program_globals.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "platform/files/text_file.h"
#include "report/data_report.h"

namespace {

const std::string& SourcePath() {
  static const std::string path = [] {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lymvex-fuzz-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    lymvex::ScreenFieldFile.Create();
    lymvex::ScreenFieldFile.Open(lymvex::ReadWriteDenyWrite);
    lymvex::ScreenFieldFile.Stream();
    if (lymvex::platform::ErrorCode() != lymvex::platform::LYMVEX_OK) abort();
    return (dir / "source.cla").string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  const std::string& source = SourcePath();
  std::ofstream(source, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::ResetErrorState();
  SameIdOption = SameIdNumeric = 0;
  StartIdCounters();
  // The first byte's low bits choose the options: the same Id character, the lenient reading,
  // every screen of the file.
  const uint8_t flags = size > 0 ? data[0] : 0;
  SameIdOption = SameIdNumeric = flags & 1;
  LenientReading = (flags >> 1) & 1;
  AllScreens = (flags >> 2) & 1;
  ScreenFieldFile.Empty();
  SourceFile.Open(source, platform::ReadWriteDenyNone);
  if (platform::ErrorCode() != platform::LYMVEX_OK) abort();
  ReportedSource reported;
  reported.Source = "source.cla";
  ParseEachScreen([&reported](int) {
    if (std::optional<ReportedScreen> screen = ReadReportedScreen()) {
      reported.Screens.push_back(std::move(*screen));
    }
    return true;
  });
  if (SourceFile.IsOpen()) abort();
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
