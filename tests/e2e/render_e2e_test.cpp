// The real program draws the structure named on its command line: a rendering run and a
// scripted headless run of caesium chloride, checked at pixels that must hold the atom
// colours, the cell edges and the axis cross; and a cell that cannot be drawn is refused.
//
// CsCl (a = 4.123 A) with the bundled settings: Cs colour 5 at the corners, Cl colour 10 in
// the centre, cell colour 7 on paper colour 8; at zoom 10 the cell box is the square 100
// pixels around the screen point (352, 250).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using test::RunZire;

constexpr int kCs = 5, kCl = 10, kCell = 7, kPaper = 8;

::testing::AssertionResult Is(const test::Image& image, int x, int y, int colour) {
  if (image.At(x, y) == test::StandardRgb(colour)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is not colour " << colour;
}

void ExpectCsClPicture(const test::Image& image) {
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_TRUE(Is(image, 352, 250, kCl));
  EXPECT_TRUE(Is(image, 252, 150, kCs));
  EXPECT_TRUE(Is(image, 452, 350, kCs));
  EXPECT_TRUE(Is(image, 352, 150, kCell));
  EXPECT_TRUE(Is(image, 452, 250, kCell));
  EXPECT_TRUE(Is(image, 402, 250, kPaper));
  EXPECT_TRUE(Is(image, 106, 76, kCell));  // the axis cross
  EXPECT_TRUE(Is(image, 116, 86, kCell));
  int counter = 0;  // "atoms: 9 " in light grey in the status strip
  for (int y = 32; y < 40; ++y) {
    for (int x = 245; x < 245 + 9 * 8; ++x) counter += image.At(x, y) == test::StandardRgb(7);
  }
  EXPECT_GT(counter, 40);
}

TEST(RenderE2eTest, RenderingRunDrawsTheCommandLineStructure) {
  test::TempDir dir;
  const fs::path out = dir.path / "cscl.png";
  auto run = RunZire({"--render", out.string(), "--workdir", dir.path.string(), "cscl"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  test::Image image;
  ASSERT_TRUE(test::ReadPng(out, image));
  ExpectCsClPicture(image);
}

TEST(RenderE2eTest, HeadlessScreenshotShowsTheSamePicture) {
  test::TempDir dir;
  const fs::path shot = dir.path / "shot.png", work = dir.path / "work";
  fs::create_directories(work);
  test::WriteText(dir.path / "script", "shot " + shot.string() + "\n");
  auto run = RunZire({"--headless", "--script", (dir.path / "script").string(), "--workdir",
                      work.string(), "CSCL.CEL"});
  EXPECT_EQ(run.status, 0) << run.err;
  test::Image image;
  ASSERT_TRUE(test::ReadPng(shot, image));
  ExpectCsClPicture(image);
}

TEST(RenderE2eTest, ACellWithoutShapeIsRefusedWithItsMessage) {
  test::TempDir dir;
  fs::create_directories(dir.path / "CELL");
  test::WriteText(dir.path / "CELL" / "FLAT.CEL",
                  "CELL  4.0  4.0  4.0  0.0  90.0  90.0\r\nNATOM    1\r\n"
                  "Fe    26  0.0  0.0  0.0  0.0\r\nRGNR    1\r\n");
  const fs::path out = dir.path / "flat.png";
  auto run = RunZire({"--render", out.string(), "--workdir", dir.path.string(), "flat"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cell error: alpha must not be 0 or 180 degrees!"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace zire
