// The command line (see command_line.h).
#include "shell/command_line.h"

#include <charconv>

namespace zire {

const char* UsageText() {
  return "usage: zire [--headless] [--script FILE] [--render OUT.png] [--scale N] "
         "[--workdir DIR] [CELLFILE]\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
  CommandLine line;
  bool haveCell = false;
  auto fail = [&](const std::string& why) -> std::optional<CommandLine> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      into = args[++i];
      return true;
    };
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--script") {
      if (!value(line.script)) return fail("--script needs a file");
      line.headless = true;
    } else if (arg == "--render") {
      if (!value(line.render)) return fail("--render needs a file");
      line.headless = true;
    } else if (arg == "--workdir") {
      if (!value(line.workdir)) return fail("--workdir needs a folder");
    } else if (arg == "--scale") {
      std::string text;
      if (!value(text)) return fail("--scale needs a number");
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), line.scale);
      if (ec != std::errc{} || end != text.data() + text.size() || line.scale < 1 || line.scale > 8)
        return fail("--scale takes a whole number from 1 to 8");
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      return fail("unknown option " + arg);
    } else if (!haveCell) {
      line.cellFile = arg;  // only the first file argument is used; others are ignored
      haveCell = true;
    }
  }
  return line;
}

}  // namespace zire
