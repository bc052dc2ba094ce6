// What a run of the program loads: the window backend (SDL2) and the picture painter (cairo,
// fontconfig, and the X and font libraries they pull in) are modules beside the program,
// loaded only by the runs that use them, as the dynamic loader itself reports; and a program
// without its painter module says so and writes nothing. In the plain build the program is a
// static front that does pictures and facts itself and hands every other run to zire-session
// (ZIRE_SESSION_BINARY); the sanitizer build has the one dynamic program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "postscript_support.h"  // ShellQuote
#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The libraries (file names up to ".so") the dynamic loader opened for a run of `program` with
// `args`, from its LD_DEBUG=files report, the program's modules among them.
std::set<std::string> LoadedLibraries(const fs::path& program, const std::vector<std::string>& args,
                                      int* status) {
  TempDir log;
  std::string command = "LD_DEBUG=files LD_DEBUG_OUTPUT=" + ShellQuote((log.path / "ld").string()) +
                        " " + ShellQuote(program.string());
  for (const std::string& a : args) command += " " + ShellQuote(a);
  const int raw = std::system((command + " >/dev/null 2>&1 </dev/null").c_str());
  *status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::set<std::string> loaded;
  for (const auto& entry : fs::directory_iterator(log.path)) {  // ld.PID, one a process
    const std::string text = ReadText(entry.path());
    for (std::size_t at = text.find("file="); at != std::string::npos;
         at = text.find("file=", at + 1)) {
      const std::string file = text.substr(at + 5, text.find_first_of(" \n", at) - at - 5);
      const std::string name = fs::path(file).filename().string();
      loaded.insert(name.substr(0, name.find(".so")));
    }
  }
  return loaded;
}

#ifdef ZIRE_SESSION_BINARY
constexpr bool kStaticFront = true;
#else
constexpr bool kStaticFront = false;
#endif

// The status and the standard error of `program` with `args`, run in `dir` with its work
// folder there.
std::pair<int, std::string> RunIn(const fs::path& dir, const fs::path& program,
                                  const std::vector<std::string>& args) {
  std::string command =
      ShellQuote(program.string()) + " --workdir " + ShellQuote((dir / "work").string());
  for (const std::string& a : args) command += " " + ShellQuote(a);
  const fs::path err = dir / "err";
  const int raw = std::system((command + " >/dev/null 2>" + ShellQuote(err.string())).c_str());
  return {raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(err)};
}

