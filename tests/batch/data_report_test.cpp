// The data formats of the batch command against its text report: the same fields in the same
// order, names escaped, valid UTF-8 and a well-formed page for every fixture.
#include "report/data_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "batch/batch_report.h"
#include "platform/codepage/cp437.h"

namespace lymvex {
namespace {

namespace fs = std::filesystem;
using platform::Cp437ToUtf8;

const ReportFormat& Json() {
  return *ReportFormatNamed("json");
}
const ReportFormat& Html() {
  return *ReportFormatNamed("html");
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Trimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string_view Columns(std::string_view line, size_t first, size_t count) {
  return first - 1 < line.size() ? line.substr(first - 1, count) : std::string_view();
}

struct FieldLine {
  std::string Section, Id, Use, Format;
};

// The field lines of a printed report, their columns in UTF-8: Id in column 8, USE in 15 to
// 50, the format's first 20 characters from 53.
std::vector<FieldLine> PrintedFields(const std::string& report) {
  std::vector<FieldLine> fields;
  std::string section;
  size_t start = 0;
  for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string_view line(report.data() + start, end - start);
    if (line == "    Entry Fields:" || line == "    Display Fields:") {
      section = line == "    Entry Fields:" ? "entry" : "display";
      continue;
    }
    const bool page_number = Columns(line, 70, 4) == "Page";
    const bool heading =
        Columns(line, 19, 12) == "USE Variable" || Columns(line, 15, 36) == std::string(36, '\xC4');
    if (section.empty() || line.size() < 53 || page_number || heading) continue;
    if (Columns(line, 1, 7) != "       " || Columns(line, 9, 6) != "      ") continue;
    fields.push_back({section, Cp437ToUtf8(Trimmed(Columns(line, 8, 1))),
                      Cp437ToUtf8(Trimmed(Columns(line, 15, 36))),
                      Cp437ToUtf8(Trimmed(Columns(line, 53, 20)))});
  }
  return fields;
}

bool ValidUtf8(const std::string& text) {
  return NameAsUtf8(text) == text;
}

// A well-formedness check of the page: every element of the page's own vocabulary, opened and
// closed in order, attributes quoted, text with no raw markup characters. The first problem, or
// "" for a sound page.
std::string PageProblem(const std::string& page) {
  static const std::set<std::string> known = {
      "html", "head",  "meta",  "title", "style", "body", "header",  "h1", "dl", "dt",
      "dd",   "main",  "nav",   "ol",    "li",    "a",    "section", "h2", "h3", "pre",
      "span", "table", "thead", "tbody", "tr",    "th",   "td",      "p"};
  std::vector<std::string> open;
  size_t i = 0;
  const auto text_problem = [&](size_t from, size_t to) -> std::string {
    for (size_t k = from; k < to; ++k) {
      if (page[k] == '>' || page[k] == '"')
        return "raw markup character in text at " + std::to_string(k);
      if (page[k] == '&') {
        const size_t semi = page.find(';', k);
        const std::string entity = semi == std::string::npos ? "" : page.substr(k, semi - k + 1);
        if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
            entity != "&#39;") {
          return "bare & at " + std::to_string(k);
        }
      }
    }
    return "";
  };
  if (page.rfind("<!DOCTYPE html>\n", 0) != 0) return "no doctype";
  i = page.find('\n') + 1;
  while (i < page.size()) {
    const size_t lt = page.find('<', i);
    if (std::string problem = text_problem(i, lt == std::string::npos ? page.size() : lt);
        !problem.empty()) {
      return problem;
    }
    if (lt == std::string::npos) break;
    const size_t gt = page.find('>', lt);
    if (gt == std::string::npos) return "unclosed tag";
    std::string tag = page.substr(lt + 1, gt - lt - 1);
    if (tag.starts_with("/")) {
      if (open.empty() || open.back() != tag.substr(1)) return "misnested </" + tag.substr(1) + ">";
      open.pop_back();
      i = gt + 1;
      continue;
    }
    const std::string name = tag.substr(0, tag.find(' '));
    if (!known.count(name)) return "unexpected element <" + name + ">";
    // Attributes: name="value" pairs, values free of quotes and angle brackets.
    for (size_t a = name.size(); a < tag.size();) {
      if (tag[a] != ' ') return "bad attribute list in <" + tag + ">";
      const size_t eq = tag.find("=\"", a);
      const size_t close = eq == std::string::npos ? eq : tag.find('"', eq + 2);
      if (close == std::string::npos) return "unquoted attribute in <" + tag + ">";
      const std::string attribute = tag.substr(a + 1, eq - a - 1);
      if (attribute.starts_with("on")) return "event attribute in <" + tag + ">";
      if (std::string problem = text_problem(lt + 1 + eq + 2, lt + 1 + close); !problem.empty()) {
        return problem;
      }
      a = close + 1;
    }
    i = gt + 1;
    if (name == "meta") continue;
    if (name == "style") {
      i = page.find("</style>", i);
      if (i == std::string::npos) return "unclosed style";
      i += 8;
      continue;
    }
    open.push_back(name);
  }
  return open.empty() ? "" : "unclosed <" + open.back() + ">";
}

class DataReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    char pattern[] = "/tmp/data_report_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(start_);
    fs::remove_all(dir_);
  }

  // Every source of the report and parser fixtures, copied here under a short name.
  std::vector<std::string> Sources() {
    std::vector<std::string> names;
    for (const char* folder : {"report", "parser"}) {
      for (const auto& entry :
           fs::directory_iterator(std::string(LYMVEX_FIXTURES) + "/" + folder)) {
        if (entry.path().extension() != ".cla") continue;
        const std::string name = std::string(folder) + "-" + entry.path().filename().string();
        fs::copy_file(entry.path(), name, fs::copy_options::overwrite_existing);
        names.push_back(name);
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Report(const std::string& source, const ReportFormat& format, bool same_id) {
    return Report(source, format, ReportOptions{.SameId = same_id});
  }
  std::string Report(const std::string& source, const ReportFormat& format,
                     const ReportOptions& options) {
    BatchReportRequest request;
    request.Source = source;
    request.Report = "out" + std::string(format.Extension);
    request.HasReport = true;
    request.Format = &format;
    request.Options = options;
    EXPECT_EQ(RunBatchReport(request), 0) << source;
    return Read(request.Report);
  }

  fs::path start_;
  std::string dir_;
};

TEST_F(DataReportTest, TheJsonFieldsAreTheTextReportsFieldLines) {
  for (const std::string& source : Sources()) {
    for (const int variant : {0, 1, 2, 3, 4, 5, 6, 7}) {
      const ReportOptions options{.SameId = (variant & 1) != 0,
                                  .Lenient = (variant & 2) != 0,
                                  .AllScreens = (variant & 4) != 0};
      SCOPED_TRACE(source + (options.SameId ? " --same-id" : "") +
                   (options.Lenient ? " --lenient" : "") +
                   (options.AllScreens ? " --all-screens" : ""));
      const std::string text = Report(source, TextFormat(), options);
      const std::vector<FieldLine> printed = PrintedFields(text);
      const nlohmann::json json = nlohmann::json::parse(Report(source, Json(), options));
      EXPECT_EQ(json["source"], source);
      EXPECT_EQ(json["same_id"], options.SameId);
      std::vector<nlohmann::json> fields;
      for (const auto& screen : json["screens"]) {
        for (const auto& field : screen["fields"]) fields.push_back(field);
      }
      ASSERT_EQ(fields.size(), printed.size());
      for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE("field " + std::to_string(i + 1));
        EXPECT_EQ(fields[i]["section"], printed[i].Section);
        EXPECT_EQ(fields[i]["id"], printed[i].Id);
        EXPECT_EQ(fields[i]["use"], printed[i].Use);
        // The text report cuts the format to 20 characters.
        const std::string format = fields[i]["format"];
        EXPECT_TRUE(format.starts_with(printed[i].Format)) << format;
        if (printed[i].Format.size() < format.size()) {
          EXPECT_GE(printed[i].Format.size(), 20u);
        }
      }
      // The screens are the report's procedures in the same order (the page headers repeat a
      // name, so runs of one name count once on both sides).
      std::vector<std::string> procedures, json_procedures;
      const auto add = [](std::vector<std::string>& names, const std::string& name) {
        if (names.empty() || names.back() != name) names.push_back(name);
      };
      // A procedure without a name ends its line at the colon, the blank after it cut.
      const std::string label = "Procedure Name:";
      for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
        const size_t from = at + label.size() + (text[at + label.size()] == ' ' ? 1 : 0);
        const size_t end = text.find("\r\n", at);
        add(procedures, Cp437ToUtf8(Trimmed(text.substr(from, end - from))));
      }
      for (const auto& screen : json["screens"]) add(json_procedures, screen["procedure"]);
      if (!json["screens"].empty()) {
        EXPECT_EQ(json_procedures, procedures);
      }
    }
  }
}

