#include "report/report_layout.h"

#include <gtest/gtest.h>

#include "parser/run.h"
#include "parser/work_file.h"
#include "report/document_run.h"
#include "report/document_test_run.h"

namespace lymvex {
namespace {

const std::string HLine = "\xC4";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class ReportLayoutTest : public ::testing::Test, public DocumentTestRun {};

TEST_F(ReportLayoutTest, ThePageHeaderPlacesPageNumberAndNames) {
  struct Case {
    int32_t page;
    const char* line;
  } cases[] = {{1, "Page  1"},        {7, "Page  7"},
               {42, "Page 42"},       {123, "Page 123"},
               {32767, "Page 32767"}, {32768, "Page 32768"},
               {40000, "Page 40000"}, {2147483647, "Page 2147483647"}};
  for (const auto& c : cases) {
    run().PageNumber = c.page;
    EXPECT_EQ(BandLines(run(), PageHeader)[0], std::string(69, ' ') + c.line) << c.page;
  }
  run().ProcedureName = "Edit(Rec)";
  run().InputFileName = std::string(60, 'F') + "CUT!";
  const auto lines = BandLines(run(), PageHeader);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "    Procedure Name: Edit(Rec)");
  EXPECT_EQ(lines[2], "         File Name: " + std::string(60, 'F'));
  EXPECT_EQ(lines[2].size(), 80u);
}

TEST_F(ReportLayoutTest, ControlCharactersInTheNamesShowAsCarets) {
  // A line feed would break the page, an Esc start a sequence on the printer or the terminal.
  run().InputFileName = std::string("new\nline\x1b[2Jx\x7f.cla");
  run().ProcedureName = std::string("Edit(A\x1b[2J\rB)");
  const auto lines = BandLines(run(), PageHeader);
  EXPECT_EQ(lines[1], "    Procedure Name: Edit(A^[2J^B)");
  EXPECT_EQ(lines[2], "         File Name: new^line^[2Jx\x7f.cla");
}

TEST_F(ReportLayoutTest, AFieldLineHasIdUseAndTheFirstTwentyOfTheFormat) {
  ScreenField field;
  field.Id = "a";
  field.Use = std::string(36, 'U');
  field.Format = "@s12345678901234567890XYZ";
  EXPECT_EQ(RecordLine(field), "       a      " + std::string(36, 'U') + "  @s123456789012345678");
  field = ScreenField();
  field.Use = "CUS:NAME";
  EXPECT_EQ(RecordLine(field), "              CUS:NAME");
}

TEST_F(ReportLayoutTest, TheHeadingsCarryTheIdColumnOrLeaveItBlank) {
  const std::string underline =
      "  " + Repeat(HLine, 36) + "  " + Repeat(HLine, 16);  // columns 13 to 68
  const std::vector<std::string> blank_id = {
      "",
      "",
      "    Entry Fields:",
      "",
      std::string(18, ' ') + "USE Variable" + std::string(22, ' ') + "Format",
      std::string(12, ' ') + underline};
  EXPECT_EQ(BandLines(run(), EntryHeading), blank_id);

  run().IdHeading = "Id Char ";
  run().IdUnderline = Repeat(HLine, 8);
  const auto lines = BandLines(run(), DisplayHeading);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "    Display Fields:");
  EXPECT_EQ(lines[4], "    Id Char       USE Variable                      Format");
  EXPECT_EQ(lines[4].find("USE Variable"), 18u);  // column 19
  EXPECT_EQ(lines[4].find("Format"), 52u);        // column 53
  EXPECT_EQ(lines[4][7], 'C');                    // the Id character's column 8
  EXPECT_EQ(lines[5], "    " + Repeat(HLine, 8) + underline);
}

TEST_F(ReportLayoutTest, TheOtherBands) {
  EXPECT_EQ(RecordLine(ScreenRow{0, std::string(79, '.') + "|"}), std::string(79, '.') + "|");
  EXPECT_EQ(BandLines(run(), PageFooter), std::vector<std::string>{"\x0C"});
  EXPECT_EQ(BandLines(run(), BlankLine), std::vector<std::string>{""});
  EXPECT_EQ(BandLines(run(), LayoutHeading),
            (std::vector<std::string>{"", "", "    Screen layout:", ""}));
  EXPECT_EQ(
      BandLines(run(), NoScreenNotice),
      (std::vector<std::string>{"", "", "This procedure does not contain any SCREEN structure!"}));
  run().PrinterType = "NO SUCH PRINTER";
  EXPECT_EQ(BandLines(run(), PageFooter), std::vector<std::string>{"FORMFEED"});
  struct Case {
    int band, height;
  } heights[] = {{PageHeader, 3}, {FieldLine, 1},     {PageFooter, 1},
                 {BlankLine, 1},  {EntryHeading, 6},  {DisplayHeading, 6},
                 {LayoutLine, 1}, {LayoutHeading, 4}, {NoScreenNotice, 3}};
  for (const auto& c : heights) EXPECT_EQ(BandHeight(c.band), c.height) << c.band;
}

}  // namespace
}  // namespace lymvex
