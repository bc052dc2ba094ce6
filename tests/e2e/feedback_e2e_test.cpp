// What the tools tell while they work, run headless: the prompts of distance, angle, bonds and
// clip in the message field, rings around the picked atoms that leave the picture as it was,
// files written confirmed with their path, the atom info gone when another structure opens;
// and automatic bonds from the command panel, the command line and the options page.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

const std::string kAngleButton = Click(367, 462), kDistanceButton = Click(444, 462),
                  kBondsButton = Click(520, 462), kAddBonds = Click(450, 380),
                  kShowHide = Click(450, 420), kPsFile = Click(596, 462),
                  kGreyRow = Click(500, 379), kOptions = Click(290, 462),
                  kOptionsOk = Click(600, 420), kBondsSwitch = Click(140, 390);
constexpr int kClipEntry = 9, kRenameEntry = 10, kEditorEntry = 3;
constexpr int kBondColour = 4;
// The atom 100 pixels right of the centre of rock salt, a neighbour of the one at the centre.
constexpr int kRightX = kCentreX + 100;

// Black pixels of a ring around the atom drawn at (x, y): the box around its disc and ring.
int RingPixels(const Image& image, int x, int y) {
  return Count(image, x - 16, y - 16, x + 16, y + 16, 0);
}

std::string Field(const Image& image, const std::string& expected) {
  return StatusFieldText(image, expected);
}

class FeedbackE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    Cell("NACL.CEL", BundledCell("NACL.CEL"));
  }
};

TEST_F(FeedbackE2eTest, ToolsPromptInTheMessageFieldAndRingThePickedAtoms) {
  Run(Shot("start") + kDistanceButton + Shot("d1") + Click(kCentreX, kCentreY) + Shot("d2") +
          Click(kRightX, kCentreY) + Shot("distance") + kAngleButton + Click(kCentreX, kCentreY) +
          Shot("a2") + "key Esc\n" + Shot("escaped") + kBondsButton + kAddBonds + Shot("b1") +
          Click(kCentreX, kCentreY) + Click(kRightX, kCentreY) + Shot("tolerance") + Answer("") +
          Shot("bonds"),
      "nacl");
  const Image start = Screen("start");
  EXPECT_EQ(Field(Screen("d1"), "distance: atom 1 of 2"), "distance: atom 1 of 2");
  const Image d2 = Screen("d2");
  EXPECT_EQ(Field(d2, "distance: atom 2 of 2"), "distance: atom 2 of 2");
  // The first atom has its ring; the second, not picked yet, has none.
  EXPECT_GT(RingPixels(d2, kCentreX, kCentreY), RingPixels(start, kCentreX, kCentreY) + 20);
  EXPECT_EQ(RingPixels(d2, kRightX, kCentreY), RingPixels(start, kRightX, kCentreY));
  // Once the tool ends the picture is as it was, and the result stays in the field.
  const Image distance = Screen("distance");
  EXPECT_EQ(PictureDifferences(distance, start), 0);
  EXPECT_EQ(Field(distance, "Na-Cl : 2.820  Angstroem"), "Na-Cl : 2.820  Angstroem");

  const Image a2 = Screen("a2");
  EXPECT_EQ(Field(a2, "angle: atom 2 of 3"), "angle: atom 2 of 3");
  EXPECT_GT(RingPixels(a2, kCentreX, kCentreY), RingPixels(start, kCentreX, kCentreY) + 20);
  // Escape ends the angle: no ring, and the field says what it said before the tool.
  const Image escaped = Screen("escaped");
  EXPECT_EQ(PictureDifferences(escaped, start), 0);
  EXPECT_EQ(Differences(escaped, distance), 0);

  EXPECT_EQ(Field(Screen("b1"), "bonds: atom 1 of 2"), "bonds: atom 1 of 2");
  const Image tolerance = Screen("tolerance");
  EXPECT_EQ(Field(tolerance, "bonds: type the tolerance"), "bonds: type the tolerance");
  // The search ran: bonds are drawn, and the field is as before the tool.
  const Image bonds = Screen("bonds");
  EXPECT_GT(Count(bonds, kLeft, kTop, kRight, kBottom, kBondColour), 1000);
  EXPECT_EQ(DifferencesIn(bonds, escaped, 360, 25, 635, 45), 0);
}

TEST_F(FeedbackE2eTest, EveryFileWrittenIsConfirmedWithItsPath) {
  Run(Panel(kClipEntry) + Shot("clip") + Click(kCentreX, kCentreY) + Shot("clipped") + "key Esc\n" +
          Panel(kRenameEntry) + Answer("cut") + Shot("renamed") + kPsFile + kGreyRow +
          Answer("PAGE") + Shot("page") + Panel(kEditorEntry) + Click(370, 445) + Answer("COPY") +
          Click(570, 65) + Shot("edited"),
      "nacl");
  EXPECT_EQ(Field(Screen("clip"), "clip: click atoms, Esc ends"), "clip: click atoms, Esc ends");
  EXPECT_EQ(Field(Screen("clipped"), "saved clip.xyz: 1 atoms"), "saved clip.xyz: 1 atoms");
  EXPECT_EQ(Field(Screen("renamed"), "saved XYZ/CUT.xyz"), "saved XYZ/CUT.xyz");
  EXPECT_EQ(Field(Screen("page"), "saved PS/PAGE.PS"), "saved PS/PAGE.PS");
  EXPECT_EQ(Field(Screen("edited"), "saved CELL/COPY.CEL"), "saved CELL/COPY.CEL");
  for (const char* file : {"clip.xyz", "XYZ/CUT.xyz", "PS/PAGE.PS", "CELL/COPY.CEL"}) {
    EXPECT_TRUE(fs::exists(work / file)) << file;
  }
}