TEST_F(DataReportTest, EveryFixtureGivesValidUtf8AndAWellFormedPage) {
  for (const std::string& source : Sources()) {
    for (const ReportOptions& options :
         {ReportOptions{}, ReportOptions{.Lenient = true, .AllScreens = true}}) {
      SCOPED_TRACE(source + (options.AllScreens ? " --lenient --all-screens" : ""));
      const std::string json = Report(source, Json(), options);
      EXPECT_TRUE(ValidUtf8(json));
      EXPECT_TRUE(nlohmann::json::accept(json));
      const std::string page = Report(source, Html(), options);
      EXPECT_TRUE(ValidUtf8(page));
      EXPECT_EQ(PageProblem(page), "");
    }
  }
}

TEST_F(DataReportTest, MarkupQuotesAndPcCharactersFromTheSourceStayText) {
  fs::copy_file(std::string(LYMVEX_FIXTURES) + "/report/markup.cla", "markup.cla");
  const std::string page = Report("markup.cla", Html(), false);
  EXPECT_EQ(PageProblem(page), "");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("Caf\u00e9 &amp; &quot;quotes&quot;"), std::string::npos);
  EXPECT_NE(page.find("title=\"USE &#39;N\u00c4me&quot;&lt;&lt;i&gt;&amp;amp;&#39;, picture @s8\""),
            std::string::npos);

  const nlohmann::json json = nlohmann::json::parse(Report("markup.cla", Json(), false));
  const auto& screen = json["screens"].at(0);
  EXPECT_EQ(screen["procedure"], "Edit(Rec,'<script>alert(1)");
  EXPECT_EQ(screen["rows"][0]["text"], " <script>alert(\"x\")</script>");
  // Control characters show as the printed report shows them; DEL and bytes above 127 as glyphs.
  EXPECT_EQ(screen["rows"][2]["text"], " ctl^x^y^z\u2302");
  EXPECT_EQ(screen["fields"][0]["use"], "'N\u00c4me\"<<i>&amp;'");
  EXPECT_EQ(screen["fields"][1]["use"], "'<b>Go\u00fc'");
}

