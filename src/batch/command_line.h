// The command line of Lymvex's programs, read the usual Unix way: options anywhere among the
// operands; "--name", "--name=VALUE" or "--name VALUE"; "-x", "-xVALUE" or "-x VALUE"; flags
// grouped as "-ab"; "--" ends the options; a lone "-" is an operand.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lymvex {

struct OptionSpec {
  std::string_view Long;   // "output" for --output
  char Short = 0;          // 'o' for -o; 0 when the option has no short form
  std::string_view Value;  // the value's name ("FILE"); empty for an option without a value
  // Takes the option (and its value); returns "" or the reason it is refused.
  std::function<std::string(std::string_view value)> Take;
};

// The Take of a flag: the option sets the field.
std::function<std::string(std::string_view)> SetsFlag(bool& field);

// Hands each option to its row of the table and collects the operands in order; false with a
// one-line reason in problem for the first unknown option, missing value or refused value.
bool ParseCommandLine(int argc, char** argv, std::span<const OptionSpec> specs,
                      std::vector<std::string>& operands, std::string& problem);

}  // namespace lymvex
