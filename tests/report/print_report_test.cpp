#include "report/print_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "parser/run.h"
#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "report/document_run.h"
#include "report/document_test_run.h"
#include "text/spinner.h"

namespace lymvex {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

class PrintReportTest : public ::testing::Test, public DocumentTestRun {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/print_report_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    work_file_.SetName(dir_ + "/workfile");
    work_file_.Create();
    work_file_.Open(ReadWriteDenyWrite);
    ASSERT_EQ(platform::ErrorCode(), 0);
    work_file_.Stream();
    report_ = dir_ + "/report.txt";
    StartRun();
  }
  void TearDown() override {
    NewRun();
    work_file_.Close();
    fs::remove_all(dir_);
  }

  // A fresh run over the records in the work file, reporting to the test's file.
  void StartRun() {
    NewRun();
    run().ReportDevice = report_;
    run().InputFileName = "SCREENS.CLA";
    run().ProcedureName = "Main";
  }

  void Add(uint8_t type, int16_t row, uint8_t col, std::string_view id, std::string_view use) {
    ScreenFieldRecord& rec = run().ScreenFieldFile.Buffer;
    rec.Clear();
    rec.TYPE = type;
    rec.ROW = row;
    rec.COL = col;
    if (type == RowImage) {
      rec.BODY = use;
    } else {
      rec.SetIDCHAR(id);
      rec.SetUSE(use);
      rec.SetFORMAT("@s10");
    }
    run().ScreenFieldFile.Add();
    ASSERT_EQ(platform::ErrorCode(), 0);
  }
  // The report as lines, every page checked to be 60 lines ending with the form feed.
  Lines Report() {
    std::ifstream in(report_, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    Lines lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    EXPECT_EQ(start, bytes.size()) << "the last line has no CR LF";
    EXPECT_EQ(lines.size() % 60, 0u);
    for (size_t page_end = 59; page_end < lines.size(); page_end += 60) {
      EXPECT_EQ(lines[page_end], "\x0C") << "line " << page_end + 1;
    }
    return lines;
  }
  static std::string Field(std::string_view id, std::string_view use) {
    std::string line = "       " + std::string(id) + "      " + std::string(use);
    line.resize(52, ' ');
    return line + "@s10";
  }

  std::string dir_, report_;
};

TEST_F(PrintReportTest, AnEmptyWorkFileGivesOnePageWithTheNotice) {
  EXPECT_EQ(PrintReport(run(), {}), ReportEnd::Completed);
  const Lines lines = Report();
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[0], std::string(69, ' ') + "Page  1");
  EXPECT_EQ(lines[1], "    Procedure Name: Main");
  EXPECT_EQ(lines[2], "         File Name: SCREENS.CLA");
  EXPECT_EQ(lines[5], "This procedure does not contain any SCREEN structure!");
  for (int i = 6; i < 59; ++i) EXPECT_EQ(lines[i], "") << i;
  EXPECT_FALSE(ReportIsOpen(run()));
}

TEST_F(PrintReportTest, SectionsFollowTheKeyWithBlankLinesForMissingRows) {
  Add(DisplayField, 2, 40, "8", "TOTAL");
  Add(EntryField, 20, 5, "a", "CUS:NAME");
  Add(RowImage, 6, 0, "", "  row six");
  Add(RowImage, 3, 0, "", "  row\tthree");
  Add(RowImage, 7, 0, "", "  row seven");
  EXPECT_EQ(PrintReport(run(), {}), ReportEnd::Completed);
  const Lines lines = Report();
  const Lines expected_start = {
      "", "", "    Screen layout:", "", "  row^three", "", "", "  row six", "  row seven",
      "", "", "    Entry Fields:",  ""};
  ASSERT_GE(lines.size(), 3 + expected_start.size() + 2);
  EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 3 + expected_start.size()), expected_start);
  EXPECT_EQ(lines[18], Field("a", "CUS:NAME"));
  EXPECT_EQ(lines[21], "    Display Fields:");
  EXPECT_EQ(lines[25], Field("8", "TOTAL"));
  EXPECT_EQ(lines[26], "");
  EXPECT_EQ(lines.size(), 60u);
}

