// The real program run headless on scripts.
#include <gtest/gtest.h>

#include "support/e2e_support.h"  // ReadText: the screen read back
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
                  "# the paper colour swatch, screenshots before and after\n"
                  "shot " +
                      before.string() + "\n" +
                      "click 40 440\n"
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
  EXPECT_EQ(shot.At(620, 437), test::StandardRgb(8));  // grey paper in the picture area
  int textPixels = 0;  // "file: QUARTZ.CEL" in light grey at (70, 32)
  for (int y = 32; y < 40; ++y)
    for (int x = 70; x < 70 + 16 * 8; ++x) textPixels += shot.At(x, y) == test::StandardRgb(7);
  EXPECT_GT(textPixels, 60);

  ASSERT_TRUE(test::ReadPng(after, shot));
  EXPECT_EQ(shot.At(620, 437), test::StandardRgb(9));  // the click turned the paper on

  // The empty working directory was set up from the bundled data.
  EXPECT_TRUE(fs::is_directory(work / "CELL"));
  EXPECT_TRUE(fs::is_directory(work / "REPORT"));
}

TEST(HeadlessTest, CommandLineFileIsLoadedAndReported) {
  test::TempDir dir;
  auto run = RunZire({"--headless", "--workdir", dir.path.string(), "quartz"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  auto reports = std::vector<fs::path>(fs::directory_iterator(dir.path / "REPORT"), {});
  ASSERT_EQ(reports.size(), 1u);
  std::string report = test::ReadText(reports[0]);
  EXPECT_NE(report.find("TRIGONAL"), std::string::npos) << report;
  EXPECT_NE(report.find("2.6"), std::string::npos) << report;  // density 2.65 g/cm3
  EXPECT_FALSE(fs::exists(dir.path / "zq.tmp"));
}

TEST(HeadlessTest, LoadFailureShowsItsMessageAndEnds) {
  // A refusal in a headless session: the message box as in the window, the file named on
  // standard error, and status 1 at the end, since the session did not do what it was asked.
  test::TempDir dir;
  fs::path shot = dir.path / "message.png";
  test::WriteText(dir.path / "script", "wait 1500\nshot " + shot.string() + "\n");
  auto run = RunZire(
      {"--script", (dir.path / "script").string(), "--workdir", dir.path.string(), "nosuchfile"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zire: CELL/NOSUCHFILE.CEL: file does not exist!\n");
  test::Image image;
  ASSERT_TRUE(test::ReadPng(shot, image));
  // The message box lies in the structure window, 25 rows below the top of the screen:
  // its light cyan text.
  int textPixels = 0;
  for (int y = 325; y < 365; ++y)
    for (int x = 120; x < 520; ++x) textPixels += image.At(x, y) == test::StandardRgb(11);
  EXPECT_GT(textPixels, 50);

  run = RunZire(
      {"--workdir", dir.path.string(), "--render", (dir.path / "o.png").string(), "nosuchfile"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("file does not exist!"), std::string::npos);
  EXPECT_EQ(run.err, "zire: CELL/NOSUCHFILE.CEL: file does not exist!\n");
  EXPECT_FALSE(fs::exists(dir.path / "o.png"));
}

TEST(HeadlessTest, AScriptLineThatCannotBeDoneEndsTheRunWithStatusOne) {
  // The lines before it are done; the run then ends, and does not report success.
  test::TempDir dir;
  const fs::path shot = dir.path / "done.png";
  const std::vector<std::string> badLines = {"click 300", "frobnicate 1 2",
                                             "shot " + (dir.path / "no/such/x.png").string()};
  for (const std::string& bad : badLines) {
    SCOPED_TRACE(bad);
    fs::remove(shot);
    test::WriteText(dir.path / "script", "shot " + shot.string() + "\n" + bad + "\nwait 10\n");
    auto run =
        RunZire({"--script", (dir.path / "script").string(), "--workdir", dir.path.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find((dir.path / "script").string() + ":2: "), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(shot));
  }
}

// The time of day in the status strip's clock field (light grey, centred between x 5 and 55).
std::string ClockField(const test::Image& image) {
  return test::ReadText(image, 5 + CentreOffset(5, 55, 5, 8) + 1, 32, 5, 7);
}

TEST(HeadlessTest, AClockLineOpeningTheScriptSetsTheTimeOfTheFirstScreen) {
  // The clock that opens a script (after comments and empty lines) holds before the screen is
  // drawn: the first screen shows its time, whatever the time of the run.
  test::TempDir dir;
  const fs::path shot = dir.path / "first.png";
  for (const std::string clock : {"13:57", "06:05"}) {
    SCOPED_TRACE(clock);
    test::WriteText(dir.path / "script",
                    "# a tour\n\nclock 2031-05-17 " + clock + "\nshot " + shot.string() + "\n");
    auto run = RunZire(
        {"--script", (dir.path / "script").string(), "--workdir", dir.path.string(), "quartz"});
    EXPECT_EQ(run.status, 0) << run.err;
    test::Image image;
    ASSERT_TRUE(test::ReadPng(shot, image));
    EXPECT_EQ(ClockField(image), clock);
  }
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
       std::vector<std::vector<std::string>>{{"--frobnicate"},
                                             {"--scale", "zero"},
                                             {"--script"},
                                             {"--range", "0", "0", "0", "1", "1"},
                                             {"--range", "0", "0", "0", "1", "1", "x"},
                                             {"--range", "0", "0", "0", "1", "1", "inf"}}) {
    auto run = RunZire(args);
    EXPECT_NE(run.status, 0) << args[0];
    EXPECT_NE(run.err.find("usage: zire"), std::string::npos) << args[0];
    EXPECT_EQ(run.out, "");
  }
  test::TempDir dir;
  auto run = RunZire(
      {"--headless", "--script", (dir.path / "none").string(), "--workdir", dir.path.string()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("cannot read script"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path / "CELL"));  // nothing set up for a run that cannot start
}

}  // namespace
}  // namespace zire
