#include "batch/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lymvex {
namespace {

// What a command line of a flag -s/--same, a valued -o/--output and a checked -j/--jobs gave.
struct Read {
  bool ok = false;
  std::string problem;
  std::vector<std::string> operands;
  std::string taken;  // each option as NAME or NAME=VALUE, in order, blank separated
};

Read ReadLine(std::vector<std::string> args) {
  Read read;
  auto note = [&read](std::string name) {
    return [&read, name](std::string_view value) {
      read.taken += (read.taken.empty() ? "" : " ") + name;
      if (!value.empty()) read.taken += "=" + std::string(value);
      return std::string();
    };
  };
  const std::vector<OptionSpec> specs = {
      {"same", 's', "", note("same")},
      {"output", 'o', "FILE", note("output")},
      {"jobs", 'j', "N",
       [&read](std::string_view value) {
         if (value != "4") return std::string("not a number of jobs");
         read.taken += (read.taken.empty() ? "" : " ") + std::string("jobs=4");
         return std::string();
       }},
      {"long-only", 0, "", note("long-only")},
  };
  args.insert(args.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  read.ok = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), specs, read.operands,
                             read.problem);
  return read;
}

TEST(CommandLineTest, ReadsOptionsInEveryUsualForm) {
  struct Case {
    std::vector<std::string> args;
    std::string taken;
    std::vector<std::string> operands;
  } cases[] = {
      {{"a", "-o", "r"}, "output=r", {"a"}},
      {{"-or", "a"}, "output=r", {"a"}},
      {{"--output=r", "a"}, "output=r", {"a"}},
      {{"--output", "r", "a"}, "output=r", {"a"}},
      {{"--output=", "a"}, "output", {"a"}},
      {{"-so", "r", "a"}, "same output=r", {"a"}},
      {{"-sor", "a"}, "same output=r", {"a"}},
      {{"a", "--same", "b"}, "same", {"a", "b"}},
      {{"-", "-o", "-"}, "output=-", {"-"}},
      {{"--", "-s", "--same"}, "", {"-s", "--same"}},
      {{"-o", "-s"}, "output=-s", {}},
      {{"-j4", "--long-only"}, "jobs=4 long-only", {}},
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    const Read read = ReadLine(c.args);
    EXPECT_TRUE(read.ok) << read.problem;
    EXPECT_EQ(read.taken, c.taken) << c.args.size();
    EXPECT_EQ(read.operands, c.operands) << c.taken;
  }
}

TEST(CommandLineTest, RefusesWithOneLineReason) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--out=r"}, "unknown option --out"},
      {{"-x"}, "unknown option -x"},
      {{"-sx"}, "unknown option -x"},
      {{"a", "-o"}, "-o needs FILE"},
      {{"--output"}, "--output needs FILE"},
      {{"--same=yes"}, "--same takes no value"},
      {{"-j", "many"}, "-j: not a number of jobs"},
      {{"--jobs=many"}, "--jobs: not a number of jobs"},
  };
  for (const Case& c : cases) {
    const Read read = ReadLine(c.args);
    EXPECT_FALSE(read.ok) << c.problem;
    EXPECT_EQ(read.problem, c.problem);
  }
}

}  // namespace
}  // namespace lymvex
