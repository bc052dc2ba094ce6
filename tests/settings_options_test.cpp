// The options page: where clicks land, the colour cycles, the prompts, the table cells pixel by
// pixel, and the whole page driven by scripted clicks and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/screenshot.h"  // WriteScreenPng
#include "options/options_dialog.h"
#include "settings/radii.h"
#include "settings_fixture.h"
#include "support/e2e_support.h"  // ReadText, ColourAt: the screen read back from shots
#include "ui/text_format.h"       // IntTextPlain, RealText

namespace zire {
namespace {

using test::ColourAt;
using test::Image;

// Screen points inside table cells (column c, row r: x 32c..32c+30, y 35r+33..35r+63).
constexpr int kCarbonX = 460, kCarbonY = 115;  // row 2, column 14
constexpr int kHydrogenX = 45, kHydrogenY = 80;
constexpr int kIronX = 32 * 8 + 15, kIronY = 35 * 4 + 45;
// Buttons of the page, on the screen.
const std::string kCellButton = test::Click(80, 420), kBondButton = test::Click(190, 420);
const std::string kPerspectiveButton = test::Click(300, 420);
const std::string kRadiiButton = test::Click(410, 420), kFactorButton = test::Click(520, 420);
const std::string kOk = test::Click(600, 420);

class OptionsTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FillElementLayout();
    FillElementSymbols();
    for (int z = 1; z <= kElementCount; ++z) {
      Elements().entry[z].color = DefaultElementColor(z);
      Elements().entry[z].radius = 1.0f;
    }
  }
  // The three texts of a table cell (screen coordinates of the cell's top left corner).
  static std::string CellNumber(const Image& s, int x, int y) {
    return test::ReadText(s, x + 2, y + 2, 2, 0);
  }
  static std::string CellSymbol(const Image& s, int x, int y) {
    return test::ReadText(s, x + 8, y + 12, 2, 0);
  }
  static std::string CellRadius(const Image& s, int x, int y) {
    return test::ReadText(s, x + 2, y + 21, 3, 0);
  }
};

// Screen top left corner of an element's cell.
int CellX(int z) {
  return 32 * Elements().entry[z].column;
}
int CellY(int z) {
  return 35 * Elements().entry[z].row + 8 + 25;
}

TEST_F(OptionsTest, ButtonsHaveExclusiveBoundsAndEverythingElseIsTheTable) {
  using T = OptionsTarget;
  struct Case {
    int x, y;
    OptionsTarget target;
  } cases[] = {
      {33, 420, T::CellColour},   {136, 420, T::CellColour},   {32, 420, T::Table},
      {137, 420, T::Table},       {100, 403, T::Table},        {100, 404, T::CellColour},
      {100, 436, T::CellColour},  {100, 437, T::Table},        {144, 420, T::BondColour},
      {247, 420, T::BondColour},  {143, 420, T::Table},        {255, 420, T::Perspective},
      {357, 420, T::Perspective}, {358, 420, T::Table},        {366, 420, T::LoadRadii},
      {469, 420, T::LoadRadii},   {476, 420, T::RadiusFactor}, {579, 420, T::RadiusFactor},
      {580, 420, T::Table},       {588, 420, T::Ok},           {620, 420, T::Ok},
      {621, 420, T::Table},       {600, 100, T::Table},        {kCarbonX, kCarbonY, T::Table},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OptionsTargetAt(c.x, c.y), c.target) << c.x << " " << c.y;
  }
}

TEST_F(OptionsTest, TablePointsMapToTheirElements) {
  struct Case {
    int x, y, element;
  } cases[] = {
      {kCarbonX, kCarbonY, 6},
      {kHydrogenX, kHydrogenY, 1},
      {32 * 18 + 5, kHydrogenY, 2},    // helium, column 18
      {32 + 1, 35 + 33, 1},            // the first pixel of hydrogen's place
      {32 + 31, 35 + 67, 1},           // its last one
      {32 * 3 + 10, 35 * 6 + 40, 57},  // lanthanum, row 6 column 3
      {32 * 3 + 10, 35 * 8 + 40, 0},   // row 8 column 3: the lanthanides start at column 4
      {32 * 4 + 10, 35 * 8 + 40, 58},  // cerium
      {32 * 17 + 10, 35 * 9 + 40, 103},
      {32 * 4 + 10, 35 * 7 + 40, 104},
      {10, kHydrogenY, 0},           // column 0
      {kHydrogenX, 20, 0},           // above the table: (20 - 33) / 35 cuts to row 0
      {32 * 5 + 10, kHydrogenY, 0},  // row 1 between H and He
      {kHydrogenX, 35 * 10 + 40, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElementAtPoint(c.x, c.y), c.element) << c.x << " " << c.y;
  }
}

