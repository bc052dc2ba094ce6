// The real program run headless on scripts.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using test::RunZire;

TEST(HeadlessTest, ShotShowsTheScreenAndClicksReachTheProgram) {
  test::TempDir dir;
  fs::path work = dir.path / "work";
  fs::create_directories(work);
  fs::path before = dir.path / "before.png", after = dir.path / "after.png";
  test::WriteText(dir.path / "script",
                  "# a click in the picture area, screenshots before and after\n"
                  "shot " +
                      before.string() +
                      "\n"
                      "click 300 200\n"
                      "wait 1000\n"
                      "shot " +
                      after.string() + "\n");
  auto run = RunZire({"--headless", "--script", (dir.path / "script").string(), "--workdir",
                      work.string(), "quartz"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  test::Image shot;
  ASSERT_TRUE(test::ReadPng(before, shot));
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  EXPECT_EQ(shot.At(300, 200), test::StandardRgb(0));  // empty picture area
  int textPixels = 0;  // "file: QUARTZ.CEL" in light grey at (70, 32)
  for (int y = 32; y < 40; ++y)
    for (int x = 70; x < 70 + 16 * 8; ++x) textPixels += shot.At(x, y) == test::StandardRgb(7);
  EXPECT_GT(textPixels, 60);
  EXPECT_NE(shot.At(300, 200), test::StandardRgb(15));

  ASSERT_TRUE(test::ReadPng(after, shot));
  EXPECT_EQ(shot.At(300, 200), test::StandardRgb(15));  // the click was seen
  EXPECT_EQ(shot.At(302, 202), test::StandardRgb(15));
  EXPECT_EQ(shot.At(304, 204), test::StandardRgb(0));

  // The empty working directory was set up from the bundled data.
  EXPECT_TRUE(fs::is_directory(work / "CELL"));
  EXPECT_TRUE(fs::is_directory(work / "REPORT"));
}

TEST(HeadlessTest, RenderWritesTheScreen) {
  test::TempDir dir;
  fs::path out = dir.path / "out.png";
  auto run = RunZire({"--workdir", dir.path.string(), "--render", out.string()});
  EXPECT_EQ(run.status, 0);
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(out, shot));
  EXPECT_EQ(shot.width, 640);
}

TEST(HeadlessTest, BadOptionsPrintUsageAndFail) {
  for (auto args :
       std::vector<std::vector<std::string>>{{"--frobnicate"}, {"--scale", "zero"}, {"--script"}}) {
    auto run = RunZire(args);
    EXPECT_NE(run.status, 0) << args[0];
    EXPECT_NE(run.err.find("usage: zire"), std::string::npos) << args[0];
    EXPECT_EQ(run.out, "");
  }
  test::TempDir dir;
  auto run = RunZire({"--headless", "--script", (dir.path / "none").string()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("cannot read script"), std::string::npos);
}

}  // namespace
}  // namespace zire