TEST(LibrariesE2eTest, EachRunLoadsOnlyTheModulesItUses) {
  TempDir dir;
  const std::string work = (dir.path / "work").string();
  const std::vector<std::string> window = {"libzire_window", "libSDL2"};
  const std::vector<std::string> painter = {"libzire_export", "libcairo", "libfontconfig"};
  const std::vector<std::string> below = {"libX11", "libxcb", "libfreetype", "libpixman-1"};
  struct Case {
    std::vector<std::string> args;
    bool paints;  // loads the painter; no case opens a window
  };
  const Case cases[] = {
      {{"--render", (dir.path / "salt.png").string(), "NACL"}, false},
      {{"--render", (dir.path / "batch/").string(), "NACL", "QUARTZ"}, false},
      {{"--info", "NACL"}, false},
      {{"--headless", "NACL"}, false},
      {{"--export", (dir.path / "salt.png").string(), "--size", "64x48", "NACL"}, true},
      {{"--export", (dir.path / "salt.pdf").string(), "--size", "64x48", "NACL"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--workdir", work};
    args.insert(args.end(), c.args.begin(), c.args.end());
    int status = -1;
    const std::set<std::string> loaded = LoadedLibraries(ZIRE_BINARY, args, &status);
    EXPECT_EQ(status, 0) << c.args[0];
    if (kStaticFront && (c.args[0] == "--render" || c.args[0] == "--info")) {
      // done by the front, which has no dynamic loader: nothing is loaded at all
      EXPECT_TRUE(loaded.empty()) << c.args[0] << " loaded " << *loaded.begin();
      continue;
    }
    ASSERT_TRUE(loaded.count("libc")) << "no report of the loader for " << c.args[0];
    for (const std::string& lib : window) {
      EXPECT_FALSE(loaded.count(lib)) << c.args[0] << " " << lib;
    }
    for (const std::string& lib : painter) {
      EXPECT_EQ(loaded.count(lib), c.paints ? 1u : 0u) << c.args[0] << " " << lib;
    }
    for (const std::string& lib : below) {
      if (!c.paints) {
        EXPECT_FALSE(loaded.count(lib)) << c.args[0] << " " << lib;
      }
    }
  }
}

// The program copied without its modules: every run but a picture's works; an export ends with
// status 1 and the loader's reason, and leaves no file.
TEST(LibrariesE2eTest, WithoutThePainterModuleAnExportFailsAndWritesNothing) {
  TempDir dir;
  const fs::path program = dir.path / "zire";
  fs::copy_file(ZIRE_BINARY, program);
#ifdef ZIRE_SESSION_BINARY
  fs::copy_file(ZIRE_SESSION_BINARY, dir.path / "zire-session");
#endif
  const fs::path out = dir.path / "out";
  fs::create_directories(out);
  auto run = [&](const std::vector<std::string>& args) { return RunIn(dir.path, program, args); };
  EXPECT_EQ(run({"--render", (out / "salt.png").string(), "NACL"}).first, 0);
  for (const char* name : {"salt.svg", "SALT.PDF"}) {
    const auto [status, err] = run({"--export", (out / name).string(), "NACL"});
    EXPECT_EQ(status, 1) << name;
    EXPECT_NE(err.find((out / name).string() + ": cannot export pictures: "), std::string::npos)
        << err;
    EXPECT_NE(err.find("libzire_export.so"), std::string::npos) << err;
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(out)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"salt.png"});
}

#ifdef ZIRE_SESSION_BINARY
// The front is a static program: the dynamic loader never runs for it. Copied without
// zire-session, it still draws pictures and gives facts; every run it hands on fails with
// status 1, naming the program it could not start, and writes nothing.
TEST(LibrariesE2eTest, TheFrontWithoutItsSessionProgramStillDrawsAndSaysWhatIsMissing) {
  TempDir dir;
  const fs::path headers = dir.path / "headers";
  ASSERT_EQ(
      std::system(
          ("readelf -lW " + ShellQuote(ZIRE_BINARY) + " >" + ShellQuote(headers.string())).c_str()),
      0);
  const std::string segments = ReadText(headers);
  EXPECT_NE(segments.find("Position-Independent Executable"), std::string::npos) << segments;
  EXPECT_EQ(segments.find("INTERP"), std::string::npos) << segments;
  const fs::path program = dir.path / "zire";
  fs::copy_file(ZIRE_BINARY, program);
  const fs::path out = dir.path / "out";
  fs::create_directories(out);
  EXPECT_EQ(RunIn(dir.path, program, {"--render", (out / "salt.png").string(), "NACL"}).first, 0);
  EXPECT_EQ(RunIn(dir.path, program, {"--info", "NACL"}).first, 0);
  const fs::path script = dir.path / "clicks.txt";
  WriteText(script, "key Q\n");
  const std::vector<std::vector<std::string>> handed = {
      {"--headless", "--script", script.string(), "NACL"},
      {"--export", (out / "salt.svg").string(), "NACL"},
      {"NACL"},
  };
  for (const std::vector<std::string>& args : handed) {
    const auto [status, err] = RunIn(dir.path, program, args);
    EXPECT_EQ(status, 1) << args[0];
    EXPECT_NE(err.find("zire: cannot start " + (dir.path / "zire-session").string() + ": "),
              std::string::npos)
        << err;
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(out)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"salt.png"});
}
#endif

}  // namespace
}  // namespace zire