TEST_F(OptionsTest, ColourCycles) {
  struct Case {
    int from, element, setting;
  } cases[] = {{12, 13, 13}, {15, 1, 0}, {14, 15, 15}, {0, 1, 1}, {16, 2, 0}, {200, 186, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NextElementColour(static_cast<uint8_t>(c.from)), c.element) << c.from;
    EXPECT_EQ(NextSettingColour(static_cast<uint8_t>(c.from)), c.setting) << c.from;
  }
  // The element cycle never reaches 0; the settings cycle passes through all sixteen.
  uint8_t element = 1, setting = 0;
  std::vector<int> seen;
  for (int i = 0; i < 16; ++i) {
    element = NextElementColour(element);
    EXPECT_NE(element, 0);
    seen.push_back(setting);
    setting = NextSettingColour(setting);
  }
  EXPECT_EQ(setting, 0);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), 16);
}

TEST_F(OptionsTest, PromptTexts) {
  EXPECT_EQ(RadiusPrompt(1), "New Radius for H : ");
  EXPECT_EQ(RadiusPrompt(26), "New Radius for Fe: ");
  EXPECT_EQ(PerspectivePrompt(), "Perpective Factor [3.0 ]:");
  CurrentSettings().PerspectiveFactor = 12.25f;
  EXPECT_EQ(PerspectivePrompt(), "Perpective Factor [12.2 ]:");  // the half goes to even
}

TEST_F(OptionsTest, PerspectiveFactorAnswers) {
  struct Case {
    const char* script;
    float start, result;
  } cases[] = {
      {"type 4.5\nkey Enter\n", 3.0f, 4.5f},
      {"key Enter\n", 3.0f, 3.0f},          // an empty answer keeps the factor
      {"type x\nkey Enter\n", 3.0f, 3.0f},  // letters are not taken: empty answer
      {"type -\nkey Enter\n", 3.0f, 0.0f},  // not a number: 0
  };
  for (const Case& c : cases) {
    OpenOnPattern(c.script);
    UseStructureWindow();
    CurrentSettings().PerspectiveFactor = c.start;
    AskPerspectiveFactor();
    EXPECT_EQ(CurrentSettings().PerspectiveFactor, c.result) << c.script;
    EXPECT_TRUE(ScreenAsBefore()) << c.script;
    StopHeadless();
  }
}

TEST_F(OptionsTest, CellShowsNumberSymbolAndRadiusInBlackOnItsColour) {
  OpenOnPattern("");
  UseStructureWindow();
  Elements().entry[26].radius = 1.25f;
  DrawElementCell(6);
  DrawElementCell(26);
  ASSERT_TRUE(WriteScreenPng(Shot("cells.png"), nullptr));
  Image shot = Read("cells.png");
  struct Case {
    int z;
    const char *number, *symbol, *radius;
    int colour;
  } cases[] = {{6, "6 ", "C ", "1.0", 12}, {26, "26", "Fe", "1.2", 14}};
  for (const Case& c : cases) {
    const int x = CellX(c.z), y = CellY(c.z);
    EXPECT_EQ(CellNumber(shot, x, y), c.number) << c.z;
    EXPECT_EQ(CellSymbol(shot, x, y), c.symbol) << c.z;
    EXPECT_EQ(CellRadius(shot, x, y), c.radius) << c.z;
    EXPECT_EQ(ColourAt(shot, x + 28, y + 2), c.colour) << c.z;  // the bar
    for (int i = 0; i <= 30; ++i) {                             // the black outline all round
      EXPECT_EQ(ColourAt(shot, x + i, y), 0);
      EXPECT_EQ(ColourAt(shot, x + i, y + 30), 0);
      EXPECT_EQ(ColourAt(shot, x, y + i), 0);
      EXPECT_EQ(ColourAt(shot, x + 30, y + i), 0);
    }
  }
  EXPECT_EQ(MouseHideCounter(), 0);
  EXPECT_EQ(Graphics().vpTop, 25);  // the caller's viewport stays
  EXPECT_EQ(Graphics().vpRight, 639);
}

TEST_F(OptionsTest, LongRadiusTextStaysInsideItsCell) {
  // A radius typed as a huge number is written in many characters; they are cut at the
  // cell's outline instead of spilling over the next cells.
  OpenOnPattern("");
  UseStructureWindow();
  Elements().entry[6].radius = 123456.0f;
  Elements().entry[6].color = 9;
  DrawElementCell(6);
  const int x = CellX(6), y = CellY(6);
  for (int sy = 0; sy < 480; ++sy) {
    for (int sx = 0; sx < 640; ++sx) {
      if (sx >= x && sx <= x + 30 && sy >= y && sy <= y + 30) continue;
      ASSERT_EQ(GetPixel(sx, sy - 25), before[static_cast<size_t>(sy * 640 + sx)])
          << sx << " " << sy;
    }
  }
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(GetPixel(x + 30, y - 25 + i), 0);  // right outline
}

