// Radius sets: the columns of the radii file, files that cannot give a set, the menu, the
// bundled radii file, and the radius-factor prompt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <gemmi/elem.hpp>  // covalent radii, to cross-check the bundled file
#include <string>
#include <vector>

#include "options/radii_menu.h"
#include "settings/radii.h"
#include "settings_fixture.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// Line Z: a name field of 7 characters, then the numbers Z + k / 10 for k = 1..count.
std::string RadiiLine(int z, int count) {
  // "%3d Xx " fills 7 characters for every z up to 999, for example "  6 Xx ", and that keeps the
  // numbers at the same place on each line.
  char name[16];
  std::snprintf(name, sizeof name, "%3d Xx ", z);
  std::string line = name;
  // The number is put together as text, so z = 6 and k = 4 give " 6.4". This reads as z + k / 10
  // only while k has one digit.
  for (int k = 1; k <= count; ++k) line += " " + std::to_string(z) + "." + std::to_string(k);
  return line;
}

std::string RadiiFile(int lines, const std::string& end = "\r\n") {
  std::string text;
  for (int z = 1; z <= lines; ++z) text += RadiiLine(z, 5) + end;
  return text;
}

// Starts each test with every radius at 0.5, a value that RadiiLine cannot write: its smallest
// number is 1.1. A load from a generated file therefore shows on each element it touches.
class RadiiTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    for (int z = 1; z <= kElementCount; ++z) Elements().entry[z].radius = 0.5f;
  }
  void PutRadii(const std::string& text) { Put("system/ionradii.dat", text); }
  // Compares exactly, which is sound because 0.5 has an exact float form. One changed element is
  // enough for false, so a load that stops halfway is noticed too.
  bool Unchanged() {
    for (int z = 1; z <= kElementCount; ++z) {
      if (Elements().entry[z].radius != 0.5f) return false;
    }
    return true;
  }
};

// The sets are loaded one after another into the same table, so each load must replace all values
// of the one before. Set 4 of element 6, for example, has to turn 6.3 into 6.4.
TEST_F(RadiiTest, EachSetIsItsColumn) {
  PutRadii(RadiiFile(kElementCount));
  for (int set = 1; set <= kRadiiSetCount; ++set) {
    ASSERT_TRUE(ReadRadiiSet(set)) << set;
    for (int z = 1; z <= kElementCount; ++z) {
      EXPECT_FLOAT_EQ(RadiusOf(z), static_cast<float>(z) + 0.1f * static_cast<float>(set))
          << "set " << set << " element " << z;
    }
  }
}

// The fifth column holds text that is no number. Set 4 can load only if the reader stops
// converting at the wanted column.
TEST_F(RadiiTest, CovalentKeepsTheFourthNumberAndNeverReadsTheFifth) {
  std::string text;
  for (int z = 1; z <= kElementCount; ++z) text += RadiiLine(z, 4) + " not-a-number\r\n";
  PutRadii(text);
  ASSERT_TRUE(ReadRadiiSet(4));
  EXPECT_FLOAT_EQ(RadiusOf(1), 1.4f);
  EXPECT_FLOAT_EQ(RadiusOf(106), 106.4f);
  ASSERT_TRUE(ReadRadiiSet(3));
  EXPECT_FLOAT_EQ(RadiusOf(50), 50.3f);
}

TEST_F(RadiiTest, TheNameFieldIsIgnoredWhateverItHolds) {
  std::string text;
  for (int z = 1; z <= kElementCount; ++z) {
    // Seven digits: read as a number they would be the first radius.
    text += (z == 1 ? std::string("1234567") : RadiiLine(z, 0)) + " 0.1 0.2 0.3 0.4 0.5\n";
  }
  PutRadii(text);  // line ends without CR
  ASSERT_TRUE(ReadRadiiSet(1));
  EXPECT_FLOAT_EQ(RadiusOf(1), 0.1f);
  EXPECT_FLOAT_EQ(RadiusOf(2), 0.1f);
}

