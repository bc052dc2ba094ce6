// The fixture of the window backend's tests: a virtual X server (Xvfb), the program started
// in a window on it, real pointer and keyboard input through xdotool, and screenshots of the
// window compared with the screens of a headless run.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/graphics.h"  // Glyph: the font the message is read with
#include "support/test_support.h"

extern char** environ;

namespace zire::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kPatience = std::chrono::seconds(30);  // generous: sanitizer builds start slowly
constexpr int kRootWidth = 2048, kRootHeight = 1536;

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Our environment with `overrides` ("NAME=value") replacing or adding variables, and
// WAYLAND_DISPLAY removed so that SDL talks to the virtual X server.
inline std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = name == "WAYLAND_DISPLAY";
    for (const auto& o : overrides) replaced = replaced || o.substr(0, o.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

inline std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts `argv` with `env`; standard output and error go to the given descriptors
// (-1: /dev/null); `keepFd` stays open in the child.
inline pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int outFd,
                   int errFd, int keepFd = -1) {
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = CStrings(env);
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(devNull, 0);
    dup2(outFd >= 0 ? outFd : devNull, 1);
    dup2(errFd >= 0 ? errFd : devNull, 2);
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    setpgid(0, 0);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  close(devNull);
  return pid;
}

// A child process, stopped and reaped when the object goes.
struct Child {
  pid_t pid = -1;
  std::optional<int> status;  // exit status once it ended (128 + signal when killed)

  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  // Waits up to `patience` for the end; the exit status, or nothing while it runs.
  std::optional<int> WaitExit(Clock::duration patience) {
    auto deadline = Clock::now() + patience;
    while (pid > 0 && !status) {
      int raw = 0;
      pid_t done = waitpid(pid, &raw, WNOHANG);
      if (done == pid) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      } else if (done < 0 || Clock::now() >= deadline) {
        break;
      } else {
        std::this_thread::sleep_for(milliseconds(20));
      }
    }
    return status;
  }

  void Stop() {
    if (pid <= 0 || status) return;
    kill(pid, SIGTERM);
    if (!WaitExit(std::chrono::seconds(3))) {
      kill(pid, SIGKILL);
      WaitExit(std::chrono::seconds(3));
    }
  }
};

struct Output {
  int status = -1;
  std::string out, err;
};

// Runs a short command to its end (killed after `patience`) and captures its output.
inline Output RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      Clock::duration patience = kPatience) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  Child child;
  child.pid = Spawn(argv, env, out[1], err[1]);
  close(out[1]);
  close(err[1]);
  Output result;
  auto deadline = Clock::now() + patience;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int openPipes = 2;
  while (openPipes > 0 && Clock::now() < deadline) {
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  for (auto& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  if (openPipes > 0) child.Stop();  // out of patience
  if (auto status = child.WaitExit(std::chrono::seconds(5))) result.status = *status;
  return result;
}

// A virtual X server on a free display number.
struct VirtualDisplay {
  Child server;
  std::string name;  // ":N"

  bool Start(const fs::path& log, std::string* why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string screen = std::to_string(kRootWidth) + "x" + std::to_string(kRootHeight) + "x24";
    server.pid = Spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
        Environment({}), logFd, logFd, fds[1]);
    close(fds[1]);
    if (logFd >= 0) close(logFd);
    std::string number;
    auto deadline = Clock::now() + kPatience;
    pollfd readable{fds[0], POLLIN, 0};
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (poll(&readable, 1, 100) <= 0) continue;
      char c[16];
      ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      *why = "Xvfb did not report a display: " + ReadText(log);
      return false;
    }
    name = ":" + number.substr(0, number.find('\n'));
    return true;
  }
};

inline bool ParsePpm(const std::string& data, Image& image) {
  std::istringstream in(data);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return false;
  in.get();  // the one white-space byte before the pixels
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<size_t>(in.gcount()) == image.rgb.size();
}

inline void WritePpm(const fs::path& file, const Image& image) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where the 640 x 480 picture shows in a window of this size: the largest whole scale
// that fits, centred.
struct Placement {
  int scale = 1, left = 0, top = 0;
};

inline Placement PlacementIn(const Geometry& window) {
  Placement p;
  p.scale = std::max(1, std::min(window.width / 640, window.height / 480));
  p.left = window.x + (window.width - 640 * p.scale) / 2;
  p.top = window.y + (window.height - 480 * p.scale) / 2;
  return p;
}

// The clock field of the status strip shows the minute of start-up, which two runs need
// not share.
inline bool InClockField(int x, int y) {
  return x >= 5 && x <= 55 && y >= 25 && y <= 45;
}

