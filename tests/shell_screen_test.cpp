// The fixed screen pixel by pixel: menu bar, star field, status strip with the clock, the
// command column with its icons, the stereo and box controls, picture frame, bottom bar.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/graphics.h"
#include "device/input.h"
#include "device/palette.h"
#include "settings/settings.h"
#include "shell/screen.h"
#include "shell/state.h"  // ResetState

namespace zire {
namespace {

int Px(int x, int y) {
  return Graphics().pixels[static_cast<size_t>(y * 640 + x)];
}

std::vector<uint8_t> Rows(int top, int bottom) {
  return {Graphics().pixels.begin() + top * 640, Graphics().pixels.begin() + (bottom + 1) * 640};
}

// Pixels of a horizontal size-1 text at (x, y) that do not show `colour` where the glyph is set.
int TextMisses(int x, int y, int colour, const std::string& text) {
  int misses = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = Glyph(static_cast<uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[row] >> (7 - col)) & 1) {
          misses += Px(x + 8 * static_cast<int>(i) + col, y + row) != colour;
        }
      }
    }
  }
  return misses;
}

int Count(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += Px(x, y) == colour;
  }
  return n;
}

struct Point {
  int x, y, colour;
};

void ExpectPoints(const std::vector<Point>& points, const char* what) {
  for (const Point& p : points) {
    EXPECT_EQ(Px(p.x, p.y), p.colour) << what << " at (" << p.x << ", " << p.y << ")";
  }
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    SetClock(9, 5);
  }
  void TearDown() override { ClearFixedClock(); }
  static void SetClock(int hour, int minute) {
    DateTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 7;
    t.hour = hour;
    t.minute = minute;
    SetFixedClock(t);
  }
};

TEST_F(ScreenTest, MenuBarBoxesTitleAndExit) {
  DrawScreen();
  ExpectPoints({{0, 0, 2},
                {100, 7, 2},
                {2, 2, 0},  // label box: black with a green frame
                {50, 15, 2},
                {50, 17, 0},  // its shadow
                {50, 21, 8},  // the flood fill turned the rest of the bar dark grey
                {300, 0, 2},
                {300, 15, 2},  // title box frame
                {539, 7, 2},
                {639, 7, 2},
                {600, 15, 2},  // exit box frame
                {560, 8, 0}},
               "menu bar");
  // "Zire 1.0" centred in green between 0 and 100; "EXIT" between 540 and 640; the white title
  // between 100 and 540: offsets (100 - 64) / 2 = 18, (100 - 32) / 2 = 34, (440 - 64) / 2 = 188.
  EXPECT_EQ(TextMisses(0 + 18 + 1, 4, 2, std::string(kMenuLabel)), 0);
  EXPECT_EQ(TextMisses(540 + 34 + 1, 4, 2, "EXIT"), 0);
  EXPECT_EQ(TextMisses(100 + 188 + 1, 4, 15, "- ZIRE -"), 0);
}

TEST_F(ScreenTest, StarFieldIsTheFixedSeedPatternAtEveryStart) {
  DrawScreen();
  // The 300 stars in the order drawn, coloured 1..14; the title text lies over some of them.
  ResetRandom();
  std::vector<Point> stars;
  for (int i = 0; i < 300; ++i) {
    int x = Random(437), y = Random(13), c = Random(14) + 1;
    stars.push_back({101 + x, 1 + y, c});
  }
  int checked = 0;
  for (size_t i = 0; i < stars.size(); ++i) {
    const Point& s = stars[i];
    bool overdrawn = false;
    for (size_t j = i + 1; j < stars.size(); ++j)
      overdrawn |= stars[j].x == s.x && stars[j].y == s.y;
    bool underTitle = s.x >= 288 && s.x <= 354 && s.y >= 4 && s.y <= 12;
    if (overdrawn || underTitle) continue;
    EXPECT_EQ(Px(s.x, s.y), s.colour) << "star " << i;
    ++checked;
  }
  EXPECT_GT(checked, 250);
  // Nothing of the star field outside its viewport (101, 1)-(537, 13).
  EXPECT_EQ(Count(101, 14, 537, 14, 0), 437);  // the title box's dark inner edges
  EXPECT_EQ(Count(538, 1, 538, 13, 0), 13);

  // The generator used meanwhile (the first-run dots of a new configuration file): the same
  // stars again.
  std::vector<uint8_t> first = Rows(0, 24);
  for (int i = 0; i < 3000; ++i) Random(14);
  ResetGraphics();
  DrawScreen();
  EXPECT_EQ(Rows(0, 24), first);
}

