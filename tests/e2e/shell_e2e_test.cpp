// The program through its main loop, run headless on scripts of clicks and keys: what the
// user sees (screenshots read back pixel by pixel and character by character) and gets
// (files), for every command the loop runs itself.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/view_commands.h"  // ResetView, InitView
#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

class ShellE2eTest : public test::E2eTest {};

TEST_F(ShellE2eTest, GateRefusesCommandsUntilAStructureIsOpened) {
  // Before a load every command but "*.cel", "*.xyz" and the exit box flashes
  // "!!!  Load Inputfile First  !!!" for half a second (the window test sees it) and changes
  // nothing: no rotation, no paper colour, no panel, no prompt.
  Run(Shot("start") + kRotate1 + kSwatch + Click(350, 250, "right") + kAngle + kZoomIn +
      Click(350, 250) + Shot("refused") + kOpenCel + Shot("chooser") + Click(200, 130) +
      Shot("loaded") + kSwatch + Shot("swatch"));
  Image start = Screen("start");
  EXPECT_EQ(Differences(start, Screen("refused")), 0);
  EXPECT_EQ(ReadText(start, 70, 32, 6, 7), "file: ");
  EXPECT_EQ(ColourAt(start, kCentreX, kCentreY), 8);  // the empty picture area
  // "*.cel" passes the gate: the list of cell files, NACL.CEL in column 2, row 4.
  Image chooser = Screen("chooser");
  EXPECT_EQ(ColourAt(chooser, 23, 100), 14);
  EXPECT_EQ(ReadText(chooser, 200, 125, 8, 7), "NACL.CEL");
  Image loaded = Screen("loaded");
  EXPECT_EQ(ReadText(loaded, 70, 32, 14, 7), "file: NACL.CEL");
  EXPECT_EQ(AtomsField(loaded), "atoms: 27 ");
  EXPECT_TRUE(fs::exists(work / "REPORT" / "NACL.out"));
  // Now the paper colour button works: dark grey (8) becomes light blue (9).
  EXPECT_EQ(ColourAt(loaded, 620, 437), 8);
  EXPECT_EQ(ColourAt(Screen("swatch"), 620, 437), 9);
  EXPECT_EQ(ColourAt(Screen("swatch"), 40, 440), 9);
}

TEST_F(ShellE2eTest, ChoosingNothingBeforeALoadKeepsTheProgramRunning) {
  // "*.cel" and "*.xyz" with a click beside the names and no file open yet: nothing is
  // loaded and the program goes on (a file that does not exist would end it).
  Run(kOpenCel + Click(600, 400) + Shot("cel") + kOpenXyz + Click(600, 400) + Shot("xyz"));
  for (const char* name : {"cel", "xyz"}) {
    Image after = Screen(name);
    EXPECT_EQ(ReadText(after, 70, 32, 6, 7), "file: ") << name;
    EXPECT_EQ(ColourAt(after, kCentreX, kCentreY), 8) << name;  // the empty picture area
  }
}

TEST_F(ShellE2eTest, CommandLineFileIsOpenedAndDrawn) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Shot("open"), "rot");
  Image open = Screen("open");
  EXPECT_EQ(ReadText(open, 70, 32, 13, 7), "file: ROT.CEL");
  EXPECT_EQ(AtomsField(open), "atoms: 2  ");
  Blob carbon = Carbon(open), iron = Iron(open);
  EXPECT_EQ(carbon.x, kCentreX);
  EXPECT_EQ(carbon.y, kCentreY);
  EXPECT_EQ(iron.x, kCentreX + 50);  // 5 view units at zoom 10
  EXPECT_EQ(iron.y, kCentreY);
  // The cell box: 20 units wide, 200 pixels, in the cell colour.
  EXPECT_EQ(ColourAt(open, kCentreX - 100, kCentreY + 60), 7);
  EXPECT_EQ(ColourAt(open, kCentreX + 100, kCentreY - 60), 7);
}