TEST_F(RadiiTest, AFileThatCannotGiveTheSetChangesNothing) {
  std::string shortLine = RadiiFile(kElementCount);
  shortLine.replace(shortLine.find(RadiiLine(30, 5)), RadiiLine(30, 5).size(), RadiiLine(30, 3));
  std::string badNumber = RadiiFile(kElementCount);
  badNumber.replace(badNumber.find(" 77.2 "), 6, " 77,2 ");
  std::string numbersOnNextLine = RadiiFile(kElementCount);
  numbersOnNextLine.replace(numbersOnNextLine.find(RadiiLine(5, 5)), RadiiLine(5, 5).size(),
                            RadiiLine(5, 1) + "\r\n 5.2 5.3 5.4 5.5");
  std::string nameOnly = RadiiFile(kElementCount);
  // "Uh" is shorter than the 7-character field, and it stands on the last line, after 105 good
  // ones.
  nameOnly.replace(nameOnly.find(RadiiLine(106, 5)), RadiiLine(106, 5).size(), "Uh");
  struct Case {
    const char* name;
    std::string text;
    int set;
  } cases[] = {
      {"105 lines", RadiiFile(105), 1},
      {"empty", "", 1},
      {"three numbers on line 30", shortLine, 4},
      {"a malformed number before the set", badNumber, 2},
      {"numbers carried over to the next line", numbersOnNextLine, 3},
      {"a line with only a name", nameOnly, 1},
  };
  // The cases share one radius table without a reset between them. This works because each load
  // has to fail; one that stored values would make the later cases fail as well.
  for (const Case& c : cases) {
    PutRadii(c.text);
    EXPECT_FALSE(ReadRadiiSet(c.set)) << c.name;
    EXPECT_TRUE(Unchanged()) << c.name;
  }
  // The same faults after the set do no harm.
  PutRadii(shortLine);
  EXPECT_TRUE(ReadRadiiSet(3));
  PutRadii(badNumber);
  EXPECT_TRUE(ReadRadiiSet(1));
}

// No radii file has been put in place for the first call. For sets 0 and 6 the file is complete,
// so the set number alone makes them fail.
TEST_F(RadiiTest, MissingFileOrSetOutsideTheMenuChangesNothing) {
  EXPECT_FALSE(ReadRadiiSet(1));
  EXPECT_TRUE(Unchanged());
  PutRadii(RadiiFile(kElementCount));
  EXPECT_FALSE(ReadRadiiSet(0));
  EXPECT_FALSE(ReadRadiiSet(6));
  EXPECT_TRUE(Unchanged());
}

TEST_F(RadiiTest, LinesBeyondTheLastElementAndAMissingLastLineEndAreFine) {
  std::string text = RadiiFile(kElementCount) + "# notes after the table\r\n";
  PutRadii(text);
  EXPECT_TRUE(ReadRadiiSet(5));
  EXPECT_FLOAT_EQ(RadiusOf(106), 106.5f);
  text = RadiiFile(kElementCount);
  // Drops the final CR LF, two bytes, and the file then ends directly after "106.5".
  text.resize(text.size() - 2);
  PutRadii(text);
  EXPECT_TRUE(ReadRadiiSet(2));
  EXPECT_FLOAT_EQ(RadiusOf(106), 106.2f);
}

TEST_F(RadiiTest, BundledFileHasFiveSetsForEveryElement) {
  // The file is copied into the test's own folder, where ReadRadiiSet looks for it. copy_file
  // throws on failure, so a missing source ends the test here.
  fs::copy_file(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "ionradii.dat",
                dir.path / "system" / "ionradii.dat");
  // Copies of the loaded columns, kept because each load overwrites the table. Both indices start
  // at 0: element z of set s is sets[s - 1][z - 1].
  std::vector<std::vector<float>> sets;
  for (int set = 1; set <= kRadiiSetCount; ++set) {
    ASSERT_TRUE(ReadRadiiSet(set)) << set;
    std::vector<float> radii;
    for (int z = 1; z <= kElementCount; ++z) {
      EXPECT_GT(RadiusOf(z), 0.2f) << set << " " << z;
      EXPECT_LT(RadiusOf(z), 4.0f) << set << " " << z;
      radii.push_back(RadiusOf(z));
    }
    sets.push_back(radii);
  }
  for (int z = 1; z <= kElementCount; ++z) {
    // gemmi takes the atomic number. The tolerance of 0.0005 is half a unit in the third decimal,
    // enough for rounding to three places.
    float covalent = gemmi::Element(z).covalent_r();
    EXPECT_NEAR(sets[3][z - 1], covalent, 0.0005) << z;  // set 4: covalent radii
    EXPECT_EQ(sets[4][z - 1], sets[3][z - 1]) << z;      // set 5 starts as a copy of set 4
    // Van der Waals radii are the largest of the sets.
    EXPECT_GT(sets[1][z - 1], sets[3][z - 1]) << z;
  }
  // Each line has 7 characters of name, five numbers of 6 and CR LF, 39 bytes in all. With 106
  // lines the file is exactly 4134 bytes, leaving no room for notes after the table.
  EXPECT_EQ(test::ReadText(dir.path / "system" / "ionradii.dat").size(),
            static_cast<size_t>(kElementCount) * (7 + 5 * 6 + 2));
}

