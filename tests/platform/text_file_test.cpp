#include "platform/files/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files/file_error.h"

namespace lymvex::platform {
namespace {

namespace fs = std::filesystem;

struct Line {
  std::string text;  // the kept characters, without padding
  int32_t length;
  int64_t position;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << "{\"" << line.text << "\" len " << line.length << " at " << line.position << "}";
}

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetErrorState();
    dir_ = fs::temp_directory_path() /
           ("lymvex-textfile-" + std::to_string(std::random_device{}()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& bytes) {
    const std::string path = (dir_ / "source.cla").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }

  // Every line the reader gives, up to the end of the file: as read in place, and (every
  // record_every-th line, 0 never) also as the padded record.
  static std::vector<Line> ReadAll(TextFile& file, int record_every = 1) {
    std::vector<Line> lines;
    for (int n = 0;; ++n) {
      file.Next();
      if (ErrorCode() != 0) break;
      const size_t kept = std::min<size_t>(file.Length(), 255);
      EXPECT_EQ(file.Line().size(), kept);
      if (record_every != 0 && n % record_every == 0) {
        const std::string_view record = file.Record();
        EXPECT_EQ(record.size(), 255u);
        EXPECT_EQ(record.substr(0, kept), file.Line());
        EXPECT_EQ(record.substr(kept), std::string(255 - kept, ' '));
      }
      lines.push_back({std::string(file.Line()), file.Length(), file.Position()});
    }
    return lines;
  }

  fs::path dir_;
};

TEST_F(TextFileTest, SplitsLinesWithTheirLengthAndPosition) {
  const std::string long_line(300, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Line> lines;
  } cases[] = {
      {"CR LF and LF", "a\r\nbc\nd\r\n", {{"a", 1, 1}, {"bc", 2, 4}, {"d", 1, 7}}},
      {"no final line end", "a\nlast", {{"a", 1, 1}, {"last", 4, 3}}},
      {"empty file", "", {}},
      {"empty lines", "\n\r\n\n", {{"", 0, 1}, {"", 0, 2}, {"", 0, 4}}},
      {"Ctrl-Z ends the file",
       "ab\ncd\x1A"
       "ef\ngh\n",
       {{"ab", 2, 1}, {"cd", 2, 4}}},
      {"Ctrl-Z after the last line end", "ab\r\n\x1A", {{"ab", 2, 1}}},
      {"NULs stay in the line", std::string("a\0b\n", 4), {{std::string("a\0b", 3), 3, 1}}},
      {"a lone CR is a character", "a\rb\n", {{"a\rb", 3, 1}}},
      {"CR before the end of the file", "ab\r", {{"ab", 2, 1}}},
      {"long line keeps 255 and its length",
       long_line + "\r\nnext\n",
       {{long_line.substr(0, 255), 300, 1}, {"next", 4, 303}}},
      {"a line longer than several reads",
       std::string(200000, 'z') + "\r\nend\n",
       {{std::string(255, 'z'), 200000, 1}, {"end", 3, 200003}}},
      {"255 characters and CR LF",
       std::string(255, 'y') + "\r\n",
       {{std::string(255, 'y'), 255, 1}}},
  };
  for (const auto& c : cases) {
    TextFile file;
    file.Open(Write(c.bytes), ReadWriteDenyNone);
    ASSERT_EQ(ErrorCode(), 0) << c.name;
    EXPECT_EQ(file.Size(), static_cast<int64_t>(c.bytes.size())) << c.name;
    EXPECT_EQ(ReadAll(file), c.lines) << c.name;
    EXPECT_EQ(ErrorCode(), EndOfFileCode) << c.name;
    file.Next();
    EXPECT_EQ(ErrorCode(), EndOfFileCode) << c.name << ": the end stays the end";
    file.Close();
  }
}

// Lines of every length across many buffer refills, CR LF split at every possible place.
TEST_F(TextFileTest, LinesAcrossBufferBoundariesMatchASimpleSplit) {
  std::mt19937 random(7);
  std::string bytes;
  std::vector<Line> expected;
  while (bytes.size() < 400000) {
    const int length = static_cast<int>(random() % 320);
    const bool crlf = random() % 2 == 0;
    std::string text(length, 'a' + static_cast<char>(random() % 26));
    expected.push_back({text.substr(0, 255), length, static_cast<int64_t>(bytes.size()) + 1});
    bytes += text + (crlf ? "\r\n" : "\n");
  }
  const std::string path = Write(bytes);
  for (const int record_every : {1, 3, 0}) {
    TextFile file;
    file.Open(path, ReadOnlyDenyNone);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ReadAll(file, record_every), expected) << "a record every " << record_every;
    // Past the end, the last line stays as it was read.
    EXPECT_EQ(file.Line(), expected.back().text);
    EXPECT_EQ(file.Record().substr(0, expected.back().text.size()), expected.back().text);
  }
}

// Passing over the lines a test turns away leaves the lines it does not, with their positions
// and numbers, and the first cut line, as reading every line and asking the test of each would:
// lines of every length, blanks, CRs and a Ctrl-Z across many refills.
TEST_F(TextFileTest, PassingOverLinesLeavesTheOthersAsReadingEveryLine) {
  // Passed over: lines that neither start with T nor have a ! after their first blanks.
  const auto passes = [](std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    return line.empty() ||
           (line.front() != 'T' && (first == std::string_view::npos || line[first] != '!'));
  };
  std::mt19937 random(11);
  const char alphabet[] = {'T', 'x', ' ', ' ', '!', '\t', '\r'};
  std::string bytes;
  while (bytes.size() < 300000) {
    const int length = static_cast<int>(random() % (random() % 50 == 0 ? 400 : 90));
    for (int k = 0; k < length; ++k) bytes += alphabet[random() % sizeof alphabet];
    bytes += random() % 2 == 0 ? "\r\n" : "\n";
  }
  for (const bool ctrl_z : {false, true}) {
    if (ctrl_z) bytes.insert(bytes.size() - 1000, "\x1A");
    const std::string path = Write(bytes);
    struct Taken {
      Line line;
      int64_t number;
      bool operator==(const Taken&) const = default;
    };
    std::vector<Taken> expected, passing;
    TextFile every, passer;
    every.Open(path, ReadOnlyDenyNone);
    int64_t first_cut = 0;
    while (every.Next()) {
      if (passes(every.Line())) continue;
      expected.push_back(
          {{std::string(every.Line()), every.Length(), every.Position()}, every.LineNumber()});
    }
    first_cut = every.FirstCutLine();
    passer.Open(path, ReadOnlyDenyNone);
    for (;;) {
      passer.PassLines(passes);
      if (!passer.Next()) break;
      if (passes(passer.Line())) continue;
      passing.push_back(
          {{std::string(passer.Line()), passer.Length(), passer.Position()}, passer.LineNumber()});
    }
    EXPECT_EQ(ErrorCode(), EndOfFileCode);
    ASSERT_GT(expected.size(), 100u);
    EXPECT_TRUE(passing == expected) << "with a Ctrl-Z: " << ctrl_z;
    EXPECT_EQ(passer.LineNumber(), every.LineNumber());
    EXPECT_EQ(passer.FirstCutLine(), first_cut);
    EXPECT_NE(first_cut, 0);
  }
}

// Asked to keep long lines (the lenient reading), the reader gives each line whole up to the
// width asked, with its true length; a longer one is cut there, and the first such line's number
// stays known after Close. Lines of every length across many refills, as a simple split has them.
TEST_F(TextFileTest, LongLinesAreKeptWholeUpToTheWidthAskedAndTheFirstCutIsKnown) {
  constexpr size_t Width = 70000;
  std::mt19937 random(11);
  std::string bytes;
  std::vector<Line> expected;
  int64_t first_cut = 0;
  while (bytes.size() < 3000000) {
    const size_t length = random() % 4 == 0 ? random() % 150000 : random() % 400;
    std::string text(length, 'a' + static_cast<char>(random() % 26));
    expected.push_back({text.substr(0, Width), static_cast<int32_t>(length),
                        static_cast<int64_t>(bytes.size()) + 1});
    if (length > Width && first_cut == 0) first_cut = static_cast<int64_t>(expected.size());
    bytes += text + (random() % 2 == 0 ? "\r\n" : "\n");
  }
  ASSERT_NE(first_cut, 0);
  TextFile file;
  file.Open(Write(bytes), ReadOnlyDenyNone);
  file.KeepUpTo(Width);
  std::vector<Line> lines;
  while (file.Next()) {
    lines.push_back({std::string(file.Line()), file.Length(), file.Position()});
    EXPECT_EQ(file.LineNumber(), static_cast<int64_t>(lines.size()));
    const size_t recorded = std::min<size_t>(lines.back().text.size(), 255);
    EXPECT_EQ(file.Record().substr(0, recorded), lines.back().text.substr(0, recorded));
  }
  EXPECT_EQ(ErrorCode(), EndOfFileCode);
  EXPECT_TRUE(lines == expected);
  EXPECT_EQ(file.Line(), expected.back().text);  // past the end, the last line as it was read
  file.Close();
  EXPECT_EQ(file.FirstCutLine(), first_cut);
}

TEST_F(TextFileTest, NamesThatCannotBeOpenedSetTheErrorState) {
  TextFile file;
  file.Open((dir_ / "missing.cla").string(), ReadWriteDenyNone);
  EXPECT_EQ(ErrorCode(), 2);
  EXPECT_EQ(ErrorFile(), (dir_ / "missing.cla").string());
  EXPECT_FALSE(file.IsOpen());

  for (const int32_t mode : {ReadOnlyDenyNone, ReadWriteDenyNone}) {
    file.Open(dir_.string(), mode);
    EXPECT_EQ(ErrorCode(), 45) << "a directory, mode " << mode;
    EXPECT_FALSE(file.IsOpen());
  }
  file.Open((dir_ / "missing" / "x.cla").string(), ReadOnlyDenyNone);
  EXPECT_EQ(ErrorCode(), 2);
  file.Open("/dev/zero", ReadOnlyDenyNone);
  EXPECT_EQ(ErrorCode(), 45) << "a device would be read for ever";
  EXPECT_FALSE(file.IsOpen());
}

// The file keeps its own last failure, as the error state cannot once another file was used: the
// end of the file is none, Close keeps it, a new opening clears it.
TEST_F(TextFileTest, KeepsTheFailureOfItsOwnLastFailingOperation) {
  const std::string missing = (dir_ / "missing.cla").string();
  TextFile failed, other;
  failed.Open(missing, ReadOnlyDenyNone);
  other.Open(Write("one\n"), ReadOnlyDenyNone);
  while (other.Next()) {
  }
  EXPECT_EQ(ErrorCode(), EndOfFileCode);
  EXPECT_FALSE(other.Error().Failed()) << "the end of the file is no failure";
  other.Close();
  EXPECT_EQ(ErrorCode(), LYMVEX_OK);
  EXPECT_EQ(failed.Error().Code, LYMVEX_NOFILE);
  EXPECT_EQ(failed.Error().SystemErrno, ENOENT);
  EXPECT_EQ(failed.Error().File, missing);

  other.Next();
  EXPECT_EQ(other.Error().Code, LYMVEX_NOTOPEN) << "a read of a closed file";
  EXPECT_EQ(failed.Error().Code, LYMVEX_NOFILE);
  if (fs::exists("/proc/self/mem")) {
    // A read that fails (EIO from the first byte) is kept, past Close.
    failed.Open("/proc/self/mem", ReadOnlyDenyNone);
    EXPECT_FALSE(failed.Error().Failed()) << "opened: a reading of its own starts";
    EXPECT_FALSE(failed.Next());
    failed.Close();
    EXPECT_EQ(failed.Error().SystemErrno, EIO);
    EXPECT_EQ(failed.Error().File, "/proc/self/mem");
  }
}

TEST_F(TextFileTest, PaddedNamesOpenAndClosingTwiceIsHarmless) {
  const std::string path = Write("one\n");
  TextFile file;
  file.Close();
  EXPECT_EQ(ErrorCode(), 0);
  file.Next();
  EXPECT_EQ(ErrorCode(), 37) << "reading a file that is not open";

  file.Open(path + std::string(40, ' '), ReadWriteDenyNone);
  ASSERT_EQ(ErrorCode(), 0);
  EXPECT_TRUE(file.IsOpen());
  file.Open(path, ReadWriteDenyNone);
  EXPECT_EQ(ErrorCode(), 52) << "already open";
  EXPECT_TRUE(file.IsOpen());
  file.Next();
  EXPECT_EQ(file.Record().substr(0, 4), "one ");
  file.Close();
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Size(), 0);

  // Reopened, the file reads from its first line again.
  file.Open(path, ReadWriteDenyNone);
  file.Next();
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(file.Position(), 1);
  file.BlankRecord();
  EXPECT_EQ(file.Record(), std::string(255, ' '));
}

}  // namespace
}  // namespace lymvex::platform
