#include "parser_test_support.h"

#include <fstream>
#include <random>

#include "parser/id_chars.h"
#include "parser/parse_driver.h"
#include "platform/files/file_error.h"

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

void TestRun::NewRun() {
  platform::ResetErrorState();
  run_.reset();
  run_ = std::make_unique<lymvex::Run>(work_file_);
  StartIdCounters(*run_);
}

void WorkFileTest::SetUp() {
  previous_dir_ = fs::current_path();
  dir_ = fs::temp_directory_path() / ("lymvex-parser-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir_);
  fs::current_path(dir_);
  work_file_.Create();
  work_file_.Open(ReadWriteDenyWrite);
  ASSERT_EQ(platform::ErrorCode(), 0) << "work file";
  work_file_.Empty();
}

void WorkFileTest::TearDown() {
  work_file_.Close();
  run().SourceFile.Close();
  fs::current_path(previous_dir_);
  fs::remove_all(dir_);
}

void WorkFileTest::Parse(const std::string& source) {
  const fs::path path = dir_ / "source.cla";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << source;
  ParseFile(path);
}

void WorkFileTest::ParseFile(const fs::path& path) {
  run().SourceFile.Open(path.string(), platform::ReadWriteDenyNone);
  ASSERT_EQ(platform::ErrorCode(), 0) << path;
  ParseSource(run());
  EXPECT_FALSE(run().SourceFile.IsOpen()) << "the parse closes the source file";
}

std::vector<StoredRecord> WorkFileTest::Records() {
  std::vector<StoredRecord> records;
  run().ScreenFieldFile.Rewind();
  for (;;) {
    run().ScreenFieldFile.Next();
    if (platform::ErrorCode() != 0) break;
    const ScreenFieldRecord& r = run().ScreenFieldFile.Buffer;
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
