#include "notices/data_file.h"
#include "notices/message_box.h"

#include "platform/files/file_error.h"
#include "platform/terminal/window_system.h"
#include "shell_test_support.h"

namespace lymvex {
namespace {

using namespace platform;

// The box sits at row 9, column 15; its lines at rows 11 to 13 from column 19.
std::string BoxLine(int line) {
  return ScreenText(10 + line, 19, 45);
}

class MessageBox : public ShellTest {};

TEST_F(MessageBox, CentresEachLineAndReturnsWithTheLinesBlank) {
  struct Case {
    std::string line, shown;
  } cases[] = {
      {"Failed to open file", std::string(13, ' ') + "Failed to open file"},
      {std::string(45, 'x'), std::string(45, 'x')},
      {"", ""},
      {"   two  words ", std::string(18, ' ') + "two  words"},
  };
  for (const auto& c : cases) {
    Message message;
    message.MessageLine1 = c.line;
    ScriptInspect([&] { EXPECT_EQ(BoxLine(1), FixedText(45, c.shown).View()) << c.line; });
    ScriptKeys({KeyEnter});
    ShowMessage(message);
    EXPECT_TRUE(message.MessageLine1.IsBlank());
  }
}

TEST_F(MessageBox, FrameColoursOkButtonAndTone) {
  Message message;
  message.MessageLine1 = "first";
  message.MessageLine3 = "third";
  ColourTable table = SaveColourTable();
  table[0x70] = 0x1E;
  RestoreColourTable(table);
  ScriptInspect([&] {
    EXPECT_EQ(ScreenText(9, 15, 3), "\xDB\xDF\xDF");
    EXPECT_EQ(ScreenText(17, 66, 2), "\xDC\xDB");
    EXPECT_EQ(ScreenCell(9, 15).attr, 0x74);
    EXPECT_EQ(ScreenCell(11, 19).attr, 0x70);  // the table does not apply inside the box
    EXPECT_TRUE(BoxLine(2).find_first_not_of(' ') == std::string::npos);
    EXPECT_EQ(BoxLine(3).substr(20, 5), "third");
    EXPECT_EQ(ScreenText(15, 38, 6), "  Ok  ");
  });
  ScriptKeys({'o'});  // the Ok button's hot key
  ShowMessage(message);
  EXPECT_TRUE(message.MessageLine3.IsBlank());
  EXPECT_EQ(SaveColourTable()[0x70], 0x1E);
  ASSERT_EQ(TonesSounded().size(), 1u);
  EXPECT_EQ(TonesSounded()[0].hertz, 150);
  EXPECT_EQ(TonesSounded()[0].centiseconds, 16);

  message.MessageBeepLength = 0;
  ScriptKeys({KeyEsc});
  ShowMessage(message);
  EXPECT_EQ(TonesSounded().size(), 1u);
}

TEST_F(MessageBox, ReportFileErrorText) {
  SetSuccess();
  EXPECT_FALSE(ReportFileError("nothing"));
  EXPECT_TRUE(StopMessagesShown().empty());

  std::string access = "Access Denied" + std::string(67, ' ');
  SetError(5, "/tmp/workfile");
  ScriptKeys({KeyEnter});
  EXPECT_TRUE(ReportFileError("workfile File could not be opened"));
  ASSERT_EQ(StopMessagesShown().size(), 1u);
  EXPECT_EQ(StopMessagesShown()[0],
            "Cause: workfile File could not be opened\n\rFile : /tmp/workfile\n\r"
            "Error: 5 - " +
                access + "\n\r");

  ResetErrorState();
  SetError(5);
  ScriptKeys({KeyEnter});
  EXPECT_TRUE(ReportFileError("x"));
  EXPECT_EQ(StopMessagesShown()[1], "Cause: x\n\rError: 5 - " + access + "\n\r");
  EXPECT_EQ(FileErrorText("").Clipped(), "Error: 5 - " + access + "\n\r");
  EXPECT_EQ(FileErrorText(std::string(300, 'c')).Width(), 180);
}

class OpenDataFileTest : public ShellTest {};

TEST_F(OpenDataFileTest, AMissingFileIsCreatedWithoutAMessage) {
  EXPECT_EQ(OpenDataFile(run().ScreenFieldFile), std::nullopt);
  EXPECT_TRUE(run().ScreenFieldFile.IsOpen());
  EXPECT_TRUE(Exists("workfile"));
  EXPECT_TRUE(StopMessagesShown().empty());
  EXPECT_TRUE(TonesSounded().empty());
  EXPECT_EQ(OpenDataFile(run().ScreenFieldFile), std::nullopt);  // already open: left as it is
  EXPECT_TRUE(run().ScreenFieldFile.IsOpen());
}

TEST_F(OpenDataFileTest, AFileThatIsNotAWorkFileIsReportedAndKept) {
  CopyFixture("not_a_work_file", "workfile");
  ScriptKeys({KeyEnter});
  EXPECT_EQ(OpenDataFile(run().ScreenFieldFile), std::optional<int>(0)) << "the program went on";
  ASSERT_EQ(StopMessagesShown().size(), 1u);
  EXPECT_EQ(StopMessagesShown()[0].substr(0, 42), "Cause: workfile File could not be opened\n\r");
  EXPECT_NE(StopMessagesShown()[0].find("Error: 36 - Invalid Data File"), std::string::npos);
  std::ifstream in(dir_ / "workfile");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "This is not a work file.\r");
}

TEST_F(OpenDataFileTest, AWrongTableLayoutEndsWith47) {
  CopyFixture("wrong_layout.db", "workfile");
  ScriptInspect([] {
    EXPECT_EQ(BoxLine(1), CentredLine("Error accessing: workfile"));
    EXPECT_EQ(BoxLine(2), CentredLine("Code: 47 Invalid Record Declaration"));
    EXPECT_EQ(BoxLine(3), CentredLine("Press OK to return to DOS"));
  });
  ScriptKeys({KeyEnter});
  EXPECT_EQ(OpenDataFile(run().ScreenFieldFile), std::optional<int>(47)) << "the program went on";
}

TEST_F(OpenDataFileTest, DamagedKeysAreRebuiltAfterTheMessage) {
  CopyFixture("missing_key.db", "workfile");
  ScriptInspect([] {
    EXPECT_EQ(BoxLine(1), CentredLine("workfile Key file is invalid"));
    EXPECT_EQ(BoxLine(3), CentredLine("Press OK to rebuild keyfile"));
  });
  ScriptKeys({KeyEnter});
  EXPECT_EQ(OpenDataFile(run().ScreenFieldFile), std::nullopt);
  EXPECT_TRUE(run().ScreenFieldFile.IsOpen());
  EXPECT_EQ(run().ScreenFieldFile.Count(), 1);
  EXPECT_TRUE(StopMessagesShown().empty());
}

TEST_F(OpenDataFileTest, ASecondCopyIsLockedOut) {
  OpenDataFile(run().ScreenFieldFile);
  KeyedWorkFile second;
  ScriptKeys({KeyEnter});
  EXPECT_EQ(OpenDataFile(second), std::optional<int>(0)) << "the second copy went on";
  ASSERT_EQ(StopMessagesShown().size(), 1u);
  EXPECT_NE(StopMessagesShown()[0].find("Error: 64 - Sharing Violation"), std::string::npos);
  EXPECT_TRUE(run().ScreenFieldFile.IsOpen());
}

}  // namespace
}  // namespace lymvex