TEST_F(ShellE2eTest, LeftAndRightButtonsRotateInOppositeSenses) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  // About the depth axis by 15 degrees: the iron at 5 units turns down for the left button
  // (negative angle) and up for the right one.
  Run(Shot("start") + kRotate1 + Shot("left") + Click(40, 131, "right") + Shot("back") +
          Click(40, 131, "right") + Shot("right") + kRotate1 + kRotate3 + Shot("vertical") +
          Click(40, 98, "right") + kRotate2 + Shot("horizontal"),
      "rot");
  Blob left = Iron(Screen("left")), right = Iron(Screen("right"));
  EXPECT_EQ(left.x, kCentreX + 48);  // 5 cos 15 units
  EXPECT_EQ(left.y, kCentreY + 13);  // 5 sin 15 units down
  EXPECT_EQ(right.x, kCentreX + 48);
  EXPECT_EQ(right.y, kCentreY - 13);
  EXPECT_EQ(Differences(Screen("back"), Screen("start")), 0);
  // About the vertical axis the iron turns towards the viewer and comes nearer the centre;
  // about the horizontal axis it stays where it is but the cell box turns.
  Blob vertical = Iron(Screen("vertical"));
  EXPECT_EQ(vertical.x, kCentreX + 48);
  EXPECT_EQ(vertical.y, kCentreY);
  Image horizontal = Screen("horizontal");
  EXPECT_EQ(Iron(horizontal).x, kCentreX + 50);
  EXPECT_GT(Differences(horizontal, Screen("start")), 100);
}

TEST_F(ShellE2eTest, HeldButtonRepeatsTheRotation) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  // The button held over three polls: four steps of 15 degrees, as four clicks give.
  Run("press 40 131\nwait 10\nwait 10\nwait 10\nrelease\n" + Shot("held") +
          Repeat(Click(40, 131, "right"), 4) + Shot("back") + Repeat(kRotate1, 4) + Shot("clicked"),
      "rot");
  Blob held = Iron(Screen("held"));
  EXPECT_EQ(held.x, kCentreX + 25);  // 5 cos 60 units
  EXPECT_EQ(held.y, kCentreY + 43);  // 5 sin 60 units down
  EXPECT_EQ(Differences(Screen("held"), Screen("clicked")), 0);
  EXPECT_EQ(Iron(Screen("back")).y, kCentreY);
}

TEST_F(ShellE2eTest, ShiftsMoveThePictureByFiftyPixels) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(kMoveUp + Shot("up") + kMoveDown + kMoveDown + Shot("down") + kMoveRight + Shot("right") +
          kMoveLeft + kMoveLeft + Shot("left"),
      "rot");
  struct Want {
    const char* shot;
    int x, y;
  };
  for (const Want& w :
       {Want{"up", 0, -50}, Want{"down", 0, 50}, Want{"right", 50, 50}, Want{"left", -50, 50}}) {
    Blob carbon = Carbon(Screen(w.shot));
    EXPECT_EQ(carbon.x, kCentreX + w.x) << w.shot;
    EXPECT_EQ(carbon.y, kCentreY + w.y) << w.shot;
  }
}

TEST_F(ShellE2eTest, ZoomOutStopsBelowItsBound) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  // 10 / 1.4^6 = 1.33: the sixth step passes 1.4, the seventh does nothing.
  Run(kZoomIn + Shot("in") + kZoomOut + Repeat(kZoomOut, 5) + Shot("out5") + kZoomOut +
          Shot("out6") + kZoomOut + Shot("out7"),
      "rot");
  EXPECT_EQ(Iron(Screen("in")).x, kCentreX + 70);  // 5 units at zoom 14
  EXPECT_GT(Differences(Screen("out5"), Screen("out6")), 0);
  EXPECT_EQ(Differences(Screen("out6"), Screen("out7")), 0);
}

