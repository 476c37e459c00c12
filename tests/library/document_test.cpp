// The library's call gives the batch command's bytes (the golden reports are what lymvex-report
// writes), for every format and option, from several threads at once, and creates no file.
#include <lymvex/lymvex.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name, const std::string& folder = "report") {
  std::ifstream in(std::string(LYMVEX_FIXTURES) + "/" + folder + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What each structure's page header names as its procedure, in the report's order.
std::vector<std::string> ProcedureNames(const std::string& report) {
  std::vector<std::string> names;
  constexpr std::string_view Heading = "Procedure Name:";
  for (size_t at = report.find(Heading); at != std::string::npos;
       at = report.find(Heading, at + 1)) {
    const size_t end = report.find_first_of("\r\n", at);
    names.push_back(report.substr(at + Heading.size(), end - at - Heading.size()));
  }
  return names;
}

struct Case {
  std::string source;
  std::string golden;
  lymvex::Options options;
  std::string folder = "report";
};

std::vector<Case> Cases() {
  using lymvex::Format;
  std::vector<Case> cases;
  for (const auto& [extension, format] :
       {std::pair{".rpt", Format::Text}, {".json", Format::Json}, {".html", Format::Html}}) {
    lymvex::Options plain;
    plain.format = format;
    lymvex::Options same_id = plain, lenient = plain, all_screens = plain;
    same_id.same_id = true;
    lenient.lenient = true;
    all_screens.all_screens = true;
    cases.push_back({"basic.cla", std::string("basic") + extension, plain});
    cases.push_back({"noscreen.cla", std::string("noscreen") + extension, plain});
    cases.push_back({"many.cla", std::string("many") + extension, plain});
    cases.push_back({"many.cla", std::string("many-same-id") + extension, same_id});
    cases.push_back({"handwritten.cla", std::string("handwritten") + extension, lenient});
    cases.push_back({"three.cla", std::string("three") + extension, all_screens});
    lymvex::Options windows = plain;
    windows.windows = true;
    lymvex::Options windows_all = windows;
    windows_all.all_screens = true;
    for (const std::string name : {"form", "browse", "frame", "handwritten"})
      cases.push_back({name + ".clw", name + extension, windows, "windows"});
    cases.push_back({"mixed.clw", std::string("mixed-all") + extension, windows_all, "windows"});
  }
  lymvex::Options windows;
  windows.windows = true;
  lymvex::Options windows_same_id = windows;
  windows_same_id.same_id = true;
  cases.push_back({"mixed.clw", "mixed.rpt", windows, "windows"});
  cases.push_back({"form.clw", "form-same-id.rpt", windows_same_id, "windows"});
  lymvex::Options utf8;
  utf8.encoding = lymvex::Encoding::Utf8;
  utf8.newline = lymvex::Newline::Lf;
  cases.push_back({"basic.cla", "basic-utf8.rpt", utf8});
  return cases;
}

TEST(Document, GivesTheBatchCommandsBytesForEveryFormatAndOption) {
  for (const Case& c : Cases()) {
    const lymvex::Result result =
        lymvex::Document(Fixture(c.source, c.folder), c.source, c.options);
    EXPECT_TRUE(result.ok) << c.golden << ": " << result.error;
    EXPECT_EQ(result.report, Fixture(c.golden, c.folder)) << c.golden;
  }
}

// The code page 437 source saved as UTF-8 or as code page 850 (where only its cent and yen
// signs stand elsewhere) and read as saved gives the code page 437 source's report.
std::string Saved(const std::string& cp437, lymvex::SourceEncoding encoding) {
  // The code points of the fixture's characters beyond ASCII.
  static const std::pair<unsigned char, char32_t> points[] = {
      {0x82, 0xE9},   {0x8E, 0xC4},   {0x9B, 0xA2},   {0x9C, 0xA3},   {0x9D, 0xA5},
      {0xA3, 0xFA},   {0xA4, 0xF1},   {0xAB, 0xBD},   {0xB0, 0x2591}, {0xB1, 0x2592},
      {0xB2, 0x2593}, {0xBA, 0x2551}, {0xBB, 0x2557}, {0xBC, 0x255D}, {0xBF, 0x2510},
      {0xC0, 0x2514}, {0xC4, 0x2500}, {0xC8, 0x255A}, {0xC9, 0x2554}, {0xCD, 0x2550},
      {0xD9, 0x2518}, {0xDA, 0x250C}, {0xDB, 0x2588}};
  if (encoding == lymvex::SourceEncoding::Cp437) return cp437;
  std::string saved;
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (encoding == lymvex::SourceEncoding::Cp850) {
      saved += byte == 0x9B ? '\xBD' : byte == 0x9D ? '\xBE' : c;
      continue;
    }
    if (byte < 0x80) {
      saved += c;
      continue;
    }
    const auto found = std::find_if(std::begin(points), std::end(points),
                                    [byte](const auto& point) { return point.first == byte; });
    EXPECT_NE(found, std::end(points)) << "a character the table lacks: " << int(byte);
    const char32_t point = found == std::end(points) ? U'?' : found->second;
    if (point < 0x800) {
      saved += static_cast<char>(0xC0 | point >> 6);
    } else {
      saved += static_cast<char>(0xE0 | point >> 12);
      saved += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    }
    saved += static_cast<char>(0x80 | (point & 0x3F));
  }
  return saved;
}

