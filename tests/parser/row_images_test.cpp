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
  static void Paint(lymvex::Run& run, int64_t row, int64_t col, const std::string& text,
                    int64_t width) {
    PaintRowImage(run, row, col, FixedText::Exact(text), width);
  }
};

TEST_F(RowImagesTest, TextsAccumulateInTheirRowsImage) {
  struct Case {
    const char* name;
    void (*paint)(lymvex::Run& run);
    Lines records;
  } cases[] = {
      {"two texts on one row",
       [](lymvex::Run& run) {
         Paint(run, 3, 5, "Name:", 5);
         Paint(run, 3, 20, "City:", 5);
       },
       {"row 3:     Name:          City:"}},
      {"a later text overwrites where they overlap",
       [](lymvex::Run& run) {
         Paint(run, 2, 1, "abcdef", 6);
         Paint(run, 2, 3, "XY", 2);
       },
       {"row 2: abXYef"}},
      {"width beyond the text blanks the rest",
       [](lymvex::Run& run) {
         Paint(run, 2, 1, "abcdef", 6);
         Paint(run, 2, 2, "X", 3);
       },
       {"row 2: aX  ef"}},
      {"beyond column 80 is dropped",
       [](lymvex::Run& run) { Paint(run, 1, 75, "0123456789", 10); },
       {"row 1: " + std::string(74, ' ') + "012345"}},
      {"a column below 1 counts as 1",
       [](lymvex::Run& run) { Paint(run, 1, -3, "ab", 2); },
       {"row 1: ab"}},
      {"width 0 makes the record and leaves its body",
       [](lymvex::Run& run) {
         Paint(run, 4, 1, "", 0);
         Paint(run, 5, 1, "ab", 2);
         Paint(run, 5, 1, "zz", 0);
         Paint(run, 5, 1, "zz", -4);
       },
       {"row 4: ", "row 5: ab"}},
      {"rows are kept in order, none between",
       [](lymvex::Run& run) {
         Paint(run, 10, 1, "b", 1);
         Paint(run, 3, 1, "a", 1);
         Paint(run, -2, 1, "n", 1);
       },
       {"row -2: n", "row 3: a", "row 10: b"}},
      {"a row painted again after another keeps what it had",
       [](lymvex::Run& run) {
         Paint(run, 3, 1, "ab", 2);
         Paint(run, 4, 1, "c", 1);
         Paint(run, 3, 4, "d", 1);
       },
       {"row 3: ab d", "row 4: c"}},
      {"rows beyond 16 bits stay at its ends",
       [](lymvex::Run& run) {
         Paint(run, 70000, 1, "hi", 2);
         Paint(run, -70000, 1, "lo", 2);
       },
       {"row -32768: lo", "row 32767: hi"}},
  };
  for (const auto& c : cases) {
    run().ScreenFieldFile.Empty();
    c.paint(run());
    EXPECT_EQ(Described(), c.records) << c.name;
  }
}

TEST_F(RowImagesTest, PaintTextRepeatsOnTheRowsOfAnOpenRepeat) {
  run().Parser.Token = "ab";
  run().Parser.TextLen = 2;
  run().Parser.CurRow = 3;
  run().Parser.CurCol = 2;
  run().Parser.RowBase = 4;
  run().Parser.ColBase = 1;
  run().Parser.RepeatCount = 4;
  PaintText(run());
  EXPECT_EQ(Described(), Lines({"row 7:   ab", "row 8:   ab", "row 9:   ab", "row 10:   ab"}));
  EXPECT_EQ(run().Parser.CurRow, 3);

  run().ScreenFieldFile.Empty();
  run().Parser.RepeatCount = 0;
  PaintText(run());
  EXPECT_EQ(Described(), Lines({"row 7:   ab"}));
}

TEST_F(RowImagesTest, HugeRowCountsEndAtTheLastRowThatCanBeStored) {
  PaintRows(run(), 32760, 2'000'000'000, 1, FixedText::Exact("x"), 1);
  EXPECT_EQ(Records().size(), 8u);
  EXPECT_EQ(RowText(32767), "x");
}

// The row being painted is kept in memory: whatever reads the file sees it all the same, an
// emptied file does not get it back, and a failed write of it is reported.
TEST_F(RowImagesTest, TheRowInMemoryReachesTheFileOrReportsWhyNot) {
  Paint(run(), 3, 1, "ab", 2);
  EXPECT_EQ(run().ScreenFieldFile.Count(), 1);
  Paint(run(), 3, 3, "cd", 2);
  EXPECT_EQ(Described(), Lines({"row 3: abcd"}));
  Paint(run(), 3, 5, "e", 1);
  run().ScreenFieldFile.Empty();
  Paint(run(), 8, 1, "x", 1);
  EXPECT_EQ(Described(), Lines({"row 8: x"}));

  Paint(run(), 9, 1, "y", 1);
  run().ScreenFieldFile.Close();
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_OK) << "written before the file closed";
  run().ScreenFieldFile.Open(ReadWriteDenyWrite);
  EXPECT_EQ(RowText(9), "y");

  run().ScreenFieldFile.Close();
  Paint(run(), 2, 1, "lost", 4);
  Paint(run(), 4, 1, "next", 4);
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_NOTOPEN) << "the row before could not go";
  run().ScreenFieldFile.Flush();
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_NOTOPEN);
  run().ScreenFieldFile.Open(ReadWriteDenyWrite);
  run().ScreenFieldFile.Flush();
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_OK) << "nothing held any more";
  EXPECT_EQ(RowText(4), std::nullopt);
}

TEST_F(RowImagesTest, AParseWhoseLastRowCannotBeWrittenEndsWithTheError) {
  run().ScreenFieldFile.Close();
  Parse("Main PROCEDURE\r\nScr SCREEN\r\n  ROW(2,3) STRING('Hi')\r\n  .\r\n");
  EXPECT_EQ(platform::ErrorCode(), platform::LYMVEX_NOTOPEN);
}

TEST_F(RowImagesTest, StoreFieldRecordReplacesTheFieldAtTheSameKey) {
  const auto store = [this](ScreenFieldType type, int row, int col, const char* id, const char* use,
                            const char* format) {
    ScreenFieldRecord& record = run().ScreenFieldFile.Buffer;
    record.Clear();
    record.TYPE = type;
    record.ROW = static_cast<int16_t>(row);
    record.COL = static_cast<uint8_t>(col);
    run().Parser.IdChar = id;
    run().Parser.UseText = use;
    run().Parser.FormatText = format;
    StoreFieldRecord(run());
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