TEST_F(ShellE2eTest, ZoomInStopsAboveItsBound) {
  // Small discs and an iron atom only 0.1 unit from the carbon, so both stay in the picture
  // near zoom 1500: 10 * 1.4^14 = 1111, 1.4^15 gives 1556 (the last step), then nothing.
  Configure(0.01, 3);
  Cell("ZOOM.CEL", TwoAtomCell("0.505"));
  Run(Repeat(kZoomIn, 14) + Shot("in14") + kZoomIn + Shot("in15") + kZoomIn + Shot("in16"), "zoom");
  EXPECT_EQ(Iron(Screen("in14"), 400).x, kCentreX + 111);
  EXPECT_EQ(Iron(Screen("in15"), 400).x, kCentreX + 156);
  EXPECT_EQ(Differences(Screen("in15"), Screen("in16")), 0);
}

TEST_F(ShellE2eTest, ZoomFactorAndAnglePrompts) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(kFactor + "wait 0\n" + Shot("factor") + Answer("2") + kZoomIn + Shot("doubled") + kAngle +
          "wait 0\n" + Shot("angle") + Answer("90") + kRotate1 + Shot("turned") + kFactor +
          Answer("") + kZoomOut + Shot("again"),
      "rot");
  // The prompts after a direct click: whole-screen viewport, text at (130, 237).
  EXPECT_EQ(ReadText(Screen("factor"), 130, 237, 20, 13), "zoom factor [1.4 ]: ");
  EXPECT_EQ(Iron(Screen("doubled")).x, kCentreX + 100);  // 5 units at zoom 20
  EXPECT_EQ(ReadText(Screen("angle"), 130, 237, 23, 13), "Set Angle in [15.0 \xF8]: ");
  Blob turned = FindBlob(Screen("turned"), {kIron, 15}, kLeft, kCentreY + 10, kRight, kBottom);
  EXPECT_EQ(turned.x, kCentreX);  // a quarter turn: straight down, 100 pixels
  EXPECT_EQ(turned.y, kCentreY + 100);
  // An empty answer keeps the factor 2: back to zoom 10.
  Blob again = FindBlob(Screen("again"), {kIron, 15}, kLeft, kCentreY + 10, kRight, kBottom);
  EXPECT_EQ(again.y, kCentreY + 50);
}

TEST_F(ShellE2eTest, StereoOnAndOffWithTheSideLabel) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(kStereo + Shot("on") + kCloser + Shot("closer") + kFarther + kFarther + Shot("farther") +
          kStereo + Shot("off"),
      "rot");
  Image on = Screen("on");
  // Two pictures at half the zoom, 130 pixels left and right of the centre.
  EXPECT_EQ(Carbon(on, kLeft, kCentreX).x, kCentreX - 130);
  EXPECT_EQ(Carbon(on, kCentreX, kRight).x, kCentreX + 130);
  // The label names the mode a click switches to: "Mono  " is a character shorter than
  // "Stereo " (the first character at the bottom); the arrows turn light cyan.
  EXPECT_EQ(Count(on, 9, 393, 16, 400, 3), 0);
  EXPECT_EQ(ColourAt(on, 33, 359), 11);
  EXPECT_EQ(ColourAt(on, 39, 392), 11);
  Image closer = Screen("closer");
  EXPECT_EQ(Carbon(closer, kLeft, kCentreX).x, kCentreX - 110);
  EXPECT_EQ(Carbon(closer, kCentreX, kRight).x, kCentreX + 110);
  Image farther = Screen("farther");
  EXPECT_EQ(Carbon(farther, kLeft, kCentreX).x, kCentreX - 150);
  EXPECT_EQ(Carbon(farther, kCentreX, kRight).x, kCentreX + 150);
  Image off = Screen("off");
  EXPECT_EQ(Carbon(off).x, kCentreX);
  EXPECT_GT(Count(off, 9, 393, 16, 400, 3), 4);  // "Stereo " again
  EXPECT_EQ(ColourAt(off, 33, 359), 7);
}

