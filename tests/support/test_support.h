// Helpers shared by the tests: temporary folders, PNG reading, running the program.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zire::test {

// A fresh empty folder, removed when the object goes.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
  std::array<uint8_t, 3> At(int x, int y) const;
};

bool ReadPng(const std::filesystem::path& file, Image& image);

// The standard colour of a palette index, as the screen shows it before any fade.
std::array<uint8_t, 3> StandardRgb(int colorIndex);

struct RunResult {
  int status = -1;  // exit status, or -1 when killed by a signal
  std::string out, err;
};

// Runs the built program with `args`; standard output and error are captured. `limits`, when
// given, are shell ulimit commands the program runs under ("ulimit -v 400000").
RunResult RunZire(const std::vector<std::string>& args, const std::string& limits = "");
// Whether this build runs under AddressSanitizer (which reserves more address space than any
// limit of the memory a test would set).
constexpr bool kSanitized = ZIRE_SANITIZED;

// Starts the scripted backend on these input lines (kept in dir/script) with a fresh mouse.
bool StartScript(const std::filesystem::path& dir, const std::string& lines);
// Fresh drawing state, palette and saved screens, the cursor shown: where dialogs start.
void FreshScreen();

void WriteText(const std::filesystem::path& file, const std::string& text);
std::string ReadText(const std::filesystem::path& file);
// The atom lines of a clip file's text (those before its "[" line).
int ClippedAtoms(const std::string& clip);

}  // namespace zire::test
