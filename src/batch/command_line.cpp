#include "batch/command_line.h"

#include <optional>

namespace lymvex {

namespace {

class Reader {
 public:
  Reader(int argc, char** argv, std::span<const OptionSpec> specs, std::string& problem)
      : argc_(argc), argv_(argv), specs_(specs), problem_(problem) {}

  // "--name" or "--name=VALUE".
  bool Long(std::string_view body) {
    const size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    for (const OptionSpec& spec : specs_) {
      if (!spec.Long.empty() && spec.Long == name) {
        std::optional<std::string> attached;
        if (equals != std::string_view::npos) attached.emplace(body.substr(equals + 1));
        return Take(spec, "--" + std::string(name), attached);
      }
    }
    return Refuse("unknown option --" + std::string(name));
  }

  // "-abc" (flags) or "-xVALUE".
  bool Short(std::string_view letters) {
    for (size_t k = 0; k < letters.size(); ++k) {
      const OptionSpec* found = nullptr;
      for (const OptionSpec& spec : specs_) {
        if (spec.Short != 0 && spec.Short == letters[k]) found = &spec;
      }
      const std::string shown{'-', letters[k]};
      if (!found) return Refuse("unknown option " + shown);
      std::optional<std::string> attached;
      if (!found->Value.empty() && k + 1 < letters.size()) attached.emplace(letters.substr(k + 1));
      if (!Take(*found, shown, attached)) return false;
      if (attached) break;
    }
    return true;
  }

  int next = 1;  // the argument read next

 private:
  bool Take(const OptionSpec& spec, const std::string& shown,
            const std::optional<std::string>& attached) {
    std::string value;
    if (spec.Value.empty()) {
      if (attached) return Refuse(shown + " takes no value");
    } else if (attached) {
      value = *attached;
    } else if (next < argc_) {
      value = argv_[next++];
    } else {
      return Refuse(shown + " needs " + std::string(spec.Value));
    }
    const std::string refused = spec.Take(value);
    return refused.empty() || Refuse(shown + ": " + refused);
  }
  bool Refuse(std::string reason) {
    problem_ = std::move(reason);
    return false;
  }

  int argc_;
  char** argv_;
  std::span<const OptionSpec> specs_;
  std::string& problem_;
};

}  // namespace

bool ParseCommandLine(int argc, char** argv, std::span<const OptionSpec> specs,
                      std::vector<std::string>& operands, std::string& problem) {
  problem.clear();
  Reader reader(argc, argv, specs, problem);
  bool options_ended = false;
  while (reader.next < argc) {
    const std::string_view arg = argv[reader.next++];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      operands.emplace_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (!(arg[1] == '-' ? reader.Long(arg.substr(2)) : reader.Short(arg.substr(1)))) {
      return false;
    }
  }
  return true;
}

std::function<std::string(std::string_view)> SetsFlag(bool& field) {
  return [&field](std::string_view) {
    field = true;
    return std::string();
  };
}

}  // namespace lymvex