TEST_F(ShellE2eTest, CellBoxOffAndOn) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Shot("start") + kBox + Shot("off") + kBox + Shot("on"), "rot");
  Image start = Screen("start"), off = Screen("off");
  // The box edges (cell colour 7) go; the axis cross in the corner stays.
  EXPECT_GT(Count(start, kLeft, kTop + 60, kRight, kBottom, 7), 600);
  EXPECT_EQ(Count(off, kLeft, kTop + 60, kRight, kBottom, 7), 0);
  EXPECT_GT(Count(off, kLeft, kTop, kLeft + 80, kTop + 50, 7), 10);
  // Side label "nobox " while the box shows, "box  " (one character shorter) while not.
  EXPECT_GT(Count(start, 9, 453, 16, 460, 3), 4);
  EXPECT_EQ(Count(off, 9, 453, 16, 460, 3), 0);
  EXPECT_EQ(Differences(Screen("on"), start), 0);
}

TEST_F(ShellE2eTest, PaperColourCyclesFromWhiteToBlack) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Repeat(kSwatch, 7) + Shot("white") + kSwatch + Shot("black"), "rot");  // 8 + 7 = 15
  Image white = Screen("white"), black = Screen("black");
  for (auto [x, y] : {std::array<int, 2>{620, 437}, {80, 60}, {40, 440}}) {
    EXPECT_EQ(ColourAt(white, x, y), 15) << x << ", " << y;
    EXPECT_EQ(ColourAt(black, x, y), 0) << x << ", " << y;
  }
  EXPECT_EQ(Carbon(black).x, kCentreX);  // the structure is drawn on the new paper
}

TEST_F(ShellE2eTest, CellRangePromptsAndTheirDefaults) {
  // Rock salt: 27 atoms in the cell with its corners, faces and edges.
  Run(Shot("start") + kRange + Answer("") + Answer("0 0 0") + Shot("zeros") + kRange + Answer("") +
          Answer("2 0 0") + Shot("row") + kRange + Answer("1") + Answer("") + Shot("face") +
          Panel(kResetEntry) + Shot("reset"),
      "nacl");
  EXPECT_EQ(AtomsField(Screen("start")), "atoms: 27 ");
  EXPECT_EQ(AtomsField(Screen("zeros")), "atoms: 27 ");  // maxima 0 0 0 become 1 1 1
  // x 0..2, y and z 0: the 8 sites of the cell, two more sodium and one chlorine on the row.
  EXPECT_EQ(AtomsField(Screen("row")), "atoms: 11 ");
  // xmin 1 (ymin, zmin 0) to 1 1 1: the 8 sites and the 9 atoms of the face x = 1.
  EXPECT_EQ(AtomsField(Screen("face")), "atoms: 17 ");
  // The range went back to the whole cell for the next generation.
  EXPECT_EQ(AtomsField(Screen("reset")), "atoms: 27 ");
}

// The block of cells given on the command line is the block the prompts give, picture for
// picture; a high corner of 0 0 0 is 1 1 1 there too.
TEST_F(ShellE2eTest, RangeOptionDrawsWhatTheCellRangePromptsDraw) {
  Run(kRange + Answer("0 0 0") + Answer("2 2 1") + Shot("prompts"), "nacl");
  for (const auto& [range, shot] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"0", "0", "0", "2", "2", "1"}, "option"}, {{"0", "0", "0", "0", "0", "0"}, "zeros"}}) {
    test::WriteText(dir.path / "script", Shot(shot));
    std::vector<std::string> args = {"--script", (dir.path / "script").string(), "--workdir",
                                     work.string(), "--range"};
    args.insert(args.end(), range.begin(), range.end());
    args.push_back("nacl");
    const test::RunResult run = test::RunZire(args);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  EXPECT_EQ(AtomsField(Screen("option")), AtomsField(Screen("prompts")));
  EXPECT_EQ(Differences(Screen("option"), Screen("prompts")), 0);
  EXPECT_EQ(AtomsField(Screen("zeros")), "atoms: 27 ");
}