TEST_F(PrintReportTest, EveryRowBetweenTwoRowImagesIsABlankLineWhateverTheFirstRow) {
  // Row 0 and rows above it are screen rows like any other: the gap after them still shows.
  struct Case {
    std::vector<int16_t> rows;
    Lines drawing;
  } cases[] = {
      {{3, 6}, {"R3", "", "", "R6"}},
      {{0, 3}, {"R0", "", "", "R3"}},
      {{-2, 0, 2}, {"R-2", "", "R0", "", "R2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing.front());
    run().ScreenFieldFile.Empty();
    for (int16_t row : c.rows) Add(RowImage, row, 0, "", "R" + std::to_string(row));
    StartRun();
    EXPECT_EQ(PrintReport(run(), {}), ReportEnd::Completed);
    const Lines lines = Report();
    ASSERT_GE(lines.size(), 7 + c.drawing.size() + 1);
    EXPECT_EQ(Lines(lines.begin() + 7, lines.begin() + 7 + c.drawing.size()), c.drawing);
    EXPECT_EQ(lines[7 + c.drawing.size()], "");
  }
}

TEST_F(PrintReportTest, AFullPageRepeatsTheSectionHeadingOnTheNext) {
  for (int row = 1; row <= 60; ++row)
    Add(EntryField, static_cast<int16_t>(row), 1, "a", "F" + std::to_string(row));
  EXPECT_EQ(PrintReport(run(), {}), ReportEnd::Completed);
  const Lines lines = Report();
  ASSERT_EQ(lines.size(), 120u);
  // Page 1: header 3, heading 6, fields on lines 10 to 59 (50 of them).
  EXPECT_EQ(lines[9], Field("a", "F1"));
  EXPECT_EQ(lines[58], Field("a", "F50"));
  EXPECT_EQ(lines[60], std::string(69, ' ') + "Page  2");
  EXPECT_EQ(lines[65], "    Entry Fields:");
  EXPECT_EQ(lines[69], Field("a", "F51"));
  EXPECT_EQ(lines[78], Field("a", "F60"));
  EXPECT_EQ(lines[79], "");
}

TEST_F(PrintReportTest, RowImagesCrossPagesUnderARepeatedLayoutHeading) {
  for (int row = 1; row <= 60; ++row)
    Add(RowImage, static_cast<int16_t>(row), 0, "", "R" + std::to_string(row));
  EXPECT_EQ(PrintReport(run(), {}), ReportEnd::Completed);
  const Lines lines = Report();
  ASSERT_EQ(lines.size(), 120u);
  EXPECT_EQ(lines[7], "R1");  // header 3, heading 4
  EXPECT_EQ(lines[58], "R52");
  EXPECT_EQ(lines[65], "    Screen layout:");
  EXPECT_EQ(lines[67], "R53");
}

TEST_F(PrintReportTest, TheSameIdOptionBlanksTheIdColumnAndItsHeading) {
  Add(EntryField, 1, 1, "x", "CUS:NAME");
  run().SameIdOption = 1;
  run().SameIdNumeric = 1;
  EXPECT_EQ(PrintReport(run(), {}), ReportEnd::Completed);
  const Lines lines = Report();
  EXPECT_EQ(lines[7], std::string(18, ' ') + "USE Variable                      Format");
  EXPECT_EQ(lines[8].substr(0, 14), std::string(14, ' '));
  EXPECT_EQ(lines[9], Field(" ", "CUS:NAME"));

  StartRun();
  run().SameIdOption = 1;
  run().SameIdNumeric = 0;  // only both together drop the column
  EXPECT_EQ(PrintReport(run(), {}), ReportEnd::Completed);
  EXPECT_EQ(Report()[9], Field("x", "CUS:NAME"));
}

TEST_F(PrintReportTest, AbandoningAfterAFieldLineClosesTheReportAtThatPoint) {
  Add(RowImage, 1, 0, "", "R1");
  for (int row = 1; row <= 5; ++row)
    Add(EntryField, static_cast<int16_t>(row), 1, "a", "F" + std::to_string(row));
  int asked = 0;
  ReportRun print;
  print.Abandon = [&] { return ++asked == 2; };
  EXPECT_EQ(PrintReport(run(), print), ReportEnd::Abandoned);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(ReportIsOpen(run()));
  const Lines lines = Report();
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[15], Field("a", "F2"));
  EXPECT_EQ(lines[16], "");
}

TEST_F(PrintReportTest, OutputThatFailsIsTold) {
  run().ReportDevice = dir_ + "/no/such/folder/report.txt";
  ReportRun print;
  print.OnOpenFailure = ReportOpenFailure::Fail;
  EXPECT_EQ(PrintReport(run(), print), ReportEnd::OpenFailed);
  EXPECT_EQ(platform::ErrorCode(), 3);  // Path Not Found

  run().ReportDevice = "/dev/full";
  EXPECT_EQ(PrintReport(run(), print), ReportEnd::WriteFailed);
  EXPECT_NE(platform::ErrorCode(), 0);
  EXPECT_EQ(platform::ErrorFile(), "/dev/full");
}

}  // namespace
}  // namespace lymvex
