#include "parser/row_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parser_state.h"
#include "parser/work_file.h"
#include "parser_test_support.h"
#include "platform/files/file_error.h"

namespace lymvex::testing {
namespace {

using Lines = std::vector<std::string>;

class RowImagesTest : public WorkFileTest {
 protected:
  static void Paint(int64_t row, int64_t col, const std::string& text, int64_t width) {
    PaintRowImage(row, col, FixedText::Exact(text), width);
  }
};

TEST_F(RowImagesTest, TextsAccumulateInTheirRowsImage) {
  struct Case {
    const char* name;
    void (*paint)();
    Lines records;
  } cases[] = {
      {"two texts on one row",
       [] {
         Paint(3, 5, "Name:", 5);
         Paint(3, 20, "City:", 5);
       },
       {"row 3:     Name:          City:"}},
      {"a later text overwrites where they overlap",
       [] {
         Paint(2, 1, "abcdef", 6);
         Paint(2, 3, "XY", 2);
       },
       {"row 2: abXYef"}},
      {"width beyond the text blanks the rest",
       [] {
         Paint(2, 1, "abcdef", 6);
         Paint(2, 2, "X", 3);
       },
       {"row 2: aX  ef"}},
      {"beyond column 80 is dropped",
       [] { Paint(1, 75, "0123456789", 10); },
       {"row 1: " + std::string(74, ' ') + "012345"}},
      {"a column below 1 counts as 1", [] { Paint(1, -3, "ab", 2); }, {"row 1: ab"}},
      {"width 0 makes the record and leaves its body",
       [] {
         Paint(4, 1, "", 0);
         Paint(5, 1, "ab", 2);
         Paint(5, 1, "zz", 0);
         Paint(5, 1, "zz", -4);
       },
       {"row 4: ", "row 5: ab"}},
      {"rows are kept in order, none between",
       [] {
         Paint(10, 1, "b", 1);
         Paint(3, 1, "a", 1);
         Paint(-2, 1, "n", 1);
       },
       {"row -2: n", "row 3: a", "row 10: b"}},
      {"a row painted again after another keeps what it had",
       [] {
         Paint(3, 1, "ab", 2);
         Paint(4, 1, "c", 1);
         Paint(3, 4, "d", 1);
       },
       {"row 3: ab d", "row 4: c"}},
      {"rows beyond 16 bits stay at its ends",
       [] {
         Paint(70000, 1, "hi", 2);
         Paint(-70000, 1, "lo", 2);
       },
       {"row -32768: lo", "row 32767: hi"}},
  };
  for (const auto& c : cases) {
    ScreenFieldFile.Empty();
    c.paint();
    EXPECT_EQ(Described(), c.records) << c.name;
  }
}

TEST_F(RowImagesTest, PaintTextRepeatsOnTheRowsOfAnOpenRepeat) {
  Parser.Token = "ab";
  Parser.TextLen = 2;
  Parser.CurRow = 3;
  Parser.CurCol = 2;
  Parser.RowBase = 4;
  Parser.ColBase = 1;
  Parser.RepeatCount = 4;
  PaintText();
  EXPECT_EQ(Described(), Lines({"row 7:   ab", "row 8:   ab", "row 9:   ab", "row 10:   ab"}));
  EXPECT_EQ(Parser.CurRow, 3);

  ScreenFieldFile.Empty();
  Parser.RepeatCount = 0;
  PaintText();
  EXPECT_EQ(Described(), Lines({"row 7:   ab"}));
}

TEST_F(RowImagesTest, HugeRowCountsEndAtTheLastRowThatCanBeStored) {
  PaintRows(32760, 2'000'000'000, 1, FixedText::Exact("x"), 1);
  EXPECT_EQ(Records().size(), 8u);
  EXPECT_EQ(RowText(32767), "x");
}

// The row being painted is kept in memory: whatever reads the file sees it all the same, an
// emptied file does not get it back, and a failed write of it is reported.
TEST_F(RowImagesTest, TheRowInMemoryReachesTheFileOrReportsWhyNot) {
  Paint(3, 1, "ab", 2);
  EXPECT_EQ(ScreenFieldFile.Count(), 1);
  Paint(3, 3, "cd", 2);
  EXPECT_EQ(Described(), Lines({"row 3: abcd"}));
  Paint(3, 5, "e", 1);
  ScreenFieldFile.Empty();
  Paint(8, 1, "x", 1);
  EXPECT_EQ(Described(), Lines({"row 8: x"}));

  Paint(9, 1, "y", 1);
  ScreenFieldFile.Close();
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_OK) << "written before the file closed";
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  EXPECT_EQ(RowText(9), "y");

  ScreenFieldFile.Close();
  Paint(2, 1, "lost", 4);
  Paint(4, 1, "next", 4);
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_NOTOPEN) << "the row before could not go";
  ScreenFieldFile.Flush();
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_NOTOPEN);
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  ScreenFieldFile.Flush();
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_OK) << "nothing held any more";
  EXPECT_EQ(RowText(4), std::nullopt);
}

TEST_F(RowImagesTest, AParseWhoseLastRowCannotBeWrittenEndsWithTheError) {
  ScreenFieldFile.Close();
  Parse("Main PROCEDURE\r\nScr SCREEN\r\n  ROW(2,3) STRING('Hi')\r\n  .\r\n");
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_NOTOPEN);
}

TEST_F(RowImagesTest, StoreFieldRecordReplacesTheFieldAtTheSameKey) {
  const auto store = [](ScreenFieldType type, int row, int col, const char* id, const char* use,
                        const char* format) {
    ScreenFieldRecord& record = ScreenFieldFile.Buffer;
    record.Clear();
    record.TYPE = type;
    record.ROW = static_cast<int16_t>(row);
    record.COL = static_cast<uint8_t>(col);
    Parser.IdChar = id;
    Parser.UseText = use;
    Parser.FormatText = format;
    StoreFieldRecord();
  };
  store(EntryField, 2, 5, "a", "First", "@S10");
  store(EntryField, 2, 5, " ", "Second:Name:Longer:Than:Thirty:Six:Chars", "CheckBox");
  store(DisplayField, 2, 5, "b", "Shown", "@N3");
  store(EntryField, 20, 1, "c", "Later", "@S1");
  EXPECT_EQ(Described(), Lines({"entry 2,5 [ ] Second:Name:Longer:Than:Thirty:Six:C | CheckBox",
                                "entry 20,1 [c] Later | @S1", "display 2,5 [b] Shown | @N3"}));
}

}  // namespace
}  // namespace lymvex::testing