TEST_F(ShellE2eTest, FitToWindowPutsTheFarthestAtomAtNinetyPercent) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Cell("ONE.CEL", "CELL 10 10 10 90 90 90\r\nNATOM 1\r\nC     6 0.5 0.5 0.5 0\r\nRGNR 1\r\n");
  // 5 units at zoom 10 are 50 pixels: the zoom becomes 10 * 248.4 / 50, the iron lies 248
  // pixels right of the centre, and the shift is gone.
  Run(kMoveRight + Panel(kFitEntry) + Shot("fit"), "rot");
  Blob iron = Iron(Screen("fit"), 560);
  EXPECT_EQ(iron.x, kCentreX + 248);
  EXPECT_EQ(iron.y, kCentreY);
  EXPECT_EQ(Carbon(Screen("fit"), kLeft, 500).x, kCentreX);
  // One atom at the centre: nothing to fit, the picture stays.
  Run(Shot("one") + Panel(kFitEntry) + Shot("onefit"), "one");
  EXPECT_EQ(Differences(Screen("one"), Screen("onefit")), 0);
}

TEST_F(ShellE2eTest, ResetReturnsToTheStartView) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Shot("start") + kRotate1 + kRotate3 + kZoomIn + kMoveUp + kStereo + Panel(kResetEntry) +
          Shot("reset"),
      "rot");
  EXPECT_EQ(Differences(Screen("start"), Screen("reset")), 0);
}

TEST_F(ShellE2eTest, PerspectiveOnAndOff) {
  // A short eye distance (45 * 0.1 units) makes the perspective plain: the iron, turned
  // 1.3 units towards the viewer, spreads out from the centre.
  Configure(0.2, 0.1);
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(kRotate3 + Shot("flat") + Click(350, 250, "right") + Shot("panel") +
          Click(160, 70 + 14 * kPerspectiveEntry) + Shot("perspective") + Click(350, 250, "right") +
          Shot("panel2") + Click(160, 70 + 14 * kPerspectiveEntry) + Shot("flat2"),
      "rot");
  EXPECT_EQ(Iron(Screen("flat")).x, kCentreX + 48);
  EXPECT_EQ(Iron(Screen("perspective")).x, kCentreX + 68);  // 48.3 * 4.5 / (4.5 - 1.29)
  EXPECT_EQ(Differences(Screen("flat2"), Screen("flat")), 0);
  // The panel entry names what a click does.
  EXPECT_EQ(ReadText(Screen("panel"), 95, 67 + 14 * kPerspectiveEntry, 14, 3), "perspective   ");
  EXPECT_EQ(ReadText(Screen("panel2"), 95, 67 + 14 * kPerspectiveEntry, 14, 3), "no perspective");
}

TEST_F(ShellE2eTest, CommandPanelRowsFromTheirTopPixel) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  const std::string open = Click(350, 250, "right");
  // y 63 gives 300 and y 64 gives 301 ("quit"): both close the panel and do nothing; the
  // top row of "help" (y 77) still gives 301, the next (78) opens the help viewer.
  Run(Shot("start") + open + Shot("panel") + Click(160, 63) + Shot("y63") + open + Click(160, 64) +
          Shot("y64") + open + Click(160, 77) + Shot("y77") + open + Click(160, 78) + Shot("help") +
          Click(545, 420) + Shot("closed") + open + Click(350, 250, "right") + Shot("rightquit"),
      "rot");
  Image start = Screen("start"), panel = Screen("panel");
  EXPECT_EQ(ReadText(panel, 95, 67, 4, 3), "quit");
  EXPECT_EQ(ReadText(panel, 95, 67 + 14 * 12, 16, 3), "kill connections");
  EXPECT_EQ(ColourAt(panel, 85, 63), 7);  // the first entry's frame
  for (const char* shot : {"y63", "y64", "y77", "closed", "rightquit"}) {
    EXPECT_EQ(Differences(Screen(shot), start), 0) << shot;
  }
  // The bundled help file's first page, with its marker top right.
  Image help = Screen("help");
  EXPECT_EQ(ReadText(help, 550, 55, 7, 3), "page 1 ");
  EXPECT_EQ(ColourAt(help, 10, 100), 8);
}

