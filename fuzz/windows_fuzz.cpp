// Any bytes as a source of the Windows dialect: every window read, drawn, listed and written in
// the data formats stays within the drawing's bounds, gives valid JSON and a page that no source
// text can add markup to.
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "report/data_report.h"
#include "report/windows_road.h"
#include "windows/window_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lymvex;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  TypedSource reported;
  reported.Source = "source.clw";
  reported.SameId = size > 0 && (data[0] & 1) != 0;
  for (windows::WindowStructure& window : windows::ReadWindows(source)) {
    auto documented = std::make_shared<const windows::DocumentedWindow>(
        windows::DocumentWindow(std::move(window), reported.SameId));
    const windows::CellBox& frame = documented->Drawn.Layout.Frame;
    if (frame.Col + frame.Cols > windows::MaxColumns || frame.Rows > windows::MaxRows) abort();
    if (documented->Drawn.Drawings.size() > windows::MaxDrawings) abort();
    reported.Screens.push_back(WindowScreen(std::move(documented)));
  }
  if (!nlohmann::json::accept(JsonReport(reported))) abort();
  // Every "<" of the page opens one of the page's own elements: the source's are references.
  static const std::set<std::string> own = {
      "!DOCTYPE", "html", "head", "meta",  "title", "style", "body",  "header", "h1",
      "dl",       "dt",   "dd",   "main",  "nav",   "ol",    "li",    "a",      "section",
      "h2",       "h3",   "pre",  "span",  "table", "thead", "tbody", "tr",     "th",
      "td",       "p",    "div",  "input", "label", "br"};
  const std::string page = HtmlReport(reported);
  for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const size_t name = page[at + 1] == '/' ? at + 2 : at + 1;
    const size_t end = page.find_first_of(" >", name);
    if (end == std::string::npos || !own.count(page.substr(name, end - name))) abort();
  }
  return 0;
}
