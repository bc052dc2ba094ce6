// The commands of the main loop in-process: the click map, the gate, the command panel, the
// triple parser, fit to window, the zoom and stereo rules, the paper colour, the prompts'
// texts and the text-file copy.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/files.h"
#include "render/redraw.h"  // Redraw
#include "shell/commands.h"
#include "shell/copy_file.h"
#include "shell/view_commands.h"  // ResetView, InitView
#include "support/test_support.h"
#include "ui/screen_save.h"
#include "view_fixture.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// Regions may overlap: the exit box lies on the menu bar and wins there. The points in pairs pin
// down both sides of an edge, such as x 74 and 75 at the left of the picture and 624 and 625 at
// its right.
TEST(ClickMapTest, MainScreenRegionsWithStrictBoundsAndLastMatchWins) {
  struct Case {
    int x, y;
    CommandCode code;
  };
  const Case cases[] = {
      {40, 65, kRotateAxis2},
      {40, 98, kRotateAxis3},
      {40, 131, kRotateAxis1},
      {12, 100, kSetAngle},
      {40, 165, kShiftUp},
      {40, 197, kShiftDown},
      {40, 231, kShiftRight},
      {40, 264, kShiftLeft},
      {12, 200, kSetCellRange},
      {40, 297, kZoomOut},
      {40, 330, kZoomIn},
      {40, 362, kStereoCloser},
      {40, 395, kStereoFarther},
      {12, 380, kStereoToggle},
      {40, 440, kPaperColour},
      {590, 8, kExit},
      {12, 310, kSetZoomFactor},
      {12, 440, kBoxToggle},
      {95, 462, kOpenCell},
      {150, 462, kOpenXyz},
      {350, 250, kPictureClick},
      {218, 462, kCommandPanel},
      {290, 462, kOptions},
      {367, 462, kMeasureAngle},
      {444, 462, kMeasureDistance},
      {520, 462, kBondsMenu},
      {596, 462, kPostScript},
      // The exit box at (541, 15); one row lower it is the menu bar.
      {541, 15, kExit},
      {541, 16, kMenuBar},
      {300, 8, kMenuBar},
      // Bounds are strict: x 25 and 55 are outside the column, and so is y 0.
      {25, 65, kNoCommand},
      {55, 65, kNoCommand},
      {26, 65, kRotateAxis2},
      {54, 79, kRotateAxis2},
      {40, 80, kNoCommand},
      {300, 0, kNoCommand},
      {40, 181, kNoCommand},
      {40, 214, kNoCommand},
      // Between the side bars and buttons nothing answers.
      {12, 278, kSetCellRange},
      {12, 279, kNoCommand},
      {12, 280, kNoCommand},
      {12, 281, kSetZoomFactor},
      {12, 147, kNoCommand},
      {12, 148, kNoCommand},
      {12, 150, kSetCellRange},
      {12, 412, kNoCommand},
      {12, 409, kStereoToggle},
      {12, 414, kBoxToggle},
      {40, 467, kPaperColour},
      {40, 468, kNoCommand},
      {256, 462, kNoCommand},
      {119, 467, kOpenCell},
      {119, 468, kNoCommand},
      {630, 468, kPostScript},
      {74, 100, kNoCommand},
      {75, 100, kPictureClick},
      {624, 440, kPictureClick},
      {625, 440, kNoCommand},
      {300, 455, kNoCommand},
      {600, 200, kPictureClick},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapClickToCommand(kMainScreen, c.x, c.y), c.code) << c.x << ", " << c.y;
  }
}

// In kind 5 the rows are 20 pixels apart, and the top one at y 320 gives 5, followed after a gap
// at 340 by 1 to 4. The exit box belongs to the main screen; with kind 4 the same point is plain
// menu bar.
TEST(ClickMapTest, DialogKindsGetTheirRowsAndOtherKindsOnlyTheMenuBar) {
  struct Case {
    int kind, x, y;
    CommandCode code;
  };
  const Case cases[] = {{5, 500, 320, 5},       {5, 500, 340, 0}, {5, 500, 360, 1},
                        {5, 500, 380, 2},       {5, 500, 400, 3}, {5, 500, 420, 4},
                        {5, 403, 320, 0},       {5, 619, 320, 0}, {5, 500, 329, 0},
                        {5, 500, 10, kMenuBar}, {5, 40, 65, 0},   {4, 40, 65, 0},
                        {4, 590, 8, kMenuBar},  {0, 350, 250, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MapClickToCommand(c.kind, c.x, c.y), c.code) << c.kind << ": " << c.x << ", " << c.y;
  }
}