TEST_F(ScreenTest, StatusStripFieldsAndLabels) {
  DrawScreen();
  // Four sunken fields at y 25..45: grey, dark edge top and left, light edge bottom and right.
  for (auto [left, right] :
       std::vector<std::array<int, 2>>{{5, 55}, {60, 230}, {235, 355}, {360, 635}}) {
    int mid = (left + right) / 2;
    ExpectPoints({{left, 25, 8},
                  {left + 1, 35, 0},
                  {mid, 26, 0},
                  {right - 1, 35, 7},
                  {mid, 44, 7},
                  {right, 45, 8},
                  {right + 2, 35, 8},
                  {mid, 47, 8}},
                 "status field");
  }
  EXPECT_EQ(Count(361, 27, 633, 43, 14), 0);  // the message field starts empty
  EXPECT_EQ(TextMisses(70, 32, 7, "file: "), 0);
  EXPECT_EQ(TextMisses(245, 32, 7, "atoms: "), 0);
}

TEST_F(ScreenTest, ClockShowsHoursAndMinutesWithLeadingZeros) {
  struct Case {
    int hour, minute;
    const char* text;
  };
  for (const Case& c : {Case{9, 5, "09:05"}, Case{14, 0, "14:00"}, Case{0, 0, "00:00"}}) {
    ResetGraphics();
    ResetScreen();
    SetClock(c.hour, c.minute);
    DrawScreen();
    // Five characters centred between 5 and 55: offset (50 - 40) / 2 = 5, so x 11.
    EXPECT_EQ(TextMisses(11, 32, 7, c.text), 0) << c.text;
    EXPECT_EQ(Count(6, 27, 53, 43, 7), Count(11, 32, 50, 39, 7)) << "nothing else in the field";
  }
}

TEST_F(ScreenTest, ClockIsRedrawnOnlyWhenTheMinuteChanged) {
  DrawScreen();
  std::vector<uint8_t> shown = Rows(25, 45);
  SetClock(10, 5);  // another hour, the same minute: the field stays as it was
  DrawClock();
  EXPECT_EQ(Rows(25, 45), shown);
  SetClock(10, 6);
  DrawClock();
  EXPECT_EQ(TextMisses(11, 32, 7, "10:06"), 0);

  // A second whole screen draws the field afresh and puts the time in again.
  ResetGraphics();
  DrawScreen();
  EXPECT_EQ(TextMisses(11, 32, 7, "10:06"), 0);
}

TEST_F(ScreenTest, CommandButtonsAndSideBars) {
  DrawScreen();
  for (int i = 0; i <= 8; ++i) {
    int y = 50 + 33 * i;
    ExpectPoints({{25, y + 15, 7},
                  {40, y, 7},
                  {55, y + 15, 7},
                  {40, y + 30, 7},  // frame
                  {27, y + 27, 8},  // fill, untouched by the icon
                  {52, y + 2, 8},
                  {54, y + 15, 0},  // dark inner edge right ...
                  {45, y + 29, 0},  // ... and bottom
                  {57, y + 15, 0},  // shadow
                  {24, y + 15, 8}},
                 ("button " + std::to_string(i + 1)).c_str());
  }
  // Side bars (5, 50)-(20, 146), (5, 149)-(20, 278), (5, 281)-(20, 344) with cyan labels.
  ExpectPoints({{5, 100, 7},
                {20, 100, 7},
                {19, 100, 0},
                {12, 50, 7},
                {12, 146, 7},
                {5, 200, 7},
                {20, 200, 7},
                {12, 149, 7},
                {12, 278, 7},
                {5, 300, 7},
                {20, 300, 7},
                {12, 281, 7},
                {12, 344, 7}},
               "side bars");
  // "Set Angle " reads upwards from (17, 53): 10 characters in rows 53..132, columns 9..16.
  EXPECT_GT(Count(9, 53, 16, 132, 3), 80);
  EXPECT_EQ(Count(9, 133, 16, 145, 3), 0);
  EXPECT_GT(Count(9, 152, 16, 152 + 14 * 8 - 1, 3), 80);  // "Set dX/dY/dZ  "
  EXPECT_GT(Count(9, 284, 16, 284 + 6 * 8 - 1, 3), 30);   // "zoom  "
}

TEST_F(ScreenTest, IconsAreFilledLightCyanWithMagentaAxes) {
  DrawScreen();
  // The flood-fill seeds of the nine icons hold the fill colour.
  ExpectPoints({{47, 66, 11},
                {35, 67, 11},
                {42, 93, 11},
                {40, 104, 11},
                {47, 130, 11},
                {40, 156, 11},
                {40, 204, 11},
                {43, 227, 11},
                {42, 261, 11},
                {32, 292, 11},
                {34, 325, 11}},
               "icon fill");
  ExpectPoints({{52, 65, 13},
                {31, 65, 13},
                {40, 88, 13},
                {40, 108, 13},
                {40, 129, 13},
                {41, 129, 13},
                {39, 129, 13},
                {40, 128, 13},
                {40, 130, 13}},
               "axis marks");
  ExpectPoints({{40, 154, 0},
                {36, 172, 0},
                {31, 160, 0},
                {40, 206, 0},
                {44, 188, 0},
                {49, 230, 0},
                {33, 234, 0},
                {32, 263, 0},
                {48, 267, 0},
                {34, 289, 0},
                {48, 301, 0},
                {44, 335, 0},
                {50, 98, 0}},
               "icon outlines");
  // Each fill stays inside its outline: the corners of every button keep their grey.
  for (int i = 0; i <= 8; ++i) {
    int y = 50 + 33 * i;
    EXPECT_EQ(Count(26, y + 1, 29, y + 4, 8), 16) << i;
    EXPECT_EQ(Count(50, y + 24, 53, y + 28, 8), 20) << i;
  }
}