TEST(Document, ReadsTheSourceInTheEncodingItIsSavedIn) {
  const std::string source = Fixture("encodings.cla"), golden = Fixture("encodings.rpt");
  for (const lymvex::SourceEncoding encoding :
       {lymvex::SourceEncoding::Cp437, lymvex::SourceEncoding::Utf8,
        lymvex::SourceEncoding::Cp850}) {
    lymvex::Options options;
    options.source_encoding = encoding;
    const std::string saved = Saved(source, encoding);
    const lymvex::Result result = lymvex::Document(saved, "encodings.cla", options);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.report, golden) << static_cast<int>(encoding);
    // Read as code page 437, the saved bytes are another source: the rows above show something.
    if (encoding != lymvex::SourceEncoding::Cp437) {
      EXPECT_NE(lymvex::Document(saved, "encodings.cla", {}).report, golden);
    }
  }
}

// Two sources at once, each many times over: every result is that source's own report.
TEST(Document, TwoThreadsDocumentingTwoSourcesGetTheirOwnReports) {
  const std::string many = Fixture("many.cla"), three = Fixture("three.cla");
  const std::string many_report = Fixture("many.rpt"), three_json = Fixture("three.json");
  lymvex::Options json;
  json.format = lymvex::Format::Json;
  json.all_screens = true;
  int many_wrong = 0, three_wrong = 0;
  std::thread first([&] {
    for (int i = 0; i < 20; ++i)
      if (lymvex::Document(many, "many.cla", {}).report != many_report) ++many_wrong;
  });
  std::thread second([&] {
    for (int i = 0; i < 20; ++i)
      if (lymvex::Document(three, "three.cla", json).report != three_json) ++three_wrong;
  });
  first.join();
  second.join();
  EXPECT_EQ(many_wrong, 0);
  EXPECT_EQ(three_wrong, 0);
}

