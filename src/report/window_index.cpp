#include "report/window_index.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/codepage/cp437.h"
#include "platform/files/text_file.h"
#include "report/data_report.h"
#include "windows/window_reader.h"

namespace lymvex {

namespace {

constexpr size_t IndexLineWidth = 64 * 1024;

// A link's target: the report's name with the characters a URL would read otherwise escaped.
std::string LinkTo(const IndexedWindow& window) {
  std::string link;
  for (const unsigned char c : NameAsUtf8(window.Report)) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c >= 0x80) {
      link += static_cast<char>(c);
    } else {
      static constexpr char Hex[] = "0123456789ABCDEF";
      link += '%';
      link += Hex[c >> 4];
      link += Hex[c & 15];
    }
  }
  return link + "#screen-" + std::to_string(window.Screen);
}

}  // namespace

std::vector<IndexedWindow> WindowsOfSource(const std::string& path, bool all,
                                           platform::SourceEncoding encoding) {
  std::vector<windows::WindowStructure> found;
  windows::WindowReader reader([&](windows::WindowStructure&& window) {
    window.Controls.clear();  // the index needs the window's names only
    found.push_back(std::move(window));
    return all;
  });
  platform::TextFile file;
  file.Open(path, platform::ReadOnlyDenyNone);
  if (platform::ErrorCode() != platform::LYMVEX_OK) return {};
  file.KeepUpTo(IndexLineWidth);
  std::string decoded;
  while (!reader.Stopped() && file.Next()) {
    reader.Feed(platform::AsCp437(decoded, file.Line(), encoding));
  }
  reader.Finish();
  file.Close();

  // Each window's section counts the SCREENs before it, as the report documents them.
  const std::vector<int64_t>& screens = reader.ScreenLines();
  std::vector<IndexedWindow> windows;
  size_t screen = 0;
  int section = 0;
  for (const windows::WindowStructure& window : found) {
    while (screen < screens.size() && screens[screen] < window.SourceLine) {
      ++screen;
      ++section;
    }
    if (!all && section > 0) break;
    IndexedWindow indexed;
    indexed.Screen = ++section;
    indexed.Structure = window.Kind == windows::WindowKind::Application ? "APPLICATION" : "WINDOW";
    indexed.Procedure = window.Procedure;
    indexed.Title = windows::WithoutHotKey(window.Title);
    windows.push_back(std::move(indexed));
  }
  return windows;
}

std::string WindowIndexHtml(const std::vector<IndexedWindow>& windows) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Windows of the application</title>\n<style>\n"
      "body{font-family:system-ui,sans-serif;margin:1em auto;padding:0 .8em;max-width:60em}\n"
      "table{border-collapse:collapse;width:100%}\n"
      "th,td{text-align:left;padding:.15em .6em;border-bottom:1px solid #ccc;vertical-align:top;"
      "overflow-wrap:anywhere}\n"
      "</style>\n</head>\n<body>\n<h1>Windows of the application</h1>\n";
  if (windows.empty()) {
    page += "<p>No source holds a WINDOW or APPLICATION structure.</p>\n";
  } else {
    page +=
        "<table>\n<thead><tr><th scope=\"col\">Source</th><th scope=\"col\">Procedure</th>"
        "<th scope=\"col\">Window</th><th scope=\"col\">Structure</th></tr></thead>\n<tbody>\n";
    for (const IndexedWindow& window : windows) {
      const std::string title = window.Title.empty() ? "(no title)" : window.Title;
      page += "<tr><td>" + HtmlEscaped(NameAsUtf8(window.Source)) + "</td><td>" +
              Cp437HtmlEscaped(window.Procedure) + "</td><td><a href=\"" +
              HtmlEscaped(LinkTo(window)) + "\">" + Cp437HtmlEscaped(title) + "</a></td><td>" +
              window.Structure + "</td></tr>\n";
    }
    page += "</tbody>\n</table>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

std::string WindowIndexJson(const std::vector<IndexedWindow>& windows) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const IndexedWindow& window : windows) {
    nlohmann::ordered_json item;
    item["source"] = NameAsUtf8(window.Source);
    item["report"] = NameAsUtf8(window.Report);
    item["screen"] = window.Screen;
    item["structure"] = window.Structure;
    item["procedure"] = platform::Cp437ToUtf8(window.Procedure);
    item["title"] = platform::Cp437ToUtf8(window.Title);
    list.push_back(std::move(item));
  }
  nlohmann::ordered_json document;
  document["version"] = 1;
  document["windows"] = std::move(list);
  return document.dump(2) + "\n";
}

}  // namespace lymvex
