// Screenshots of real structures from the bundled cells: caesium chloride loaded, generated
// and drawn in a working directory set up from data/, the screen written as a PNG and read
// back, in mono, with perspective, as a stereo pair and without the cell box.
//
// CsCl: a = 4.123 A, Cs (colour 5, radius 2.44) at the corners, Cl (colour 10, radius 1.02)
// in the centre. At zoom 10 the cell box is the square 100 pixels around the screen point
// (352, 250); Cs discs have r = 59, the Cl disc r = 25.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/files.h"
#include "device/screenshot.h"
#include "model/spacegroup.h"
#include "options/settings_file.h"
#include "render/redraw.h"        // Redraw
#include "shell/open.h"           // LoadSpaceGroup
#include "shell/view_commands.h"  // ResetView, InitView
#include "support/test_support.h"
#include "view_fixture.h"

namespace zire {
namespace {

constexpr int kCs = 5, kCl = 10, kCell = 7, kPaper = 8, kWhite = 15;

class RenderScreensTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetupWorkDir(ZIRE_DATA_DIR);
    ReadSettings();
    ResetView();
    Model().cellFileName = "CSCL.CEL";
    OrFail(LoadCellFile());
    OrFail(LoadSpaceGroup());
  }
  void TearDown() override {
    SetWorkDir(".");
    ViewTest::TearDown();
  }
  // Draws and takes the screenshot the way a user sees it.
  test::Image Shot(const std::string& name) {
    Redraw(9, 0, 0);
    const std::filesystem::path file = dir.path / (name + ".png");
    std::string error;
    EXPECT_TRUE(WriteScreenPng(file, &error)) << error;
    test::Image image;
    EXPECT_TRUE(test::ReadPng(file, image));
    return image;
  }
  static ::testing::AssertionResult Is(const test::Image& image, int x, int y, int colour) {
    if (image.At(x, y) == test::StandardRgb(colour)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is not colour " << colour;
  }
  static int Count(const test::Image& image, int colour) {
    int n = 0;
    for (int y = 56; y <= 442; ++y) {
      for (int x = 76; x <= 625; ++x) n += image.At(x, y) == test::StandardRgb(colour);
    }
    return n;
  }

  struct WorkDir {
    WorkDir() { SetWorkDir(path.path); }
    test::TempDir path;
  } work;
  test::TempDir& dir = work.path;
};

TEST_F(RenderScreensTest, MonoPictureShowsAtomsEdgesAndTheAxisCross) {
  ASSERT_EQ(Model().atomTable.count, 0);
  test::Image image = Shot("mono");
  EXPECT_EQ(Model().atomTable.count, 9);  // eight corners and the centre
  EXPECT_TRUE(Is(image, 352, 250, kCl));
  EXPECT_TRUE(Is(image, 252, 150, kCs));  // the corners, one Cs nearest in each
  EXPECT_TRUE(Is(image, 452, 350, kCs));
  EXPECT_TRUE(Is(image, 352 - 59, 150, kCs));
  EXPECT_TRUE(Is(image, 352 + 59, 350, kCs));
  EXPECT_TRUE(Is(image, 352, 150, kCell));  // the middle of the top edge and of the others
  EXPECT_TRUE(Is(image, 252, 250, kCell));
  EXPECT_TRUE(Is(image, 352, 350, kCell));
  EXPECT_TRUE(Is(image, 452, 250, kCell));
  EXPECT_TRUE(Is(image, 352, 149, kPaper));  // the underlay around the edge
  EXPECT_TRUE(Is(image, 402, 250, kPaper));
  EXPECT_TRUE(Is(image, 106, 76, kCell));  // the axis cross: c up, b right
  EXPECT_TRUE(Is(image, 116, 86, kCell));
  EXPECT_GT(Count(image, kWhite), 20);  // the highlights
}

TEST_F(RenderScreensTest, PerspectiveSpreadsTheFrontFaceAndShrinksTheBack) {
  View().PerspectiveOn = true;  // m = 135: the front face at 108 pixels, the back at 93
  test::Image image = Shot("perspective");
  EXPECT_TRUE(Is(image, 352, 250, kCl));
  EXPECT_TRUE(Is(image, 352, 250 - 108, kCell));
  EXPECT_TRUE(Is(image, 352, 250 - 93, kCell));
  EXPECT_TRUE(Is(image, 352, 250 - 100, kPaper));
  EXPECT_TRUE(Is(image, 352 - 108, 250 - 108, kCs));       // a front corner atom
  EXPECT_TRUE(Is(image, 352 - 108 - 60, 250 - 108, kCs));  // r = 59 * 1.08 = 64
  EXPECT_TRUE(Is(image, 106, 76, kCell));
}

TEST_F(RenderScreensTest, StereoShowsTwoHalfSizePicturesWithoutHighlights) {
  View().StereoOn = true;
  StartStereo();
  test::Image image = Shot("stereo");
  for (int centre : {352 - 130, 352 + 130}) {
    SCOPED_TRACE(centre);
    EXPECT_TRUE(Is(image, centre, 250, kCl));
    EXPECT_TRUE(Is(image, centre, 250 - 50, kCell));
  }
  EXPECT_TRUE(Is(image, 352 - 130 - 50, 200, kCs));  // the unturned left-hand picture
  EXPECT_TRUE(Is(image, 352 - 130 - 50, 300, kCs));
  EXPECT_TRUE(Is(image, 352, 250, kPaper));  // nothing between the two
  EXPECT_EQ(Count(image, kWhite), 0);
  EXPECT_TRUE(Is(image, 106, 76, kCell));
}

TEST_F(RenderScreensTest, WithoutTheBoxOnlyTheAxisCrossIsInTheCellColour) {
  View().ShowCellBox = false;
  test::Image image = Shot("nobox");
  EXPECT_TRUE(Is(image, 352, 150, kPaper));
  EXPECT_TRUE(Is(image, 252, 250, kPaper));
  EXPECT_TRUE(Is(image, 352, 250, kCl));
  EXPECT_TRUE(Is(image, 106, 76, kCell));
  EXPECT_TRUE(Is(image, 116, 86, kCell));
  int cross = 0;
  for (int y = 56; y <= 96; ++y) {
    for (int x = 96; x <= 136; ++x) cross += image.At(x, y) == test::StandardRgb(kCell);
  }
  EXPECT_EQ(Count(image, kCell), cross);
}

TEST_F(RenderScreensTest, TheSameDrawingGivesTheSamePicture) {
  test::Image first = Shot("first");
  ResetRandom();
  test::Image second = Shot("second");
  EXPECT_TRUE(first.rgb == second.rgb);  // the fixed seed repeats the highlights
}

}  // namespace
}  // namespace zire
