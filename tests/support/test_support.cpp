// Helpers shared by the tests (see test_support.h).
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "ui/screen_save.h"

namespace zire::test {

TempDir::TempDir() {
  std::random_device seed;
  auto base = std::filesystem::temp_directory_path();
  do {
    path = base / ("zire-test-" + std::to_string(seed()));
  } while (std::filesystem::exists(path));
  std::filesystem::create_directories(path);
}

namespace {

// With ZIRE_KEEP_TEMP set, every temporary folder is copied there before it goes, named after
// the test that made it: the screens and files of two runs of the suite can then be compared.
void KeepCopy(const std::filesystem::path& path) {
  const char* keep = std::getenv("ZIRE_KEEP_TEMP");
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (keep == nullptr || test == nullptr) return;
  static std::map<std::string, int> made;
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) c = c == '/' ? '_' : c;
  name += "." + std::to_string(made[name]++);
  std::error_code ec;
  std::filesystem::copy(path, std::filesystem::path(keep) / name,
                        std::filesystem::copy_options::recursive, ec);
}

}  // namespace

TempDir::~TempDir() {
  KeepCopy(path);
  std::error_code ec;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

std::array<uint8_t, 3> Image::At(int x, int y) const {
  size_t i = (static_cast<size_t>(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool ReadPng(const std::filesystem::path& file, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

std::array<uint8_t, 3> StandardRgb(int colorIndex) {
  static constexpr std::array<std::array<uint8_t, 3>, 16> kColors = {{
      {0, 0, 0},
      {0, 0, 170},
      {0, 170, 0},
      {0, 170, 170},
      {170, 0, 0},
      {170, 0, 170},
      {170, 85, 0},
      {170, 170, 170},
      {85, 85, 85},
      {85, 85, 255},
      {85, 255, 85},
      {85, 255, 255},
      {255, 85, 85},
      {255, 85, 255},
      {255, 255, 85},
      {255, 255, 255},
  }};
  return kColors[colorIndex & 15];
}

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

RunResult RunZire(const std::vector<std::string>& args, const std::string& limits) {
  TempDir capture;
  std::string command = Quote(ZIRE_BINARY);
  for (const auto& a : args) command += " " + Quote(a);
  command += " >" + Quote((capture.path / "out").string()) + " 2>" +
             Quote((capture.path / "err").string()) + " </dev/null";
  if (!limits.empty()) command = "(" + limits + "; exec " + command + ")";
  int raw = std::system(command.c_str());
  RunResult result;
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.out = ReadText(capture.path / "out");
  result.err = ReadText(capture.path / "err");
  return result;
}

bool StartScript(const std::filesystem::path& dir, const std::string& lines) {
  WriteText(dir / "script", lines);
  if (!StartHeadless(dir / "script", nullptr)) return false;
  ResetInput();
  InitMouse();
  return true;
}

void FreshScreen() {
  ShowMouse();
  ResetGraphics();
  ResetPalette();
  ResetSavedScreens();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int ClippedAtoms(const std::string& clip) {
  std::istringstream in(clip);
  int lines = 0;
  for (std::string line; std::getline(in, line) && line.find('[') == std::string::npos;) ++lines;
  return lines;
}

}  // namespace zire::test