TEST_F(FeedbackE2eTest, OpeningAnotherStructureClearsTheAtomInfo) {
  fs::remove(work / "CELL" / "NACL.CEL");
  Cell("CALCITE.CEL", BundledCell("CALCITE.CEL"));
  Cell("QUARTZ.CEL", BundledCell("QUARTZ.CEL"));
  Run(Shot("start") + Click(kCentreX, kCentreY) + Shot("info") + kOpenCel + Click(60, 95) +
          Shot("calcite"),
      "quartz");
  const Image start = Screen("start"), info = Screen("info"), calcite = Screen("calcite");
  EXPECT_EQ(ReadText(calcite, 70, 32, 17, 7), "file: CALCITE.CEL");
  // The quartz atom's info was there; with calcite open the field is empty again.
  EXPECT_GT(DifferencesIn(info, start, 360, 25, 635, 45), 50);
  EXPECT_EQ(DifferencesIn(calcite, start, 360, 25, 635, 45), 0);
}

TEST_F(FeedbackE2eTest, AutoBondsFromThePanelAreBondsLikeAnyOther) {
  Run(Shot("start") + Panel(kAutoBondsEntry) + Shot("auto") + Panel(kAutoBondsEntry) +
          Shot("again") + kBondsButton + kShowHide + Shot("hidden") + kBondsButton + kShowHide +
          kPsFile + kGreyRow + Answer("AUTO"),
      "nacl");
  const Image start = Screen("start"), automatic = Screen("auto");
  EXPECT_EQ(Field(automatic, "auto bonds: 54 added"), "auto bonds: 54 added");
  EXPECT_GT(Count(automatic, kLeft, kTop, kRight, kBottom, kBondColour), 1000);
  // The bond between the atom at the centre and its right neighbour.
  EXPECT_GT(Count(automatic, kCentreX + 20, kCentreY - 3, kRightX - 20, kCentreY + 3, kBondColour),
            60);
  // A second run finds them all listed: nothing added, the same picture.
  const Image again = Screen("again");
  EXPECT_EQ(Field(again, "auto bonds: 0 added"), "auto bonds: 0 added");
  EXPECT_EQ(PictureDifferences(again, automatic), 0);
  EXPECT_EQ(PictureDifferences(Screen("hidden"), start), 0);
  const std::string page = test::ReadText(work / "PS" / "AUTO.PS");
  // One stick for each record of the list: lines ending in the procedure "bond".
  std::istringstream lines(page);
  int sticks = 0;
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    sticks += line.size() > 5 && line.substr(line.size() - 5) == " bond";
  }
  EXPECT_EQ(sticks, 54);
}

TEST_F(FeedbackE2eTest, BondsOnOpenFromTheOptionsPageAndTheCommandLine) {
  const fs::path config = work / "system" / "zqstrc.cfg";
  // The picture of `--render --bonds BONDS NACL`.
  auto Render = [&](const std::string& bonds) {
    const fs::path out = dir.path / (bonds + ".png");
    const RunResult run =
        RunZire({"--workdir", work.string(), "--render", out.string(), "--bonds", bonds, "NACL"});
    EXPECT_EQ(run.status, 0) << run.err;
    Image image;
    EXPECT_TRUE(ReadPng(out, image)) << bonds;
    return image;
  };
  Run(Shot("plain") + kOptions + Shot("off") + kBondsSwitch + Shot("on") + kOptionsOk + kExitBox,
      "nacl");
  auto FindCaption = [](const Image& image, const std::string& text) {
    for (int x = 32; x < 248; ++x) {
      if (ReadText(image, x, 386, static_cast<int>(text.size()), 3) == text) return true;
    }
    return false;
  };
  EXPECT_TRUE(FindCaption(Screen("off"), "bonds on open: off"));
  EXPECT_TRUE(FindCaption(Screen("on"), "bonds on open: auto"));
  // Saved with the settings: one line more at the end of the file.
  const std::string after = test::ReadText(config);
  const std::string line = "\r\n1   bonds_on_open\r\n";
  ASSERT_GT(after.size(), line.size());
  EXPECT_EQ(after.substr(after.size() - line.size()), line);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 114);
  EXPECT_EQ(Count(Screen("plain"), kLeft, kTop, kRight, kBottom, kBondColour), 0);

  // The next session opens rock salt with its bonds; --bonds off leaves them out.
  Run(Shot("bonded"), "nacl");
  EXPECT_GT(Count(Screen("bonded"), kLeft, kTop, kRight, kBottom, kBondColour), 1000);
  EXPECT_EQ(Differences(Render("off"), Screen("plain")), 0);

  // Back to off: the file without the line, and the command line can still ask.
  test::WriteText(config, after.substr(0, after.size() - line.size() + 2));
  EXPECT_EQ(Differences(Render("auto"), Screen("bonded")), 0);
  const RunResult bad = RunZire({"--workdir", work.string(), "--bonds", "some", "NACL"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--bonds takes auto or off"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace zire
