#include "parser_test_support.h"

#include <fstream>
#include <random>

#include "parser/id_chars.h"
#include "parser/parse_driver.h"
#include "parser/parser_run.h"
#include "parser/parser_state.h"
#include "parser/program_globals.h"
#include "platform/files/file_error.h"
#include "text/spinner.h"

namespace lymvex::testing {

namespace fs = std::filesystem;

namespace {
std::string Clip(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

std::string StoredRecord::Use() const {
  return Clip(body.substr(1, ScreenFieldRecord::UseWidth));
}
std::string StoredRecord::Format() const {
  return Clip(body.substr(1 + ScreenFieldRecord::UseWidth));
}

void ResetParserGlobals() {
  ResetParserRun();
  StartIdCounters();
}

void WorkFileTest::SetUp() {
  ResetParserGlobals();
  previous_dir_ = fs::current_path();
  dir_ = fs::temp_directory_path() / ("lymvex-parser-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir_);
  fs::current_path(dir_);
  ScreenFieldFile.Create();
  ScreenFieldFile.Open(ReadWriteDenyWrite);
  ASSERT_EQ(platform::ErrorCode(), 0) << "work file";
  ScreenFieldFile.Empty();
}

void WorkFileTest::TearDown() {
  ScreenFieldFile.Close();
  SourceFile.Close();
  fs::current_path(previous_dir_);
  fs::remove_all(dir_);
}

void WorkFileTest::Parse(const std::string& source) {
  const fs::path path = dir_ / "source.cla";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << source;
  ParseFile(path);
}

void WorkFileTest::ParseFile(const fs::path& path) {
  SourceFile.Open(path.string(), platform::ReadWriteDenyNone);
  ASSERT_EQ(platform::ErrorCode(), 0) << path;
  ParseSource();
  EXPECT_FALSE(SourceFile.IsOpen()) << "the parse closes the source file";
}

std::vector<StoredRecord> WorkFileTest::Records() {
  std::vector<StoredRecord> records;
  ScreenFieldFile.Rewind();
  for (;;) {
    ScreenFieldFile.Next();
    if (platform::ErrorCode() != 0) break;
    const ScreenFieldRecord& r = ScreenFieldFile.Buffer;
    records.push_back({r.TYPE, r.ROW, r.COL, std::string(r.BODY.View())});
  }
  return records;
}

std::optional<std::string> WorkFileTest::RowText(int row) {
  for (const auto& r : Records()) {
    if (r.type == RowImage && r.row == row) return Clip(r.body);
  }
  return std::nullopt;
}

std::optional<StoredRecord> WorkFileTest::Field(ScreenFieldType type, int row, int col) {
  for (const auto& r : Records()) {
    if (r.type == type && r.row == row && r.col == col) return r;
  }
  return std::nullopt;
}

std::vector<StoredRecord> WorkFileTest::Fields() {
  std::vector<StoredRecord> fields;
  for (const auto& r : Records()) {
    if (r.type != RowImage) fields.push_back(r);
  }
  return fields;
}

std::vector<std::string> WorkFileTest::Described() {
  std::vector<std::string> lines;
  for (const auto& r : Records()) {
    if (r.type == RowImage) {
      lines.push_back("row " + std::to_string(r.row) + ": " + Clip(r.body));
    } else {
      lines.push_back(std::string(r.type == EntryField ? "entry " : "display ") +
                      std::to_string(r.row) + "," + std::to_string(r.col) + " [" + r.IdChar() +
                      "] " + r.Use() + " | " + r.Format());
    }
  }
  return lines;
}

fs::path FixturePath(const char* name) {
  return fs::path(LYMVEX_FIXTURES) / "parser" / name;
}

}  // namespace lymvex::testing