// Nothing is written where the call runs, nor in the temporary folder: no work file, no copy
// of the source, no report.
TEST(Document, CreatesNoFile) {
  const fs::path dir = fs::temp_directory_path() / ("document_test." + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  const lymvex::Result result = lymvex::Document(Fixture("basic.cla"), "basic.cla", {});
  fs::current_path(before);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

std::string_view KindWord(lymvex::FieldKind kind) {
  constexpr std::string_view words[] = {"entry", "button", "check", "option",
                                        "pause", "text",   "image", "other"};
  return words[static_cast<int>(kind)];
}

// The typed screens tell what the JSON report tells, screen by screen and field by field; they
// read SCREEN structures only.
TEST(ReadScreens, GiveWhatTheJsonReportSays) {
  for (const Case& c : Cases()) {
    if (c.options.format != lymvex::Format::Json || c.options.windows) continue;
    const lymvex::Screens read = lymvex::ReadScreens(Fixture(c.source), c.source, c.options);
    ASSERT_TRUE(read.ok) << c.golden << ": " << read.error;
    const nlohmann::json golden = nlohmann::json::parse(Fixture(c.golden));
    ASSERT_EQ(read.screens.size(), golden["screens"].size()) << c.golden;
    for (size_t s = 0; s < read.screens.size(); ++s) {
      const lymvex::Screen& screen = read.screens[s];
      const nlohmann::json& want = golden["screens"][s];
      EXPECT_EQ(screen.procedure, want["procedure"]) << c.golden;
      ASSERT_EQ(screen.rows.size(), want["rows"].size()) << c.golden;
      for (size_t r = 0; r < screen.rows.size(); ++r) {
        EXPECT_EQ(screen.rows[r].row, want["rows"][r]["row"]) << c.golden;
        EXPECT_EQ(screen.rows[r].text, want["rows"][r]["text"]) << c.golden;
      }
      ASSERT_EQ(screen.fields.size(), want["fields"].size()) << c.golden;
      for (size_t f = 0; f < screen.fields.size(); ++f) {
        const lymvex::Field& field = screen.fields[f];
        const nlohmann::json& w = want["fields"][f];
        const std::string where = c.golden + " field " + std::to_string(f);
        EXPECT_EQ(field.display ? "display" : "entry", w["section"]) << where;
        EXPECT_EQ(KindWord(field.kind), w["kind"].get<std::string>()) << where;
        EXPECT_EQ(field.id, w["id"]) << where;
        EXPECT_EQ(field.use, w["use"]) << where;
        EXPECT_EQ(field.picture, w["format"]) << where;
        EXPECT_EQ(field.row, w["row"]) << where;
        EXPECT_EQ(field.column, w["column"]) << where;
        EXPECT_EQ(field.row + screen.row_offset, w["screen_row"]) << where;
        EXPECT_EQ(field.column + screen.column_offset, w["screen_column"]) << where;
        if (w["width"].is_null()) {
          EXPECT_FALSE(field.width.has_value()) << where;
        } else {
          EXPECT_EQ(field.width, std::optional<int32_t>(w["width"].get<int32_t>())) << where;
        }
      }
    }
  }
}

// A source of both dialects gives its SCREEN alone, as without the Windows dialect.
TEST(ReadScreens, ReadScreenStructuresOnly) {
  const std::string mixed = Fixture("mixed.clw", "windows");
  lymvex::Options windows;
  windows.windows = true;
  windows.all_screens = true;
  const lymvex::Screens read = lymvex::ReadScreens(mixed, "mixed.clw", windows);
  ASSERT_TRUE(read.ok) << read.error;
  windows.windows = false;
  const lymvex::Screens dos = lymvex::ReadScreens(mixed, "mixed.clw", windows);
  ASSERT_EQ(read.screens.size(), dos.screens.size());
  for (size_t s = 0; s < read.screens.size(); ++s) {
    EXPECT_EQ(read.screens[s].procedure, dos.screens[s].procedure);
    EXPECT_EQ(read.screens[s].fields.size(), dos.screens[s].fields.size());
  }
}

// The SCREENs' reading and the Windows dialect's take a header each by its own rules, though the
// SCREENs' reading may hand over what it found: a NUL among the blanks, a keyword that "?" or "."
// goes on, a "|" continuation.
TEST(Document, EachDialectNamesItsStructuresProcedureByItsOwnRules) {
  std::string source =
      "  ! the first lines are read, not passed over\n  CODE\n"
      "A ~ PROCEDURE(LONG X)\nW1 WINDOW('one')\n END\nB PROCEDURE?(Y)\nW2 WINDOW('two')\n END\n"
      "C PROCEDURE.\nW3 WINDOW('three')\n END\nD PROCEDURE(Z) |\n  ,LONG\nW4 WINDOW('four')\n END\n"
      "E   ~ FUNCTION(Q)\nS SCREEN\n ROW(1,1) STRING('x')\n .\nF FUNCTION(R)\nW5 WINDOW('five')\n"
      " END\n";
  std::replace(source.begin(), source.end(), '~', '\0');
  lymvex::Options windows;
  windows.windows = true;
  windows.all_screens = true;
  const lymvex::Result result = lymvex::Document(source, "headers.clw", windows);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ProcedureNames(result.report),
            (std::vector<std::string>{"", "", "", " D(Z)", " E(Q)", " F(R)"}));
}

// The Windows road keeps a plain header aside until its reader is next fed a line: the last
// one before a structure names it, whatever came between.
TEST(Document, AStructureIsNamedByTheLastHeaderBeforeIt) {
  const std::string source =
      "  ! the first lines are read, not passed over\n  CODE\n"
      "A PROCEDURE(X)\n  CODE\n  RETURN\n\nB PROCEDURE(Y)\nLocal LONG\n"
      "W1 WINDOW('one')\n END\n"
      "C PROCEDURE(Z)\n  CODE\nD PROCEDURE(V) |\n  ,LONG\n"
      "W2 WINDOW('two')\n END\n"
      "E PROCEDURE(Q)" +
      std::string(300, ' ') +
      "\nW3 WINDOW('three')\n END\n"
      "F PROCEDURE(R)\nG PROCEDURE(S)\n\nS SCREEN\n ROW(1,1) STRING('x')\n .\n"
      "W4 WINDOW('four')\n END\n"
      "I PROCEDURE(U); J PROCEDURE(K)\nW5 WINDOW('five')\n END\n"
      "L PROCEDURE(M) ! one; two\nW6 WINDOW('six')\n END\n"
      "H PROCEDURE(T)\n  CODE\n";
  lymvex::Options windows;
  windows.windows = true;
  windows.all_screens = true;
  const lymvex::Result result = lymvex::Document(source, "last.clw", windows);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(
      ProcedureNames(result.report),
      (std::vector<std::string>{" B(Y)", " D(V)", " E(Q)", " G(S)", " G(S)", " I(U)", " L(M)"}));
}

TEST(Document, TellsWhyWhenNoReportIsMade) {
  const lymvex::Result result = lymvex::Document("", std::string(256, 'x'), {});
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.report.empty());
  EXPECT_EQ(result.error, std::string(256, 'x') + ": File name too long");
  // The next call is not troubled by the failed one.
  EXPECT_EQ(lymvex::Document(Fixture("basic.cla"), "basic.cla", {}).report, Fixture("basic.rpt"));
}

}  // namespace
