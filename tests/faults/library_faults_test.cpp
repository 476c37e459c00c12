// The library's calls with every SQLite call of their work file failing in turn
// (sqlite_faults.h): either the whole result, or no result and the reason naming the work file;
// never a report or screens passed off as whole, nor a reason that tells no error.
#include <lymvex/lymvex.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "faults/sqlite_faults.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(LYMVEX_FIXTURES) + "/report/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The in-memory work file's name in errors, and what a reason of no error would say.
constexpr std::string_view WorkFile = ":memory:: ";
constexpr std::string_view NoError = "Error 0";

template <typename Call, typename Same>
void EachCallFailing(const Call& call, const Same& same) {
  fail_at = 0;
  calls = 0;
  const auto whole = call();
  ASSERT_TRUE(whole.ok) << whole.error;
  const long total = calls;
  ASSERT_GT(total, 10);
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("SQLite call " + std::to_string(n) + " of " + std::to_string(total) + " failed");
    calls = 0;
    fail_at = n;
    fired = false;
    const auto faulty = call();
    fail_at = 0;
    ASSERT_TRUE(fired);
    if (faulty.ok) {
      EXPECT_TRUE(same(faulty, whole)) << "a result passed off as whole";
      continue;
    }
    EXPECT_EQ(faulty.error.rfind(WorkFile, 0), 0u) << faulty.error;
    EXPECT_EQ(faulty.error.find(NoError), std::string::npos) << faulty.error;
  }
}

TEST(LibraryFaults, AFailingWorkFileIsToldByDocument) {
  const std::string source = Fixture("many.cla");
  EachCallFailing(
      [&] { return lymvex::Document(source, "many.cla", {}); },
      [](const lymvex::Result& a, const lymvex::Result& b) { return a.report == b.report; });
}

TEST(LibraryFaults, AFailingWorkFileIsToldByReadScreens) {
  const std::string source = Fixture("three.cla");
  lymvex::Options all;
  all.all_screens = true;
  EachCallFailing([&] { return lymvex::ReadScreens(source, "three.cla", all); },
                  [](const lymvex::Screens& a, const lymvex::Screens& b) {
                    return a.screens.size() == b.screens.size();
                  });
}

}  // namespace
