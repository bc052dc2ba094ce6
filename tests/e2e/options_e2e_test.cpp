// The options page and the perspective-factor prompt through the main loop, run headless:
// what the page shows, what the next picture shows, and what the exit box writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings.h"  // ScientificText: how the configuration writes reals
#include "support/e2e_support.h"
#include "ui/text_format.h"  // RealText: how the page writes radii

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

const std::string kOptions = Click(290, 462);  // "options" in the bottom bar
const std::string kCellButton = Click(80, 420), kRadiiButton = Click(410, 420);
const std::string kOk = Click(600, 420);
const std::string kCovalent = Click(400, 365);  // fourth row of the radii menu
constexpr int kPerspectiveEntry = 7;

// Screen top left corner of the table cell at row r, column c.
constexpr int CellX(int column) {
  return 32 * column;
}
constexpr int CellY(int row) {
  return 35 * row + 33;
}
std::string CellRadius(const Image& image, int row, int column) {
  return ReadText(image, CellX(column) + 2, CellY(row) + 21, 3, 0);
}

// The lines of the configuration file, without their CR LF.
std::vector<std::string> ConfigLines(const fs::path& file) {
  std::istringstream in(test::ReadText(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The covalent radius (fourth number after the name field) of element z in the bundled
// radii file.
float BundledCovalentRadius(int z) {
  std::istringstream in(
      test::ReadText(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "ionradii.dat"));
  std::string line;
  for (int i = 1; i <= z; ++i) std::getline(in, line);
  std::istringstream numbers(line.substr(7));
  float radius = 0;
  for (int k = 1; k <= 4; ++k) numbers >> radius;
  return radius;
}

class OptionsE2eTest : public test::E2eTest {};

TEST_F(OptionsE2eTest, ChangesShowOnThePageInThePictureAndInTheConfiguration) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Shot("before") + kOptions + Shot("page") + Click(460, 115) + Shot("carbon") + kRadiiButton +
          kCovalent + Shot("covalent") + Click(45, 80, "right") + Shot("prompt") + Answer("1.5") +
          Shot("hydrogen") + Repeat(kCellButton, 8) + Shot("cell15") + kCellButton + Shot("cell0") +
          kOk + Shot("picture") + kExitBox,
      "rot");
  // Carbon (row 2, column 14) in light red, every radius 1.
  Image page = Screen("page");
  EXPECT_EQ(ColourAt(page, CellX(14) + 28, CellY(2) + 28), kCarbon);
  EXPECT_EQ(ReadText(page, CellX(14) + 8, CellY(2) + 12, 2, 0), "C ");
  EXPECT_EQ(CellRadius(page, 2, 14), "1.0");
  EXPECT_EQ(ColourAt(Screen("carbon"), CellX(14) + 28, CellY(2) + 28), 13);
  // The covalent set: carbon, iron (row 4, column 8) and hydrogen show their radii.
  Image covalent = Screen("covalent");
  EXPECT_EQ(CellRadius(covalent, 2, 14), RealText(BundledCovalentRadius(6), 3, 1).substr(0, 3));
  EXPECT_EQ(CellRadius(covalent, 4, 8), RealText(BundledCovalentRadius(26), 3, 1).substr(0, 3));
  EXPECT_NE(CellRadius(covalent, 2, 14), "1.0");
  EXPECT_EQ(ReadText(Screen("prompt"), 130, 262, 19, 13), "New Radius for H : ");
  EXPECT_EQ(CellRadius(Screen("hydrogen"), 1, 1), "1.5");
  // The cell colour button: light grey (7) eight times on to white, then black.
  EXPECT_EQ(ColourAt(Screen("cell15"), 32, 403), 15);
  EXPECT_EQ(ColourAt(Screen("cell0"), 32, 403), 0);

  // The next picture: the carbon disc in light magenta, the cell edges in black.
  Image before = Screen("before"), picture = Screen("picture");
  Blob carbon = FindBlob(picture, {13}, kLeft, kTop, kRight, kBottom);
  EXPECT_GT(carbon.count, 0);
  EXPECT_EQ(carbon.x, kCentreX);
  EXPECT_EQ(carbon.y, kCentreY);
  EXPECT_EQ(Carbon(picture).count, 0);  // no light red left
  EXPECT_EQ(ColourAt(before, kCentreX - 100, kCentreY + 60), 7);
  EXPECT_EQ(ColourAt(picture, kCentreX - 100, kCentreY + 60), 0);
  // Around the picture everything is as it was before the page.
  EXPECT_EQ(ReadText(picture, 70, 32, 13, 7), "file: ROT.CEL");
  EXPECT_GT(Differences(before, picture), 0);
  EXPECT_EQ(Count(picture, 0, 443, 639, 479, 8), Count(before, 0, 443, 639, 479, 8));

  // The exit box wrote it all.
  std::vector<std::string> line = ConfigLines(work / "system" / "zqstrc.cfg");
  ASSERT_EQ(line.size(), 113u);
  std::istringstream colours(line[0]);
  std::vector<int> colour;
  for (int c = 0; colours >> c;) colour.push_back(c);
  ASSERT_EQ(colour.size(), 106u);
  EXPECT_EQ(colour[5], 13);   // carbon
  EXPECT_EQ(colour[0], 9);    // hydrogen as it was
  EXPECT_EQ(colour[25], 14);  // iron as it was
  EXPECT_EQ(line[1], ScientificText(1.5f));
  EXPECT_EQ(line[6], ScientificText(BundledCovalentRadius(6)));
  EXPECT_EQ(line[26], ScientificText(BundledCovalentRadius(26)));
  EXPECT_EQ(line[107], "0   cell_color");
  EXPECT_EQ(line[108], "4   bond_color");
}

TEST_F(OptionsE2eTest, PerspectiveFactorFromThePanelAndThePage) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Panel(kPerspectiveEntry) + Shot("prompt") + Answer("6") + kOptions + Shot("page") +
          Click(300, 420) + Shot("again") + Answer("2.5") + Shot("value") + kOk + kExitBox,
      "rot");
  EXPECT_EQ(ReadText(Screen("prompt"), 130, 262, 25, 13), "Perpective Factor [3.0 ]:");
  // "6.00 " centred between 254 and 359 at 420 + 25.
  EXPECT_EQ(ReadText(Screen("page"), 287, 445, 4, 7), "6.00");
  EXPECT_EQ(ReadText(Screen("again"), 130, 262, 25, 13), "Perpective Factor [6.0 ]:");
  EXPECT_EQ(ReadText(Screen("value"), 287, 445, 4, 7), "2.50");
  std::vector<std::string> line = ConfigLines(work / "system" / "zqstrc.cfg");
  ASSERT_EQ(line.size(), 113u);
  EXPECT_EQ(line[110], ScientificText(2.5f) + "   perspective");
}

}  // namespace
}  // namespace zire