TEST_F(ShellE2eTest, RenameClipCopiesTheClipFileIntoXyz) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  // Without a clip file: the message waits for a click; nothing was done, so no "Done !".
  RunRefused(Panel(kRenameEntry) + "wait 0\n" + Shot("prompt") + Answer("myclip") +
                 Shot("message") + Click(300, 300),
             "rot", "zire: clip.xyz does not exist\n");
  // The prompt of a panel command: structure-window viewport, 25 pixels lower.
  EXPECT_EQ(ReadText(Screen("prompt"), 130, 262, 26, 13), "save CLIP.XYZ as [*.xyz]: ");
  // "clip.xyz does not exist", centred between 120 and 520, at 340 on the screen.
  EXPECT_EQ(ReadText(Screen("message"), 229, 340, 23, 11), "clip.xyz does not exist");
  EXPECT_TRUE(fs::is_empty(work / "XYZ"));

  const std::string clip = "2\r\nclip\r\n  0.5000  0.5000  0.5000   6  C\r\n";
  test::WriteText(work / "clip.xyz", clip);
  Run(Panel(kRenameEntry) + Answer("myclip") + Panel(kRenameEntry) + Answer(""), "rot");
  EXPECT_EQ(test::ReadText(work / "XYZ" / "MYCLIP.xyz"), clip);    // answers are upper case
  EXPECT_EQ(test::ReadText(work / "XYZ" / "clip.xyz.xyz"), clip);  // the default answer
  EXPECT_EQ(test::ReadText(work / "clip.xyz"), clip);
}

TEST_F(ShellE2eTest, XyzFileIsImportedWithTheChooser) {
  test::WriteText(work / "XYZ" / "PAIR.xyz",
                  "  0.5000  0.5000  0.5000   6  C\r\n  0.5000  0.7500  0.5000  26  Fe\r\n"
                  "[natom a b c alpha beta gamma]\r\n2  10.000  10.000  10.000  90.000  90.000  "
                  "90.000\r\n");
  Run(kOpenXyz + Click(60, 95) + Shot("pair"));
  Image pair = Screen("pair");
  EXPECT_EQ(ReadText(pair, 70, 32, 14, 7), "file: PAIR.xyz");
  EXPECT_EQ(AtomsField(pair), "atoms: 2  ");
  EXPECT_EQ(Carbon(pair).x, kCentreX);
  EXPECT_EQ(Iron(pair).x, kCentreX + 50);
}

TEST_F(ShellE2eTest, ExitBoxWritesTheConfigurationAndEnds) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  const std::string before = test::ReadText(work / "system" / "zqstrc.cfg");
  // A run that ends without the exit box leaves the file as it was.
  Run(kSwatch + kAngle + Answer("30"), "rot");
  EXPECT_EQ(test::ReadText(work / "system" / "zqstrc.cfg"), before);

  Run(kSwatch + kAngle + Answer("30") + kExitBox + "shot " + (dir.path / "after.png").string() +
          "\n",
      "rot");
  EXPECT_FALSE(fs::exists(dir.path / "after.png")) << "nothing is read after the exit box";
  std::istringstream lines(test::ReadText(work / "system" / "zqstrc.cfg"));
  std::vector<std::string> line;
  for (std::string l; std::getline(lines, l);) line.push_back(l);
  ASSERT_EQ(line.size(), 113u);
  EXPECT_EQ(line[109], "9   papercolor\r");
  EXPECT_EQ(line[112], " 3.00000000000000E+0001   rotation angle\r");
  EXPECT_EQ(line[111], " 2.00000002980232E-0001   radius_factor\r");

  // The next start reads it: the picture on light blue paper.
  Run(Shot("next"), "rot");
  EXPECT_EQ(ColourAt(Screen("next"), 620, 437), 9);
}

}  // namespace
}  // namespace zire