TEST_F(OptionsTest, PageShowsTitleButtonsValuesAndTheTable) {
  CurrentSettings().CellColor = 10;
  CurrentSettings().BondColor = 4;
  CurrentSettings().RadiusFactor = 0.5f;
  OpenOnPattern(ShotLine("page.png") + kOk);
  OptionsDialog();
  Image page = Read("page.png");
  EXPECT_EQ(test::ReadText(page, 193, 50, 32, 7), "Editing Structure Viewer Options");
  // The five captions: DrawButton centres them at 378 - 4 + 16, 415 on the screen.
  EXPECT_EQ(test::ReadText(page, 32 + 13, 415, 10, 10), "Cell Color");
  EXPECT_EQ(test::ReadText(page, 143 + 13, 415, 10, 4), "Bond Color");
  EXPECT_EQ(test::ReadText(page, 254 + 9, 415, 11, 3), "Perspective");
  EXPECT_EQ(test::ReadText(page, 365 + 13, 415, 10, 3), "Load Radii");
  EXPECT_EQ(test::ReadText(page, 476 + 13, 415, 10, 3), "Rad.Factor");
  EXPECT_EQ(ColourAt(page, 32, 403), 10);  // frames in the cell and bond colours
  EXPECT_EQ(ColourAt(page, 143, 403), 4);
  EXPECT_EQ(ColourAt(page, 300, 403), 7);
  // Values "3.00 " and "0.50 ", centred in the fields of 105 and 115 pixels.
  EXPECT_EQ(test::ReadText(page, 254 + 32 + 1, 445, 4, 7), "3.00");
  EXPECT_EQ(test::ReadText(page, 472 + 38 + 1, 445, 4, 7), "0.50");
  EXPECT_EQ(test::ReadText(page, 597, 417, 2, 13), "OK");
  EXPECT_EQ(test::ReadText(page, 40, 318, 6, 7), "atomic");
  EXPECT_EQ(test::ReadText(page, 52, 346, 4, 7), "NAME");
  EXPECT_EQ(test::ReadText(page, 233, 284, 38, 7), "left  mouse click -> change atom color");
  EXPECT_EQ(test::ReadText(page, 40, 57, 1, 7), "I");
  EXPECT_EQ(test::ReadText(page, 575, 57, 4, 7), "VIII");
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(test::ReadText(page, 20, 35 * row + 45, 1, 7), std::to_string(row));
  }
  // Every element's cell, in its colour, with its number.
  for (int z = 1; z <= kElementCount; ++z) {
    const int x = CellX(z), y = CellY(z);
    EXPECT_EQ(CellNumber(page, x, y), (IntTextPlain(z) + " ").substr(0, 2)) << z;
    EXPECT_EQ(CellSymbol(page, x, y), Elements().entry[z].symbol) << z;
    EXPECT_EQ(CellRadius(page, x, y), "1.0") << z;
    EXPECT_EQ(ColourAt(page, x + 28, y + 28), DefaultElementColor(z)) << z;
  }
  // "OK" puts back what was there, in the structure window viewport, the cursor shown and
  // no saved bands left.
  EXPECT_TRUE(ScreenAsBefore());
  EXPECT_EQ(Graphics().vpTop, 25);
  EXPECT_EQ(MouseHideCounter(), 0);
  EXPECT_TRUE(Saved().bands.empty());
}