TEST_F(ScreenTest, StereoControlsNameTheModeAClickSwitchesTo) {
  DrawScreen();
  ExpectPoints({{25, 360, 7},
                {55, 360, 7},
                {25, 390, 7},
                {5, 380, 7},
                {20, 380, 7},
                {33, 359, 7},
                {48, 359, 7},
                {39, 392, 7},  // grey arrows while stereo is off
                {30, 358, 0},
                {39, 362, 0},
                {53, 395, 0}},
               "stereo off");
  std::vector<uint8_t> off = Rows(345, 412);
  DrawStereoControls(true);
  ExpectPoints({{33, 359, 11}, {48, 359, 11}, {39, 392, 11}}, "stereo on");
  // The label: "Mono  " (six characters) reads upwards from (17, 345); "Stereo " has seven.
  EXPECT_EQ(Count(9, 345 + 48, 16, 405, 3), 0);
  EXPECT_GT(Count(9, 345, 16, 345 + 47, 3), 40);
  DrawStereoControls(false);
  EXPECT_EQ(Rows(345, 412), off);
  EXPECT_GT(Count(9, 345 + 48, 16, 345 + 55, 3), 4);
}

TEST_F(ScreenTest, BoxControlsAndPictureAreaShowThePaperColour) {
  CurrentSettings().PaperColor = 15;
  DrawScreen();
  ExpectPoints({{26, 414, 15},
                {40, 440, 15},
                {52, 465, 15},  // the swatch
                {25, 413, 7},
                {55, 468, 7},
                {5, 413, 7},
                {20, 468, 7},
                {76, 56, 15},
                {625, 442, 15},
                {350, 250, 15}},  // the picture area
               "white paper");
  // The picture frame around (76, 56)-(625, 442).
  ExpectPoints({{70, 200, 7},
                {632, 200, 7},
                {300, 50, 7},
                {300, 449, 7},  // outline
                {73, 200, 7},
                {74, 200, 8},
                {75, 200, 0},  // bevel, frame, sunken edge
                {626, 200, 8},
                {627, 200, 7},
                {628, 200, 8},
                {629, 200, 0},
                {631, 200, 8}},
               "picture frame");
  EXPECT_GT(Count(9, 413, 16, 413 + 47, 3), 30);  // "nobox " while the box is shown

  DrawPictureFrame(0);
  DrawBoxControls(0, false);
  ExpectPoints({{26, 414, 0}, {40, 440, 0}, {350, 250, 0}, {76, 56, 0}}, "black paper");
  EXPECT_EQ(Count(9, 413 + 40, 16, 413 + 47, 3), 0);  // "box  " is five characters
  EXPECT_GT(Count(9, 413, 16, 413 + 39, 3), 20);
}

TEST_F(ScreenTest, BottomBarButtonsAndCaptions) {
  DrawScreen();
  for (int left : {70, 125}) {
    ExpectPoints({{left, 460, 11},
                  {left + 50, 460, 11},
                  {left + 20, 455, 11},
                  {left + 20, 470, 11},
                  {left + 2, 457, 3},
                  {left + 49, 462, 0},
                  {left + 20, 469, 0}},
                 "half button");
  }
  // "*.cel  *.xyz" centred between 67 and 177: offset (110 - 96) / 2 = 7.
  EXPECT_EQ(TextMisses(67 + 7 + 1, 459, 11, "*.cel  *.xyz"), 0);
  const char* captions[] = {"menu", "options", "angle", "distance", "bonds", "PS-file"};
  for (int i = 1; i <= 6; ++i) {
    int left = 105 + 76 * i;
    ExpectPoints({{left, 460, 11}, {left + 71, 460, 11}, {left + 2, 457, 3}, {left + 70, 462, 0}},
                 captions[i - 1]);
    int n = static_cast<int>(std::string(captions[i - 1]).size());
    int off = (70 - 8 * n) / 2;  // 70 - 8n is even: no rounding
    EXPECT_EQ(TextMisses(left + off + 1, 459, 11, captions[i - 1]), 0) << captions[i - 1];
  }
  EXPECT_EQ(Px(180, 462), 8);  // grey between the half buttons and "menu"
}

TEST_F(ScreenTest, FileNameFieldIsRedrawnBeforeTheName) {
  DrawScreen();
  ShowFileName("DIOPSIDE_2.CEL");
  EXPECT_EQ(TextMisses(70, 32, 7, "file: DIOPSIDE_2.CEL"), 0);
  ShowFileName("NACL.CEL");
  EXPECT_EQ(TextMisses(70, 32, 7, "file: NACL.CEL"), 0);
  EXPECT_EQ(Count(70 + 14 * 8, 32, 228, 39, 7), 0);  // the longer name is gone
}

}  // namespace
}  // namespace zire
