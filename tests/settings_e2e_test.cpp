// The real program started headless on a working directory without a configuration file:
// the default file is generated and announced, and the run goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/settings.h"
#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// A working directory with the bundled tables but no system/zqstrc.cfg.
void PrepareWithoutConfiguration(const fs::path& work) {
  fs::path data = fs::path(ZIRE_SOURCE_DIR) / "data";
  fs::copy(data, work, fs::copy_options::recursive);
  fs::remove(work / "system" / "zqstrc.cfg");
}

int Count(const test::Image& shot, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += shot.At(x, y) == test::StandardRgb(colour);
  }
  return n;
}

TEST(SettingsEndToEnd, StartWithoutConfigurationGeneratesTheDefaultFile) {
  test::TempDir dir;
  fs::path work = dir.path / "work";
  PrepareWithoutConfiguration(work);
  ASSERT_FALSE(fs::exists(work / "system" / "zqstrc.cfg"));
  fs::path message = dir.path / "message.png", after = dir.path / "after.png";
  test::WriteText(dir.path / "script", "shot " + message.string() +
                                           "\n"
                                           "click 320 240\n"
                                           "wait 3000\n"
                                           "shot " +
                                           after.string() + "\n");
  auto run = test::RunZire(
      {"--headless", "--script", (dir.path / "script").string(), "--workdir", work.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");

  EXPECT_EQ(test::ReadText(work / "system" / "zqstrc.cfg"), DefaultSettingsText());

  test::Image shot;
  ASSERT_TRUE(test::ReadPng(message, shot));
  // The message box with its light cyan text, and the dots around it.
  EXPECT_EQ(shot.At(130, 330), test::StandardRgb(8));
  EXPECT_GT(Count(shot, 140, 315, 500, 322, 11), 100);
  int dots = 0;
  for (int c = 1; c <= 14; ++c) dots += Count(shot, 0, 50, 639, 290, c);
  EXPECT_GT(dots, 300);

  // After the click the run goes on: the box and the dots are gone.
  ASSERT_TRUE(test::ReadPng(after, shot));
  EXPECT_EQ(Count(shot, 140, 315, 500, 322, 11), 0);
}

TEST(SettingsEndToEnd, BundledConfigurationStartsWithoutAMessage) {
  test::TempDir dir;
  fs::path work = dir.path / "work";
  fs::create_directories(work);
  fs::path first = dir.path / "first.png";
  test::WriteText(dir.path / "script", "shot " + first.string() + "\n");
  auto run = test::RunZire(
      {"--headless", "--script", (dir.path / "script").string(), "--workdir", work.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(test::ReadText(work / "system" / "zqstrc.cfg"),
            test::ReadText(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "zqstrc.cfg"));
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(first, shot));
  EXPECT_EQ(Count(shot, 140, 315, 500, 322, 11), 0);
}

}  // namespace
}  // namespace zire