TEST_F(OptionsTest, ClicksOnCellsChangeColourAndRadius) {
  Elements().entry[9].color = 15;  // fluorine
  const std::string fluorine = test::Click(CellX(9) + 10, CellY(9) + 10);
  OpenOnPattern(test::Click(kCarbonX, kCarbonY) + fluorine + ShotLine("colours.png") +
                test::Click(kHydrogenX, kHydrogenY, "right") + ShotLine("prompt.png") +
                "type 1.5\n" + "key Enter\n" + ShotLine("radius.png") +
                // Enter with the pointer on a cell: the radius prompt of that element.
                "move " + std::to_string(kIronX) + " " + std::to_string(kIronY) + "\nkey Enter\n" +
                ShotLine("iron.png") + "key Enter\n" +
                // The middle button, other keys and an empty place change nothing.
                test::Click(kCarbonX, kCarbonY, "middle") + "move 600 420\nkey x\n" +
                test::Click(32 * 3 + 10, 35 * 8 + 40) +
                test::Click(32 * 3 + 10, 35 * 8 + 40, "right") + ShotLine("nothing.png") + kOk);
  OptionsDialog();
  EXPECT_EQ(Elements().entry[6].color, 13);
  EXPECT_EQ(Elements().entry[9].color, 1);
  EXPECT_EQ(Elements().entry[1].radius, 1.5f);
  EXPECT_EQ(Elements().entry[26].radius, 1.0f);  // the empty answer keeps it
  for (int z = 1; z <= kElementCount; ++z) {
    if (z != 6 && z != 9) {
      EXPECT_EQ(Elements().entry[z].color, DefaultElementColor(z)) << z;
    }
    if (z != 1) {
      EXPECT_EQ(Elements().entry[z].radius, 1.0f) << z;
    }
  }
  Image colours = Read("colours.png");
  EXPECT_EQ(ColourAt(colours, CellX(6) + 28, CellY(6) + 28), 13);
  EXPECT_EQ(CellSymbol(colours, CellX(6), CellY(6)), "C ");
  EXPECT_EQ(ColourAt(colours, CellX(9) + 28, CellY(9) + 28), 1);
  // The prompt window of the structure window: its text at (130, 237 + 25).
  EXPECT_EQ(test::ReadText(Read("prompt.png"), 130, 262, 19, 13), "New Radius for H : ");
  Image radius = Read("radius.png");
  EXPECT_EQ(CellRadius(radius, CellX(1), CellY(1)), "1.5");
  EXPECT_EQ(ColourAt(radius, CellX(1) + 28, CellY(1) + 28), 9);
  EXPECT_EQ(test::ReadText(Read("iron.png"), 130, 262, 19, 13), "New Radius for Fe: ");
  Image nothing = Read("nothing.png");
  EXPECT_EQ(test::Differences(radius, nothing), 0);
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(OptionsTest, ButtonsCycleColoursAndAskForTheFactors) {
  CurrentSettings().CellColor = 15;
  CurrentSettings().BondColor = 4;
  OpenOnPattern(kCellButton + ShotLine("cell0.png") + kCellButton + kBondButton +
                ShotLine("bond5.png") + kPerspectiveButton + ShotLine("perspective.png") +
                "type 4.5\nkey Enter\n" + kFactorButton + ShotLine("factor.png") +
                "type .75\nkey Enter\n" + ShotLine("values.png") + kOk);
  OptionsDialog();
  const Settings& s = CurrentSettings();
  EXPECT_EQ(s.CellColor, 1);
  EXPECT_EQ(s.BondColor, 5);
  EXPECT_EQ(s.PerspectiveFactor, 4.5f);
  EXPECT_EQ(s.RadiusFactor, 0.75f);
  Image cell0 = Read("cell0.png");
  EXPECT_EQ(ColourAt(cell0, 32, 403), 0);  // the frame in the new colour 0
  EXPECT_EQ(ColourAt(cell0, 137, 436), 0);
  Image bond5 = Read("bond5.png");
  EXPECT_EQ(ColourAt(bond5, 32, 403), 1);
  EXPECT_EQ(ColourAt(bond5, 143, 403), 5);
  EXPECT_EQ(test::ReadText(bond5, 156, 415, 10, 5), "Bond Color");
  EXPECT_EQ(test::ReadText(Read("perspective.png"), 130, 262, 25, 13), "Perpective Factor [3.0 ]:");
  EXPECT_EQ(test::ReadText(Read("factor.png"), 130, 262, 32, 13),
            "Additional Radius Factor [0.5 ]:");
  Image values = Read("values.png");
  EXPECT_EQ(test::ReadText(values, 254 + 32 + 1, 445, 4, 7), "4.50");
  EXPECT_EQ(test::ReadText(values, 472 + 38 + 1, 445, 4, 7), "0.75");
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(OptionsTest, LoadRadiiRedrawsTheTableWithTheChosenSet) {
  std::string radii;
  for (int z = 1; z <= kElementCount; ++z) {
    radii += "xxxxxxx 0.1 0.2 0.3 " + std::to_string(z % 10) + ".25 0.5\r\n";
  }
  Put("system/ionradii.dat", radii);
  // The menu's fourth row, "covalent radii", at screen rows 355..374.
  OpenOnPattern(kRadiiButton + test::Click(400, 365) + ShotLine("loaded.png") + kRadiiButton +
                test::Click(400, 365, "right") + ShotLine("cancelled.png") + kOk);
  OptionsDialog();
  EXPECT_EQ(RadiusOf(6), 6.25f);
  Image loaded = Read("loaded.png");
  for (int z : {1, 6, 26, 58, 106}) {
    EXPECT_EQ(CellRadius(loaded, CellX(z), CellY(z)), RealText(RadiusOf(z), 3, 1).substr(0, 3))
        << z;
  }
  EXPECT_EQ(CellRadius(loaded, CellX(6), CellY(6)), "6.2");
  EXPECT_EQ(test::Differences(loaded, Read("cancelled.png")), 0);
  EXPECT_TRUE(ScreenAsBefore());
}

}  // namespace
}  // namespace zire