// The bundled configuration gives a first picture with the covalent radii, and elements that
// meet in common structures differ in colour from each other and from the paper.
TEST_F(RadiiTest, BundledConfigurationUsesTheCovalentSetAndTellsElementsApart) {
  fs::copy_file(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "ionradii.dat",
                dir.path / "system" / "ionradii.dat");
  SettingsFile file;
  std::string error;
  ASSERT_TRUE(ParseSettingsText(
      test::ReadText(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "zqstrc.cfg"), file, &error))
      << error;
  ASSERT_FALSE(IsAllZero(file));
  ASSERT_TRUE(ReadRadiiSet(4));
  // An exact comparison: both files must give the same float. file.radius counts from 0 and
  // RadiusOf from 1.
  for (int z = 1; z <= kElementCount; ++z) EXPECT_EQ(file.radius[z - 1], RadiusOf(z)) << z;
  const std::vector<std::vector<int>> structures = {
      {1, 6, 7, 8},     // organic
      {20, 6, 8},       // calcite
      {20, 12, 14, 8},  // diopside
      {12, 13, 8},      // spinel
      {11, 17},         // rock salt
      {55, 17},         // caesium chloride
      {38, 22, 8},      // strontium titanate
      {30, 16},         // wurtzite
      {29, 26, 16},     // chalcopyrite
      {20, 9},          // fluorite
      {19, 13, 14, 8},  // feldspar
      {26, 14, 8},      // fayalite
      {5, 7},           // boron nitride
      {15, 8, 20, 1},   // apatite-like
      {3, 25, 8},       // lithium manganate
  };
  for (const auto& s : structures) {
    for (size_t i = 0; i < s.size(); ++i) {
      int ci = file.color[s[i] - 1];
      EXPECT_NE(ci, file.settings.PaperColor) << s[i];
      EXPECT_NE(ci, 0) << s[i];  // black would hide the black text of the options page
      // Starting at i + 1 takes each pair once; a structure of four elements gives six
      // comparisons.
      for (size_t j = i + 1; j < s.size(); ++j) {
        EXPECT_NE(ci, file.color[s[j] - 1]) << s[i] << " and " << s[j];
      }
    }
  }
}

// --- the menu ---------------------------------------------------------------------------------

class RadiiMenuTest : public RadiiTest {
 protected:
  // The pattern is painted before UseStructureWindow because that call moves the origin of the
  // drawing coordinates. Its changing colours reveal a background that is put back at the wrong
  // place, which a plain screen would hide.
  void Open(const std::string& script) {
    Script(script);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) PutPixel(x, y, (x / 3 + y / 2) % 16);
    }
    before.assign(Graphics().pixels.begin(), Graphics().pixels.end());
    UseStructureWindow();
  }
  // Compares as many pixels as `before` holds, so Open must have filled it; an empty vector would
  // count as equal.
  bool ScreenAsBefore() const {
    return std::equal(before.begin(), before.end(), Graphics().pixels.begin());
  }
  std::vector<uint8_t> before;
};

// First and last row of each button. The buttons are 20 rows high from y 295, hence set = (y -
// 295) / 20 + 1, except that row 395 still belongs to the fifth.
TEST_F(RadiiMenuTest, RowsOfTheFiveButtons) {
  struct Case {
    int y, set;
  } cases[] = {{295, 1}, {314, 1}, {315, 2}, {334, 2}, {335, 3},
               {354, 3}, {355, 4}, {374, 4}, {375, 5}, {395, 5}};
  for (const Case& c : cases) {
    Open("click 400 " + std::to_string(c.y) + "\n");
    EXPECT_EQ(ChooseRadiiSet(), c.set) << c.y;
    EXPECT_TRUE(ScreenAsBefore()) << c.y;
    EXPECT_EQ(MouseHideCounter(), 0);
    EXPECT_FALSE(Saved().slots[1].full);
    EXPECT_EQ(Input().ymin, 0);  // the mouse is free again
    EXPECT_EQ(Input().ymax, 479);
    StopHeadless();
  }
}