// The third value is the button: 1 left, 2 right, 3 both. A right click up to x 70 goes through
// the normal map, which has nothing at (70, 65). Beyond it the panel takes precedence, even over
// the exit.
TEST(ClickMapTest, RightClickRightOfX70OpensTheCommandPanel) {
  EXPECT_EQ(CommandOfClick({70, 65, 2}), kNoCommand);
  EXPECT_EQ(CommandOfClick({40, 65, 2}), kRotateAxis2);  // a right click on a button
  EXPECT_EQ(CommandOfClick({71, 65, 2}), kCommandPanel);
  EXPECT_EQ(CommandOfClick({590, 8, 2}), kCommandPanel);  // also on the exit box
  EXPECT_EQ(CommandOfClick({350, 250, 2}), kCommandPanel);
  EXPECT_EQ(CommandOfClick({350, 250, 3}), kPictureClick);  // both buttons: not a right click
  EXPECT_EQ(CommandOfClick({350, 250, 1}), kPictureClick);
}

// Each word is converted by itself. A bad one counts as 0 and the words after it keep their
// places, so "X 2 3" gives 0, 2, 3. Missing words are 0, further ones are ignored, and a comma
// makes the whole word bad.
TEST(ParseTripleTest, ValuesSeparatedByBlanks) {
  struct Case {
    const char* text;
    std::array<double, 3> values;
  };
  const Case cases[] = {{"0 0 0", {0, 0, 0}},
                        {"1 1 1", {1, 1, 1}},
                        {"1", {1, 0, 0}},
                        {"", {0, 0, 0}},
                        {"   2.5   -1   .5", {2.5, -1, 0.5}},
                        {"2 0 0", {2, 0, 0}},
                        {"1 2 3 4 5", {1, 2, 3}},
                        {"X 2 3", {0, 2, 3}},
                        {"1,5 2 3", {0, 2, 3}},
                        {"+1 -2 1E1", {1, -2, 10}},
                        {"1.2.3 - +", {0, 0, 0}},
                        {"1  2", {1, 2, 0}},
                        {"+-1 2 3", {0, 2, 3}},
                        {"1E999 2 3", {0, 2, 3}}};
  for (const Case& c : cases) {
    auto v = ParseTriple(c.text);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(v[i], c.values[i]) << '"' << c.text << '"' << i;
  }
}

// The prompts round to one decimal. 7.25 lies exactly between two results in binary and comes out
// as 7.2, the even digit. The \xF8 is a single byte, and its escape ends at the bracket, which is
// no hex digit.
TEST(PromptTextTest, AngleAndZoomFactorShowTheirCurrentValues) {
  EXPECT_EQ(AnglePrompt(15), "Set Angle in [15.0 \xF8]: ");
  EXPECT_EQ(AnglePrompt(7.25f), "Set Angle in [7.2 \xF8]: ");
  EXPECT_EQ(AnglePrompt(120), "Set Angle in [120.0 \xF8]: ");
  EXPECT_EQ(ZoomFactorPrompt(1.4f), "zoom factor [1.4 ]: ");
  // Entry 6 changes with the flag and names what choosing it would do, not the present state.
  EXPECT_EQ(CommandPanelEntries(false)[6], "perspective");
  EXPECT_EQ(CommandPanelEntries(true)[6], "no perspective");
  EXPECT_EQ(CommandPanelEntries(false)[10], "rename clip.xyz");
}

// The view fixture with a structure of a cubic 10 A cell, an atom list and scripted input.
class CommandTest : public test::ViewTest {
 protected:
  void SetUp() override {
    test::ViewTest::SetUp();
    SetWorkDir(dir.path);
    // Equal edges and right angles turn fractions into view units by one factor: 0.05 of an edge
    // counts as 1 unit in the tests below.
    SetCell(10, 10, 10, 90, 90, 90);
  }
  // The working directory is global. Left alone, it would still name this test's temporary folder
  // when the next test runs.
  void TearDown() override {
    test::ViewTest::TearDown();
    SetWorkDir(".");
  }
  // A failed ASSERT leaves just this helper, not the test that called it; the test then carries on
  // with its failure recorded.
  void Script(const std::string& lines) { ASSERT_TRUE(test::StartScript(dir.path, lines)); }
  // Hands every command the same left click at (0, 0), which suits commands whose effect does not
  // depend on the place clicked.
  static void Run(CommandCode code) { RunCommand(code, MouseResult{0, 0, 1}); }
  test::TempDir dir;
};

