// The command line (see command_line.h).
#include "shell/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "device/numbers_text.h"  // ReadReal

namespace zire {

namespace {

// A number written whole as a decimal (no blanks, nothing after it) that is finite.
bool ParseFinite(const std::string& text, double& v) {
  const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  auto [end, ec] = ReadReal(begin, text.data() + text.size(), v);
  return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(v);
}

}  // namespace

const char* UsageText() {
  return "usage: zire [--headless] [--script FILE] [--render OUT.png | DIR/] [--scale N] "
         "[--workdir DIR]\n"
         "            [--info FILE] [--range XMIN YMIN ZMIN XMAX YMAX ZMAX] [--bonds auto|off]\n"
         "            [CELLFILE...]\n"
         "            [--export OUT.png|OUT.svg|OUT.pdf [--size WxH]] CELLFILE\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
  CommandLine line;
  bool haveCell = false;
  bool sized = false;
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
    } else if (arg == "--export") {
      if (!value(line.exportFile)) return fail("--export needs a file");
      if (!PictureFormatOf(line.exportFile)) {
        return fail("--export " + line.exportFile + ": " + std::string(kPictureFormatsText));
      }
      line.headless = true;
    } else if (arg == "--size") {
      std::string text;
      const std::optional<PictureSize> size = value(text) ? ParsePictureSize(text) : std::nullopt;
      if (!size) return fail("--size " + text + ": " + std::string(kPictureSizeText));
      line.exportSize = *size;
      sized = true;
    } else if (arg == "--info") {
      if (!value(line.cellFile)) return fail("--info needs a file");
      line.info = line.headless = haveCell = true;
    } else if (arg == "--workdir") {
      if (!value(line.workdir)) return fail("--workdir needs a folder");
    } else if (arg == "--scale") {
      std::string text;
      if (!value(text)) return fail("--scale needs a number");
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), line.scale);
      if (ec != std::errc{} || end != text.data() + text.size() || line.scale < 1 || line.scale > 8)
        return fail("--scale takes a whole number from 1 to 8");
    } else if (arg == "--range") {
      std::array<double, 6> range{};
      for (double& v : range) {
        std::string text;
        if (!value(text) || !ParseFinite(text, v))
          return fail("--range needs six numbers: XMIN YMIN ZMIN XMAX YMAX ZMAX");
      }
      line.range = range;
    } else if (arg == "--bonds") {
      std::string text;
      if (!value(text) || (text != "auto" && text != "off")) {
        return fail("--bonds takes auto or off");
      }
      line.autoBonds = text == "auto";
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      return fail("unknown option " + arg);
    } else {
      line.files.push_back(arg);
      if (!haveCell) line.cellFile = arg;  // a session opens the first
      haveCell = true;
    }
  }
  if (sized && line.exportFile.empty()) return fail("--size goes with --export");
  if (!line.exportFile.empty() && (line.files.size() != 1 || !line.render.empty() || line.info)) {
    return fail("--export needs one cell file and goes without --render and --info");
  }
  return line;
}

std::optional<CommandLine> CommandLineOfProgram(int argc, char** argv) {
  std::string error;
  std::optional<CommandLine> line =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!line) std::fprintf(stderr, "zire: %s\n%s", error.c_str(), UsageText());
  return line;
}

}  // namespace zire