// The right click lies on the first button and still cancels. In the last case the letter, the
// middle click and the digit 4 are passed over, and the left click at y 360 picks set 4.
TEST_F(RadiiMenuTest, RightButtonOrEnterCancelsOtherInputWaits) {
  struct Case {
    const char* script;
    int set;
  } cases[] = {
      {"click 400 300 right\n", 0},
      {"key Enter\n", 0},
      {"key x\nclick 400 300 middle\nkey 4\nclick 400 360\n", 4},
  };
  for (const Case& c : cases) {
    Open(c.script);
    EXPECT_EQ(ChooseRadiiSet(), c.set) << c.script;
    EXPECT_TRUE(ScreenAsBefore());
    StopHeadless();
  }
}

TEST_F(RadiiMenuTest, MenuShowsTheFiveSetNames) {
  Open("shot " + Shot("menu.png") + "\nclick 400 300\n");
  ChooseRadiiSet();
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(dir.path / "menu.png", shot));
  for (int set = 1; set <= kRadiiSetCount; ++set) {
    int y = 25 + 250 + 20 * set;                                  // screen row of the button
    EXPECT_EQ(shot.At(353, y), test::StandardRgb(7)) << set;      // frame
    EXPECT_EQ(shot.At(356, y + 3), test::StandardRgb(8)) << set;  // fill
    int width = static_cast<int>(RadiiSetName(set).size()) * 8;
    // Centres the caption in a button 125 pixels wide, at 8 pixels a character: "user defined"
    // takes 96 pixels and starts at 353 + 14 = 367.
    int left = 353 + (125 - width) / 2;
    EXPECT_GT(test::CountColour(shot, left - 2, y + 6, left + width + 2, y + 13, 3), 20) << set;
  }
  EXPECT_EQ(RadiiSetName(3), "metalic radii");
  EXPECT_EQ(RadiiSetName(5), "user defined");
}

TEST_F(RadiiMenuTest, LoadRadiiSetLoadsTheChosenColumn) {
  PutRadii(RadiiFile(kElementCount));
  Open("click 400 360\n");
  LoadRadiiSet();
  EXPECT_FLOAT_EQ(RadiusOf(6), 6.4f);
  EXPECT_EQ(Graphics().vpTop, 0);  // whole screen afterwards
  EXPECT_TRUE(ScreenAsBefore());
  StopHeadless();

  // Taken as a choice, this click would load set 1 and give 6.1. The 6.4 left by the first part
  // shows that it cancels.
  Open("click 400 300 right\n");
  LoadRadiiSet();
  EXPECT_FLOAT_EQ(RadiusOf(6), 6.4f);  // cancelled: nothing changes
  EXPECT_EQ(Graphics().vpTop, 25);
}

TEST_F(RadiiMenuTest, MissingRadiiFileSaysSoAndChangesNothing) {
  // The first click picks set 4, the shot then catches the message, and the last click closes it.
  // The order must match the order in which LoadRadiiSet waits for input.
  Open("click 400 360\nshot " + Shot("message.png") + "\nclick 320 240\n");
  LoadRadiiSet();
  EXPECT_TRUE(Unchanged());
  EXPECT_TRUE(ScreenAsBefore());
  // The waiting message box in the structure window: (120, 325) on the screen.
  ExpectMessage("message.png", "IONRADII.DAT missing or incomplete! Click Mouse!", 25);
}

// --- the radius factor ------------------------------------------------------------------------

TEST_F(RadiiMenuTest, RadiusFactorPromptAndAnswers) {
  EXPECT_EQ(RadiusFactorPrompt(), "Additional Radius Factor [0.5 ]:");
  CurrentSettings().RadiusFactor = 15;
  EXPECT_EQ(RadiusFactorPrompt(), "Additional Radius Factor [15.0 ]:");
  struct Case {
    const char* script;
    float start, result;
  } cases[] = {
      {"type 2.5\nkey Enter\n", 0.5f, 2.5f},
      {"key Enter\n", 0.5f, 0.5f},  // an empty answer keeps the factor
      {"type -\nkey Enter\n", 0.5f, 0.0f},
      {"type .75\nkey Enter\n", 3.0f, 0.75f},
  };
  // An empty answer and an unreadable one differ: Enter alone keeps 0.5, while "-" gives 0. The
  // expected values have exact float forms, so they are compared with EXPECT_EQ.
  for (const Case& c : cases) {
    Open(c.script);
    CurrentSettings().RadiusFactor = c.start;
    AskRadiusFactor();
    EXPECT_EQ(CurrentSettings().RadiusFactor, c.result) << c.script;
    EXPECT_TRUE(ScreenAsBefore());
    StopHeadless();
  }
}

}  // namespace
}  // namespace zire