TEST_F(CommandTest, GateRefusesAllButTheFileCommandsAndTheExitUntilALoad) {
  Script("");
  for (CommandCode code : {kRotateAxis2, kNoCommand, kMenuBar, kCommandPanel, kPictureClick}) {
    std::vector<uint8_t> before(Graphics().pixels.begin(), Graphics().pixels.end());
    // An exact 500 is possible because the scripted clock moves by the waits asked for. Real time
    // would add the cost of drawing.
    int64_t start = MonotonicMs();
    EXPECT_FALSE(PassGate(code)) << code;
    EXPECT_EQ(MonotonicMs() - start, 500) << "the message is flashed for 500 ms";
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Graphics().pixels.begin()));
    EXPECT_FALSE(Shell().InputLoaded);
  }
  for (CommandCode code : {kOpenCell, kOpenXyz, kExit}) {
    // Passing the gate opens it for good, so it is closed again for each command. Without this the
    // first success would let the others through.
    ResetShell();
    EXPECT_TRUE(PassGate(code)) << code;
    // The flag is set by the gate itself, before any file is read; even kExit sets it.
    EXPECT_TRUE(Shell().InputLoaded);
    EXPECT_TRUE(PassGate(kRotateAxis2)) << "once loaded, everything passes";
  }
}

TEST_F(CommandTest, FitToWindowScalesTheFarthestAtomToNinetyPercent) {
  SetAtoms({Atom(0.5f, 0.55f, 0.5f)});  // 1 view unit right of the centre: 10 pixels
  View().ShiftX = 30;
  View().ShiftY = -20;
  // The atoms are drawn at the old zoom first, and the fit then scales that zoom. At zoom 10 the
  // atom is 10 pixels from the centre, which gives 10 * 248.4 / 10 = 248.4.
  Redraw(9, 0, 0);
  FitToWindow();
  EXPECT_FLOAT_EQ(View().Zoom, 248.4f);
  EXPECT_EQ(View().ShiftX, 0);
  EXPECT_EQ(View().ShiftY, 0);

  // Vertical extent larger in proportion: 174.6 over it.
  SetAtoms({Atom(0.5f, 0.55f, 0.6f)});  // 1 unit right, 2 units up
  View().Zoom = 10;
  Redraw(9, 0, 0);
  FitToWindow();
  // The atom is 10 pixels to the right and 20 up. The height allows a factor of 174.6 / 20 = 8.73
  // and the width 248.4 / 10 = 24.84; the smaller one wins, and the zoom becomes 87.3.
  EXPECT_FLOAT_EQ(View().Zoom, 10 * 174.6f / 20);

  // Every atom at the centre: nothing to fit, the zoom stays.
  SetAtoms({Atom(0.5f, 0.5f, 0.5f), Atom(0.7f, 0.5f, 0.5f)});  // the second in depth only
  // Both extents on the screen are 0 here. Dividing by them would give an infinite zoom, so this
  // case must be left out of the scaling.
  View().Zoom = 12.5f;
  Redraw(9, 0, 0);
  FitToWindow();
  EXPECT_FLOAT_EQ(View().Zoom, 12.5f);
}

