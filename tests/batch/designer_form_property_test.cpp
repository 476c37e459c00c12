// The lenient reading over sources in the designer's form: generated ones, outside the cases the
// manual lists where it reads as the compiler does, give the same report bytes either way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "batch/batch_report.h"

namespace lymvex {
namespace {

namespace fs = std::filesystem;

// A source as the screen designer writes it: capitals, one statement a line after blanks, CR LF,
// structures opened on lines of their own and closed by a "." line each, REPEAT counts of 1 to
// 255 with no data field inside.
class DesignerSource {
 public:
  explicit DesignerSource(unsigned seed) : random_(seed) {}

  std::string Make() {
    text_ = "Gen" + std::to_string(Pick(1, 99)) + " PROCEDURE\r\n\r\n";
    text_ += "Scr  SCREEN   WINDOW(" + std::to_string(Pick(5, 25)) + "," +
             std::to_string(Pick(20, 80)) + "),AT(2,5),PRE(SCR)\r\n";
    fields_ = 0;
    Body(0, false, false, Pick(3, 30));
    text_ += "     .\r\n";
    return text_;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::string Place() {
    return Pick(0, 4) == 0
               ? "COL(" + std::to_string(Pick(1, 70)) + ")"
               : "ROW(" + std::to_string(Pick(1, 24)) + "," + std::to_string(Pick(1, 70)) + ")";
  }
  std::string Words() {
    static const char* const words[] = {"Name",    "&Ok",   "Total:",   "<196>{8}", "a b",
                                        "Tab<9>x", "''q''", "<205>{3}", "Cust No",  "|Sub"};
    std::string text = words[Pick(0, 9)];
    if (Pick(0, 2) == 0) text += words[Pick(0, 9)];
    return text;
  }
  std::string Use() { return "USE(GEN:F" + std::to_string(++fields_) + ")"; }
  void Line(const std::string& indent, const std::string& statement) {
    text_ += indent + statement + "\r\n";
  }

  void Body(int depth, bool in_repeat, bool in_option, int lines) {
    static const char* const pictures[] = {"@s10", "@S3", "@n-5",    "@N3.2",
                                           "@D1",  "@T1", "@p(###)p"};
    const std::string indent(7 + 2 * depth, ' ');
    for (int k = 0; k < lines; ++k) {
      const int kind = Pick(0, 9);
      if (in_option && kind < 4) {
        Line(indent, Place() + " RADIO('" + Words() + "')");
      } else if (kind < 3 || in_repeat) {
        Line(indent, Place() + " STRING('" + Words() + "')");
      } else if (kind == 3) {
        Line(indent, Place() + " ENTRY(" + pictures[Pick(0, 6)] + ")," + Use() +
                         (Pick(0, 3) == 0 ? ",SKIP" : ""));
      } else if (kind == 4) {
        Line(indent, Place() + " PROMPT('" + Words() + "')");
      } else if (kind == 5) {
        Line(indent, Place() + " BUTTON('" + Words() + "')");
      } else if (kind == 6) {
        Line(indent, Place() + " CHECK('" + Words() + "')," + Use());
      } else if (kind == 7 && depth < 2 && !in_option) {
        Line(indent, "REPEAT(" + std::to_string(Pick(0, 5) == 0 ? Pick(1, 255) : Pick(1, 6)) + ")");
        Body(depth + 1, true, false, Pick(1, 4));
        Line(indent, ".");
      } else if (kind == 8 && depth < 2 && !in_option) {
        Line(indent, "OPTION," + Use());
        Body(depth + 1, false, true, Pick(1, 5));
        Line(indent, ".");
      } else {
        Line(indent, Place() + " ENTRY(" + pictures[Pick(0, 6)] + ")");
      }
    }
  }

  std::mt19937 random_;
  std::string text_;
  int fields_ = 0;
};

TEST(DesignerFormPropertyTest, GeneratedDesignerSourcesGiveTheSameReportWithAndWithoutLenient) {
  char pattern[] = "/tmp/designer_form_property_test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  BatchSession session;
  ASSERT_TRUE(session.Ready());
  DesignerSource generator(21);
  for (int n = 0; n < 300; ++n) {
    const std::string source = generator.Make();
    std::ofstream(dir / "gen.cla", std::ios::binary | std::ios::trunc) << source;
    std::string reports[2];
    for (const bool lenient : {false, true}) {
      BatchReportRequest request;
      request.Source = (dir / "gen.cla").string();
      request.Report = (dir / "gen.rpt").string();
      request.HasReport = true;
      request.Options.Lenient = lenient;
      ASSERT_EQ(session.Document(request), BatchDone) << source;
      reports[lenient ? 1 : 0] = read(dir / "gen.rpt");
    }
    ASSERT_FALSE(reports[0].empty());
    ASSERT_EQ(reports[0], reports[1]) << "source " << n << ":\n" << source;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lymvex
