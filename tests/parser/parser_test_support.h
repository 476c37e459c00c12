// Parser tests run in a fresh temporary directory, since the work file lives in the current
// directory: the fixture makes one, opens the real work file there, and parses sources into it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parser/run.h"
#include "parser/work_file.h"

namespace lymvex::testing {

struct StoredRecord {
  int type;
  int row;
  int col;
  std::string body;  // 80 characters
  std::string IdChar() const { return body.substr(0, 1); }
  std::string Use() const;     // without trailing blanks
  std::string Format() const;  // without trailing blanks
};

// The start state of every parser test: a fresh run over a work file of its own, the Id counters
// as the main dialog starts them.
class TestRun {
 public:
  TestRun() { NewRun(); }
  lymvex::Run& run() { return *run_; }
  // Every case of a table is a documentation of its own.
  void NewRun();

 protected:
  KeyedWorkFile work_file_;

 private:
  std::unique_ptr<lymvex::Run> run_;
};

class WorkFileTest : public ::testing::Test, public TestRun {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the bytes as a source file, opens it as the main dialog does and parses it.
  void Parse(const std::string& source);
  void ParseFile(const std::filesystem::path& path);
  // Every record in key order.
  std::vector<StoredRecord> Records();
  // The image of one screen row, without trailing blanks; nullopt when the row has no record.
  std::optional<std::string> RowText(int row);
  std::optional<StoredRecord> Field(ScreenFieldType type, int row, int col);
  std::vector<StoredRecord> Fields();  // entry and display fields only
  // Every record in key order as one line of text, for tables of cases:
  // "row 3: Name:" for a row image, "entry 3,5 [a] Cus:Name | @S10" for a field.
  std::vector<std::string> Described();

  std::filesystem::path dir_;
  std::filesystem::path previous_dir_;
};

// A fixture source file of tests/fixtures/parser.
std::filesystem::path FixturePath(const char* name);

}  // namespace lymvex::testing