// Every window pixel of the picture against the screen pixel it scales up; the count of
// screen pixels that differ, and the first in `first`.
inline int Mismatches(const Image& screen, const Image& shot, const Placement& p,
                      std::string* first) {
  int count = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (InClockField(x, y)) continue;
      bool same = true;
      for (int dy = 0; dy < p.scale && same; ++dy) {
        for (int dx = 0; dx < p.scale && same; ++dx) {
          int sx = p.left + x * p.scale + dx, sy = p.top + y * p.scale + dy;
          same = sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height &&
                 shot.At(sx, sy) == screen.At(x, y);
        }
      }
      if (!same && count++ == 0 && first) {
        *first = "screen pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return count;
}

// Window pixels outside the picture that are not black.
inline int LitBorderPixels(const Image& shot, const Geometry& window, const Placement& p) {
  int lit = 0;
  for (int y = window.y; y < window.y + window.height; ++y) {
    for (int x = window.x; x < window.x + window.width; ++x) {
      bool inPicture =
          x >= p.left && x < p.left + 640 * p.scale && y >= p.top && y < p.top + 480 * p.scale;
      if (!inPicture && shot.At(x, y) != std::array<uint8_t, 3>{0, 0, 0}) ++lit;
    }
  }
  return lit;
}

// The screen pixel (x, y) as the window shows it (the top left of its scaled block).
inline std::array<uint8_t, 3> ShownPixel(const Image& shot, const Placement& p, int x, int y) {
  return shot.At(p.left + x * p.scale, p.top + y * p.scale);
}

// Whether the window shows the flashed message box of the main loop's gate: the grey box at
// (120, 300), 400 x 40, with "!!!  Load Inputfile First  !!!" in light cyan centred in it.
inline bool ShowsLoadFirstMessage(const Image& shot, const Placement& p) {
  const std::string text = "!!!  Load Inputfile First  !!!";
  const int left = 120 + (400 - 8 * static_cast<int>(text.size())) / 2 + 1, top = 315;
  if (ShownPixel(shot, p, 125, 305) != StandardRgb(8)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = zire::Glyph(static_cast<uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        bool set = (glyph[row] >> (7 - col)) & 1;
        int x = left + 8 * static_cast<int>(i) + col, y = top + row;
        if (set && ShownPixel(shot, p, x, y) != StandardRgb(11)) return false;
      }
    }
  }
  return true;
}

class WindowUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(display.Start(temp.path / "xvfb.log", &why)) << why;
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Leaks inside the X and SDL libraries are theirs, not the program's.
    env = Environment({"DISPLAY=" + display.name, "SDL_VIDEODRIVER=x11",
                       "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0"});
  }

  void TearDown() override {
    if (HasFailure()) {
      std::cerr << "program output:\n"
                << ReadText(temp.path / "zire.out") << ReadText(temp.path / "zire.err");
    }
    program.Stop();
    display.server.Stop();
  }

  // The screens a headless run of the program shows for a script of clicks: "shot NAME" lines
  // name the screens, returned in their order.
  // `extra`: more arguments of the program, as StartProgram gives them too.
  std::vector<Image> HeadlessScreens(const std::string& script,
                                     const std::vector<std::string>& names,
                                     const std::vector<std::string>& extra = {}) {
    fs::create_directories(temp.path / "headless");
    std::string lines = script;
    for (const auto& name : names) {
      const std::string mark = "shot " + name + "\n";
      lines.replace(lines.find(mark), mark.size(),
                    "shot " + (temp.path / (name + ".png")).string() + "\n");
    }
    WriteText(temp.path / "script.txt", lines);
    std::vector<std::string> args = {"--headless", "--script", (temp.path / "script.txt").string(),
                                     "--workdir", (temp.path / "headless").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult run = RunZire(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Image> screens;
    for (const auto& name : names) {
      Image screen;
      EXPECT_TRUE(ReadPng(temp.path / (name + ".png"), screen)) << name;
      EXPECT_EQ(screen.width, 640);
      EXPECT_EQ(screen.height, 480);
      screens.push_back(screen);
    }
    return screens;
  }

  void StartProgram(const std::vector<std::string>& extra = {}) {
    fs::create_directories(temp.path / "window");
    int out =
        open((temp.path / "zire.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int err =
        open((temp.path / "zire.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> args = {ZIRE_BINARY, "--workdir", (temp.path / "window").string(),
                                     "--scale", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    program.pid = Spawn(args, env, out, err);
    close(out);
    close(err);
  }

  Output X(const std::vector<std::string>& argv) { return RunTool(argv, env); }

  // The program's window once it is shown. xdotool's search can fail while windows come
  // and go (an X error on a window that vanished), so it is asked again until it answers.
  std::string FindWindow() {
    auto deadline = Clock::now() + kPatience;
    Output found;
    while (Clock::now() < deadline && !program.WaitExit(milliseconds(0))) {
      found = X({"xdotool", "search", "--onlyvisible", "--name", "^Zire$"});
      std::string id = found.out.substr(0, found.out.find('\n'));
      if (found.status == 0 && !id.empty()) return id;
      std::this_thread::sleep_for(milliseconds(100));
    }
    ADD_FAILURE() << "no window named Zire appeared: " << found.err;
    return {};
  }

  Geometry GeometryOf(const std::string& id) {
    Output shell = X({"xdotool", "getwindowgeometry", "--shell", id});
    Geometry g;
    std::istringstream lines(shell.out);
    for (std::string line; std::getline(lines, line);) {
      auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq);
      int value = std::atoi(line.c_str() + eq + 1);
      if (key == "X") g.x = value;
      if (key == "Y") g.y = value;
      if (key == "WIDTH") g.width = value;
      if (key == "HEIGHT") g.height = value;
    }
    return g;
  }

  bool Screenshot(Image& shot) {
    Output grabbed = X({"import", "-window", "root", "-depth", "8", "ppm:-"});
    return grabbed.status == 0 && ParsePpm(grabbed.out, shot) && shot.width == kRootWidth &&
           shot.height == kRootHeight;
  }

  // Waits until the window shows `screen` placed as the backend places it; on failure writes what
  // it showed and what was expected beside each other for a look.
  ::testing::AssertionResult ShowsPicture(const Image& screen, const Geometry& window,
                                          const char* step) {
    Placement p = PlacementIn(window);
    auto deadline = Clock::now() + std::chrono::seconds(10);
    Image shot;
    std::string first;
    int mismatches = -1, lit = -1;
    while (Clock::now() < deadline && !program.WaitExit(milliseconds(0))) {
      if (Screenshot(shot)) {
        mismatches = Mismatches(screen, shot, p, &first);
        lit = LitBorderPixels(shot, window, p);
        if (mismatches == 0 && lit == 0) return ::testing::AssertionSuccess();
      }
      std::this_thread::sleep_for(milliseconds(100));
    }
    fs::path keep = fs::temp_directory_path() / "zire-window-test-failure";
    fs::create_directories(keep);
    if (!shot.rgb.empty()) WritePpm(keep / (std::string(step) + "-shown.ppm"), shot);
    WritePpm(keep / (std::string(step) + "-expected.ppm"), screen);
    return ::testing::AssertionFailure()
           << step << ": the window did not show the expected picture at scale " << p.scale << " ("
           << mismatches << " screen pixels differ, first " << first << "; " << lit
           << " lit pixels around the picture); images in " << keep
           << (program.status ? "; the program ended" : "");
  }

  // A real click of `button` (1 left, 3 right) at screen pixel (x, y) of the picture, then
  // the pointer leaves the window.
  void Click(const Geometry& window, int x, int y, int button) {
    Placement p = PlacementIn(window);
    int rootX = p.left + x * p.scale + p.scale / 2, rootY = p.top + y * p.scale + p.scale / 2;
    Output clicked = X({"xdotool", "mousemove", "--sync", std::to_string(rootX),
                        std::to_string(rootY), "click", std::to_string(button)});
    ASSERT_EQ(clicked.status, 0) << clicked.err;
    X({"xdotool", "mousemove", std::to_string(kRootWidth - 1), std::to_string(kRootHeight - 1)});
  }

  // A button (1 left, 3 right) pressed at screen pixel (x, y) and held there.
  void Press(const Geometry& window, int x, int y, int button = 1) {
    Placement p = PlacementIn(window);
    int rootX = p.left + x * p.scale + p.scale / 2, rootY = p.top + y * p.scale + p.scale / 2;
    Output pressed = X({"xdotool", "mousemove", "--sync", std::to_string(rootX),
                        std::to_string(rootY), "mousedown", std::to_string(button)});
    ASSERT_EQ(pressed.status, 0) << pressed.err;
  }
  void Release(int button = 1) {
    Output released = X({"xdotool", "mouseup", std::to_string(button)});
    ASSERT_EQ(released.status, 0) << released.err;
    X({"xdotool", "mousemove", std::to_string(kRootWidth - 1), std::to_string(kRootHeight - 1)});
  }

  TempDir temp;
  VirtualDisplay display;
  std::vector<std::string> env;
  Child program;
};

}  // namespace zire::test