TEST_F(CommandTest, ZoomStepsStopAtTheirBoundsAfterPassingThem) {
  SetAtoms({Atom(0.5f, 0.5f, 0.5f)});
  Redraw(9, 0, 0);
  // A reference to the shared view state: values set here are what the commands see, and their
  // changes can be read back through it.
  ViewState& v = View();
  v.Zoom = 1499;
  Run(kZoomIn);
  EXPECT_FLOAT_EQ(v.Zoom, 1499 * 1.4f);  // below the bound: multiplied past it
  Run(kZoomIn);
  EXPECT_FLOAT_EQ(v.Zoom, 1499 * 1.4f);  // above it: nothing
  // The bound is tested before the step. From 1.5 one step is allowed and gives about 1.07; the
  // next is refused although the zoom is still above 1.
  v.Zoom = 1.5f;
  Run(kZoomOut);
  EXPECT_FLOAT_EQ(v.Zoom, 1.5f / 1.4f);
  Run(kZoomOut);
  EXPECT_FLOAT_EQ(v.Zoom, 1.5f / 1.4f);

  // Stereo zooms its own zoom, with the bound 500 for zooming in.
  v.StereoOn = true;
  // The ordinary zoom gets a known value so that the check at the end of this part can show that
  // stereo steps leave it alone.
  v.Zoom = 10;
  v.StereoZoom = 499;
  Run(kZoomIn);
  EXPECT_FLOAT_EQ(v.StereoZoom, 499 * 1.4f);
  Run(kZoomIn);
  EXPECT_FLOAT_EQ(v.StereoZoom, 499 * 1.4f);
  v.StereoZoom = 1.41f;
  Run(kZoomOut);
  Run(kZoomOut);
  EXPECT_FLOAT_EQ(v.StereoZoom, 1.41f / 1.4f);
  EXPECT_FLOAT_EQ(v.Zoom, 10);

  // A zoom factor of 0 (a prompt answered with text) leaves the zoom alone, and so does a
  // step beyond the largest number.
  v.StereoOn = false;
  // Zooming out divides by the factor and zooming in multiplies by it. With 0 the first would give
  // infinity and the second a zoom of 0, and both steps are dropped.
  v.ZoomFactor = 0;
  Run(kZoomOut);
  Run(kZoomIn);
  EXPECT_FLOAT_EQ(v.Zoom, 10);
  v.ZoomFactor = std::numeric_limits<float>::max();
  Run(kZoomIn);
  EXPECT_FLOAT_EQ(v.Zoom, 10);
  // Zooming in by this factor would overflow, but dividing by it gives about 2.9e-38, still a
  // normal float, so this step is carried out.
  Run(kZoomOut);
  EXPECT_FLOAT_EQ(v.Zoom, 10 / std::numeric_limits<float>::max());
}

TEST_F(CommandTest, StereoPairCloserStopsAtTwentyAndFartherHasNoLimit) {
  SetAtoms({Atom(0.5f, 0.5f, 0.5f)});
  Redraw(9, 0, 0);
  ViewState& v = View();
  v.StereoSeparation = 21;
  Run(kStereoCloser);
  EXPECT_EQ(v.StereoSeparation, 21) << "stereo is off: nothing";
  v.StereoOn = true;
  // The separation is compared with 20 before 20 is taken off: 21 passes and becomes 1, while 1
  // and exactly 20 are refused.
  Run(kStereoCloser);
  EXPECT_EQ(v.StereoSeparation, 1);
  Run(kStereoCloser);
  EXPECT_EQ(v.StereoSeparation, 1);
  v.StereoSeparation = 20;
  Run(kStereoCloser);
  EXPECT_EQ(v.StereoSeparation, 20);
  Run(kStereoFarther);
  Run(kStereoFarther);
  EXPECT_EQ(v.StereoSeparation, 60);
  // Another 20 would make 32780, beyond the 16-bit maximum of 32767, and the step is dropped as a
  // whole.
  v.StereoSeparation = 32760;
  Run(kStereoFarther);
  EXPECT_EQ(v.StereoSeparation, 32760) << "the largest separation stays instead of wrapping";
}

TEST_F(CommandTest, StereoStepsTurnThePairByHalfTheStereoAngle) {
  SetAtoms({Atom(0.5f, 0.6f, 0.5f)});  // 2 units right of the centre
  Redraw(9, 0, 0);
  View().StereoOn = true;
  View().StereoAngle = 3;
  Run(kStereoCloser);
  // A reference into the atom table, whose atoms count from 1, so the checks below read the
  // position after each command. p[1] points right and p[0] is the depth.
  const auto& p = Model().atomTable.pos[1];
  // Sense 1: the negative angle, -1.5 degrees about the vertical axis.
  EXPECT_NEAR(p[1], 2 * std::cos(1.5 * 0.01745329252), 1e-5);
  EXPECT_NEAR(p[0], 2 * std::sin(-1.5 * 0.01745329252), 1e-5);
  // Farther turns the same way as closer. The two steps add up to -3 degrees and do not cancel,
  // and the depth goes from about -0.052 to -0.105.
  Run(kStereoFarther);
  EXPECT_NEAR(p[0], 2 * std::sin(-3 * 0.01745329252), 1e-5);
}

