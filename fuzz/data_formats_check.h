// What every fuzzer of the data formats asks of a documented source: valid JSON, and a page whose
// every "<" opens one of the page's own elements, so that no source text can add markup to it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "report/data_report.h"

namespace lymvex::fuzzing {

// `more` names elements a page of this kind may hold beside the screen page's own.
inline void CheckDataFormats(const TypedSource& reported,
                             std::initializer_list<std::string_view> more = {}) {
  if (!nlohmann::json::accept(JsonReport(reported))) abort();
  static const std::set<std::string, std::less<>> own = {
      "!DOCTYPE", "html", "head",  "meta",  "title", "style", "body", "header",  "h1", "dl",
      "dt",       "dd",   "main",  "nav",   "ol",    "li",    "a",    "section", "h2", "h3",
      "pre",      "span", "table", "thead", "tbody", "tr",    "th",   "td",      "p"};
  const std::string page = HtmlReport(reported);
  for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const size_t name = page[at + 1] == '/' ? at + 2 : at + 1;
    const size_t end = page.find_first_of(" >", name);
    if (end == std::string::npos) abort();
    const std::string_view element = std::string_view(page).substr(name, end - name);
    if (own.find(element) == own.end() &&
        std::find(more.begin(), more.end(), element) == more.end()) {
      abort();
    }
  }
}

}  // namespace lymvex::fuzzing