TEST_F(DataReportTest, ASourceWithoutAScreenHasNoScreens) {
  fs::copy_file(std::string(LYMVEX_FIXTURES) + "/report/noscreen.cla", "noscreen.cla");
  const nlohmann::json json = nlohmann::json::parse(Report("noscreen.cla", Json(), false));
  EXPECT_TRUE(json["screens"].is_array());
  EXPECT_TRUE(json["screens"].empty());
  EXPECT_NE(Report("noscreen.cla", Html(), false)
                .find("This procedure does not contain any SCREEN structure!"),
            std::string::npos);
}

// The text report, JSON and HTML read one typed screen, so they name the same procedures, the
// same screens and the same source.
TEST_F(DataReportTest, EveryFormatTellsTheSameProceduresScreensAndName) {
  const std::string long_name = std::string(100, 'n') + ".cla";
  const struct {
    const char* name;
    std::string file, source;
    ReportOptions options;
    std::vector<std::string> procedures;  // as every format shows them
  } cases[] = {
      {"control characters in the procedure name show as carets",
       "ctl.cla",
       "Edit PROCEDURE(a\tb\fc\x01"
       "d)\nS SCREEN\n ROW(1,1) STRING('x')\n .\n",
       {},
       {"Edit(a^b^c^d)"}},
      {"a screen without controls is a screen of every format",
       "empty.cla",
       "A PROCEDURE\nS SCREEN\n .\nB PROCEDURE\nT SCREEN\n ROW(1,1) STRING('x')\n .\n"
       "C PROCEDURE\nU SCREEN\n .\n",
       {.AllScreens = true},
       {"A", "B", "C"}},
      {"the first screen has no controls", "first.cla", "A PROCEDURE\nS SCREEN\n .\n", {}, {"A"}},
      {"the whole name in JSON and HTML, the header's 60 characters in the text",
       long_name,
       "A PROCEDURE\nS SCREEN\n ROW(1,1) STRING('x')\n .\n",
       {},
       {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(c.file, std::ios::binary) << c.source;
    const std::string text = Report(c.file, TextFormat(), c.options);
    std::vector<std::string> printed;
    for (size_t at = text.find("Procedure Name: "); at != std::string::npos;
         at = text.find("Procedure Name: ", at + 1)) {
      printed.push_back(text.substr(at + 16, text.find_first_of("\r\n", at) - at - 16));
    }
    EXPECT_EQ(printed, c.procedures);
    EXPECT_NE(text.find("File Name: " + c.file.substr(0, 60) + "\r\n"), std::string::npos);

    const nlohmann::json json = nlohmann::json::parse(Report(c.file, Json(), c.options));
    std::vector<std::string> in_json;
    for (const auto& screen : json["screens"]) in_json.push_back(screen["procedure"]);
    EXPECT_EQ(in_json, c.procedures);
    EXPECT_EQ(json["source"], c.file);

    const std::string page = Report(c.file, Html(), c.options);
    std::vector<std::string> in_page;
    for (size_t at = page.find("<h2>Procedure Name: "); at != std::string::npos;
         at = page.find("<h2>Procedure Name: ", at + 1)) {
      in_page.push_back(page.substr(at + 20, page.find("</h2>", at) - at - 20));
    }
    EXPECT_EQ(in_page, c.procedures);
    EXPECT_NE(page.find("<dd>" + c.file + "</dd>"), std::string::npos);
    // A screen without controls says so, as its printed page does.
    const auto count = [](const std::string& in, const std::string& what) {
      size_t n = 0;
      for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
      return n;
    };
    const std::string notice = "This procedure does not contain any SCREEN structure!";
    EXPECT_EQ(count(page, notice), count(text, notice));
  }
}

// Every copy a REPEAT paints is marked as its field, and only the copies on the screen.
TEST_F(DataReportTest, ThePageMarksEveryPaintedCopyOfARepeatedField) {
  const struct {
    const char* name;
    std::string body;
    bool lenient;
    size_t cells;  // marked in the drawing
  } cases[] = {
      {"a grid of 160 entries", " ROW(2,1) REPEAT(16,10)\n ROW(2,1) ENTRY(@n3),USE(Q)\n .\n", true,
       160 * 3},
      {"EVERY spreads the copies",
       " ROW(2,1) REPEAT(3,2),EVERY(2,9)\n ROW(2,1) ENTRY(@s2),USE(Q)\n .\n", true, 6 * 2},
      {"copies beyond column 80 are not drawn",
       " ROW(2,61) REPEAT(1,30),EVERY(1,10)\n ROW(2,61) ENTRY(@s2),USE(Q)\n .\n", true, 2 * 2},
      {"REPEAT(n) paints a button on n rows", " REPEAT(4)\n ROW(2,1) BUTTON('Ok')\n .\n", false,
       4 * 2},
      {"and an entry once", " REPEAT(4)\n ROW(2,1) ENTRY(@s2),USE(Q)\n .\n", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("grid.cla", std::ios::binary) << "G PROCEDURE\nS SCREEN\n" + c.body + " .\n";
    const std::string page = Report("grid.cla", Html(), ReportOptions{.Lenient = c.lenient});
    size_t cells = 0;
    for (size_t at = page.find("<span class=\"f "); at != std::string::npos;
         at = page.find("<span class=\"f ", at + 1)) {
      const size_t from = page.find('>', at) + 1;
      // The cells' characters, each one code point of UTF-8.
      for (size_t k = from; k < page.find("</span>", from); ++k) {
        if ((static_cast<unsigned char>(page[k]) & 0xC0) != 0x80) ++cells;
      }
    }
    EXPECT_EQ(cells, c.cells);
  }
}

TEST(NameAsUtf8, KeepsUtf8AndReadsAnythingElseAsCodePage437) {
  const struct {
    std::string name, expected;
  } cases[] = {
      {"orders.cla", "orders.cla"},
      {"caf\xC3\xA9.cla", "caf\xC3\xA9.cla"},            // UTF-8 as a Linux name has it
      {"caf\x82.cla", "caf\xC3\xA9.cla"},                // the PC's own é
      {"\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},              // an overlong form is no UTF-8
      {"\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},      // nor is a surrogate
      {"\xF0\x9F\x98", "\xE2\x89\xA1\xC6\x92\xC3\xBF"},  // nor a cut sequence
  };
  for (const auto& c : cases) EXPECT_EQ(NameAsUtf8(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace lymvex