TEST_F(CommandTest, PaperColourCyclesFromFifteenToBlack) {
  SetAtoms({Atom(0.5f, 0.5f, 0.5f)});
  Redraw(9, 0, 0);
  CurrentSettings().PaperColor = 14;
  Run(kPaperColour);
  EXPECT_EQ(CurrentSettings().PaperColor, 15);
  // Pixels are stored row by row, 640 to a row, so the point (x, y) is at y * 640 + x. This is
  // (40, 440), where a click gives kPaperColour.
  EXPECT_EQ(Graphics().pixels[440 * 640 + 40], 15);  // the swatch
  EXPECT_EQ(Graphics().pixels[60 * 640 + 600], 15);  // the picture
  Run(kPaperColour);
  EXPECT_EQ(CurrentSettings().PaperColor, 0);
  EXPECT_EQ(Graphics().pixels[440 * 640 + 40], 0);
  EXPECT_EQ(Graphics().pixels[60 * 640 + 600], 0);
  // The result must be black, not the next number folded into the palette, which would be 201 % 16
  // = 9.
  CurrentSettings().PaperColor = 200;  // out of range from a configuration file
  Run(kPaperColour);
  EXPECT_EQ(CurrentSettings().PaperColor, 0);
}

TEST_F(CommandTest, CommandPanelRowsByTheirTopPixel) {
  struct Case {
    std::string click;
    CommandCode code;
  };
  // The left-click codes fit 300 + (y - 50) / 14 in integer division: y 77 gives 301 and y 78
  // gives 302. Clicks above or below the rows still yield a number, such as 298 at y 20. The right
  // click gives 301, though its row would be 317.
  const Case cases[] = {{"click 160 63", 300},           {"click 160 64", 301},
                        {"click 160 77", 301},           {"click 160 78", 302},
                        {"click 160 245", 313},          {"click 160 400", 325},
                        {"click 160 20", 298},           {"click 160 300 right", 301},
                        {"click 85 100", kPanelOutside}, {"click 235 100", kPanelOutside},
                        {"click 86 100", 303},           {"click 234 100 middle", 303}};
  for (const Case& c : cases) {
    Script(c.click + "\n");
    test::FreshScreen();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) PutPixel(x, y, (x + y) % 16);
    }
    std::vector<uint8_t> before(Graphics().pixels.begin(), Graphics().pixels.end());
    EXPECT_EQ(ShowCommandPanel(), c.code) << c.click;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Graphics().pixels.begin())) << c.click;
    EXPECT_EQ(MouseHideCounter(), 0);
    StopHeadless();
  }
}

TEST_F(CommandTest, CopyTextFileCopiesLinesCutToTheirLimit) {
  fs::create_directories(dir.path / "XYZ");
  std::string longLine(300, 'x');
  // The source mixes LF and CR LF, has a line of 300 characters and lacks the last line end. The
  // copy has CR LF after each line and the long line cut to 255, with the rest dropped rather than
  // carried over.
  test::WriteText(dir.path / "clip.xyz", "2\nclip\r\nSi 0 0 0\n" + longLine + "\nlast");
  Script("");
  EXPECT_TRUE(CopyTextFile("clip.xyz", "XYZ\\COPY.xyz"));
  EXPECT_EQ(test::ReadText(dir.path / "XYZ" / "COPY.xyz"),
            "2\r\nclip\r\nSi 0 0 0\r\n" + std::string(255, 'x') + "\r\nlast\r\n");
  // Replacing an existing target.
  test::WriteText(dir.path / "clip.xyz", "");
  // An empty source gives an empty target: the old text is gone and no stray line end is written.
  EXPECT_TRUE(CopyTextFile("clip.xyz", "XYZ\\COPY.xyz"));
  EXPECT_EQ(test::ReadText(dir.path / "XYZ" / "COPY.xyz"), "");
}

TEST_F(CommandTest, CopyTextFileReportsAMissingSourceAndAnUnwritableTarget) {
  // The failed copy waits for a click on its message, so the script has to supply one after taking
  // the shot.
  Script("shot " + (dir.path / "missing.png").string() + "\nclick 300 300\n");
  test::FreshScreen();
  EXPECT_FALSE(CopyTextFile("clip.xyz", "XYZ\\COPY.xyz"));
  EXPECT_FALSE(fs::exists(dir.path / "XYZ" / "COPY.xyz"));
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(dir.path / "missing.png", shot));
  EXPECT_EQ(shot.At(125, 305), test::StandardRgb(8));  // the waiting message box
  StopHeadless();

  // No XYZ folder: the copy cannot be written; a message says so and nothing is left.
  test::WriteText(dir.path / "clip.xyz", "1\n");
  Script("click 300 300\n");
  EXPECT_FALSE(CopyTextFile("clip.xyz", "XYZ\\COPY.xyz"));
  EXPECT_FALSE(fs::exists(dir.path / "XYZ"));
  // The source is unchanged after the failed copy.
  EXPECT_EQ(test::ReadText(dir.path / "clip.xyz"), "1\n");
}

}  // namespace
}  // namespace zire
