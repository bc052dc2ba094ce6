// Drawing primitives of the toolkit, pixel for pixel; centring; viewports; the cursor count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "device/mouse.h"
#include "shell/state.h"  // ResetState
#include "ui/panels.h"

namespace zire {
namespace {

constexpr int kBackground = 5;  // a colour no primitive here uses

// Reads the absolute screen position, whatever viewport is set.
int ScreenPixel(int x, int y) {
  return Graphics().pixels[static_cast<size_t>(y * 640 + x)];
}

// The screen a test expects, painted layer by layer with plain bars.
struct Expected {
  // Later layers overwrite earlier ones, so the order of calls in a test is part of the
  // expectation. The drawing is done without the graphics device, so an error there cannot repeat
  // itself here. Nothing is clipped: coordinates must lie within 640 by 480.
  std::vector<uint8_t> px = std::vector<uint8_t>(640 * 480, kBackground);
  // Both corners are included, and x1 > x2 or y1 > y2 paints nothing.
  void Bar(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) px[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(c);
    }
  }
  void HLine(int x1, int x2, int y, int c) { Bar(x1, y, x2, y, c); }
  void VLine(int x, int y1, int y2, int c) { Bar(x, y1, x, y2, c); }
  void Rect(int x1, int y1, int x2, int y2, int c) {
    HLine(x1, x2, y1, c);
    HLine(x1, x2, y2, c);
    VLine(x1, y1, y2, c);
    VLine(x2, y1, y2, c);
  }
  // A thick (3-pixel) rectangle with square outer corners.
  void ThickRect(int x1, int y1, int x2, int y2, int c) {
    // The line is centred on its coordinates, one pixel to either side: y1 = 200 covers rows 199
    // to 201. The horizontal bars reach from x1 - 1 to x2 + 1 and so fill the corners.
    Bar(x1 - 1, y1 - 1, x2 + 1, y1 + 1, c);
    Bar(x1 - 1, y2 - 1, x2 + 1, y2 + 1, c);
    Bar(x1 - 1, y1, x1 + 1, y2, c);
    Bar(x2 - 1, y1, x2 + 1, y2, c);
  }
};

// Every screen pixel as expected; names the first few that differ.
::testing::AssertionResult ScreenIs(const std::vector<uint8_t>& want) {
  int wrong = 0;
  std::string where;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      int got = ScreenPixel(x, y);
      int expected = want[static_cast<size_t>(y * 640 + x)];
      // The count rises only for a differing pixel, because && stops at the first false part. All
      // differences are counted, but just the first five are named.
      if (got != expected && ++wrong <= 5) {
        where += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(got) +
                 " not " + std::to_string(expected);
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ:" << where;
}

std::vector<uint8_t> Screen() {
  return {Graphics().pixels.begin(), Graphics().pixels.end()};
}

// Bar works in viewport coordinates, so this clears the whole screen only while the viewport is
// the whole screen. It leaves the fill style changed.
void ClearTo(int colour) {
  SetFillStyle(1, colour);
  Bar(0, 0, 639, 479);
}

void Text(int x, int y, int colour, const std::string& text) {
  SetColor(colour);
  OutTextXY(x, y, text);
}

// Frames are compared with an Expected screen. Texts are compared with a second drawing made from
// plain text calls through Drawn, so no test has to know the shapes of the characters.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    ClearTo(kBackground);
  }
  // The screen after `draw`, starting from the background; the screen is cleared again.
  static std::vector<uint8_t> Drawn(const std::function<void()>& draw) {
    // The reset gives both sides of a comparison the same starting colours, text style and
    // viewport, whatever the previous drawing left behind.
    ResetGraphics();
    ClearTo(kBackground);
    draw();
    // Copied before the second reset, which wipes the screen for the next drawing.
    std::vector<uint8_t> screen = Screen();
    ResetGraphics();
    ClearTo(kBackground);
    return screen;
  }
};

// Width and height are distances between edges: 25 + 30 = 55 is the last frame column, so the
// frame is 31 pixels wide. The shadow is the same rectangle moved by 3, and the fill stops at 53
// to leave row and column 54 for the dark edge.
TEST_F(PanelTest, PanelHasShadowFrameFillAndDarkInnerEdge) {
  DrawPanel(25, 25, 30, 30, 1, 7, 8);
  Expected e;
  e.Bar(28, 28, 58, 58, 0);   // shadow
  e.Rect(25, 25, 55, 55, 7);  // frame
  e.Bar(26, 26, 53, 53, 8);   // fill
  e.HLine(26, 54, 54, 0);     // inner edge along the bottom ...
  e.VLine(54, 26, 54, 0);     // ... and up the right side
  EXPECT_TRUE(ScreenIs(e.px));
}

// The frame ends at 10 + 40 = 50 and 10 + 20 = 30, with the shadow 3 pixels further. The fill also
// starts 3 pixels in, so the two rows and columns between are never painted.
TEST_F(PanelTest, ButtonKeepsTwoRowsAndColumnsInsideTheFrameTopLeft) {
  DrawButton(10, 10, 40, 20, 1, 7, 8, 15, "");
  Expected e;
  e.Bar(13, 13, 53, 33, 0);
  e.Rect(10, 10, 50, 30, 7);
  e.Bar(13, 13, 49, 29, 8);  // (11, 11)..(12, 29) and (11, 11)..(49, 12) keep the background
  EXPECT_TRUE(ScreenIs(e.px));
}

TEST_F(PanelTest, ButtonCaptionSitsAtHalfTheHeightTruncated) {
  for (int h : {20, 21}) {  // h / 2 is 10 for both
    auto button = Drawn([h] { DrawButton(10, 10, 60, h, 1, 7, 8, 15, "OK"); });
    // An empty caption draws the button alone, which leaves the text to be added by hand.
    auto byHand = Drawn([h] {
      DrawButton(10, 10, 60, h, 1, 7, 8, 15, "");
      // The shadow goes first because the white text overlaps it: the text starts at (33, 16) and
      // its shadow at (34, 17).
      Text(10 + 22 + 2, 10 - 4 + 10 + 1, 0, "OK");  // off = (60 - 16) / 2 = 22
      Text(10 + 22 + 1, 10 - 4 + 10, 15, "OK");
    });
    EXPECT_EQ(button, byHand) << h;
  }
}

// The three shapes lie 100 pixels apart and cannot touch, so one screen serves for all. The light
// lines of the sunken frame are drawn last and own its bottom left and top right corners.
TEST_F(PanelTest, SunkenFrameBevelAndField) {
  DrawSunkenFrame(100, 100, 20, 10, 1);
  DrawBevel(200, 100, 20, 10, 15, 0);
  DrawField(300, 100, 20, 10, 0, 7);
  Expected e;
  e.VLine(100, 100, 110, 0);  // sunken frame: dark left and top ...
  e.HLine(100, 120, 100, 0);
  e.VLine(120, 100, 110, 7);  // ... light right and bottom
  e.HLine(100, 120, 110, 7);
  // A bevel lies one pixel inside its box, from x + 1 to x + 19 for width 20, and does not paint
  // the outermost ring. A field is the same bevel on a grey bar.
  auto bevel = [&e](int x, int c1, int c2) {
    e.VLine(x + 1, 101, 109, c1);
    e.HLine(x + 1, x + 19, 101, c1);
    e.VLine(x + 19, 101, 109, c2);
    e.HLine(x + 1, x + 19, 109, c2);
  };
  bevel(200, 15, 0);
  e.Bar(300, 100, 320, 110, 8);
  bevel(300, 0, 7);
  EXPECT_TRUE(ScreenIs(e.px));
}

// The outline lies 2 pixels outside the given rectangle and the shadow reaches 4 pixels past its
// right and bottom edges, so 2 pixels of shadow stay visible, x 203 and 204.
TEST_F(PanelTest, WindowFrame) {
  DrawWindowFrame(100, 200, 100, 50, 14);
  Expected e;
  e.Bar(101, 201, 204, 254, 0);  // shadow
  e.ThickRect(100, 200, 200, 250, 8);
  e.Bar(101, 201, 199, 249, 8);
  e.Rect(98, 198, 202, 252, 14);  // outline
  e.VLine(101, 201, 249, 7);      // raised bevel
  e.HLine(101, 199, 201, 7);
  e.VLine(199, 201, 249, 0);
  e.HLine(101, 199, 249, 0);
  e.VLine(103, 203, 247, 0);  // sunken frame inside
  e.HLine(103, 197, 203, 0);
  e.VLine(197, 203, 247, 7);
  e.HLine(103, 197, 247, 7);
  EXPECT_TRUE(ScreenIs(e.px));
}

// The layers are those of the window frame without the inner sunken frame, and the bevel takes the
// outline colour, 7.
TEST_F(PanelTest, MessageFrame) {
  DrawMessageFrame(120, 300, 400, 40, 8, 7, 8, 0, "");
  Expected e;
  e.Bar(121, 301, 524, 344, 0);
  e.ThickRect(120, 300, 520, 340, 8);
  e.Bar(121, 301, 519, 339, 8);
  e.Rect(118, 298, 522, 342, 7);
  e.VLine(121, 301, 339, 7);  // bevel in the outline colour and black
  e.HLine(121, 519, 301, 7);
  e.VLine(519, 301, 339, 0);
  e.HLine(121, 519, 339, 0);
  EXPECT_TRUE(ScreenIs(e.px));
}

// Unlike the button, which truncates, this frame rounds h / 2 with a half going to the even
// neighbour: 41 gives 20.5 and 20, 43 gives 21.5 and 22, 45 gives 22.5 and 22. The white text
// starts 3 rows above that middle.
TEST_F(PanelTest, MessageFrameCaptionRowRoundsHalfTheHeightToEven) {
  struct Case {
    int h, ty;
  } cases[] = {{40, 320}, {41, 320}, {43, 322}, {45, 322}};
  for (const Case& c : cases) {
    auto framed = Drawn([&] { DrawMessageFrame(120, 300, 400, c.h, 8, 7, 8, 15, "Hi"); });
    auto byHand = Drawn([&] {
      DrawMessageFrame(120, 300, 400, c.h, 8, 7, 8, 15, "");
      Text(120 + 192 + 2, c.ty - 3 + 1, 0, "Hi");
      Text(120 + 192 + 1, c.ty - 3, 15, "Hi");
    });
    EXPECT_EQ(framed, byHand) << "h " << c.h;
  }
}

// A height below 40 gives step 0, so the box never grows from its middle row 200 + 15 = 215. The
// inner outline runs from one row below the top to one above the bottom, here 216 to 214, so its
// edges change places.
TEST_F(PanelTest, OpeningBoxWithStepZeroIsTheMiddleLineInItsOutlines) {
  DrawOpeningBox(100, 200, 200, 30, 3, 14, 8, 15, "");  // cy = 215, step = 30 div 40 = 0
  Expected e;
  e.Bar(99, 214, 301, 216, 8);     // the thick middle line
  e.Rect(98, 213, 302, 217, 14);   // outline 2 pixels around it
  e.Rect(101, 214, 299, 216, 14);  // the inner outline, turned over
  EXPECT_TRUE(ScreenIs(e.px));
}

// The step is 80 div 40 = 2, and 21 steps make a half-height of 42 around row 140, so the box ends
// at 98 and 182, two rows beyond the given 100 and 180 on either side. Comparing the whole screen
// also shows that no smaller box is left visible.
TEST_F(PanelTest, OpeningBoxFinalSizeIsTwentyOneSteps) {
  DrawOpeningBox(100, 100, 200, 80, 3, 14, 8, 15, "");  // cy = 140, step 2, half-height 42
  Expected e;
  e.ThickRect(100, 98, 300, 182, 8);
  e.Bar(101, 99, 299, 181, 3);
  e.Rect(98, 96, 302, 184, 14);
  e.Rect(101, 99, 299, 181, 14);
  EXPECT_TRUE(ScreenIs(e.px));
}

// The caption is not centred: it starts 20 pixels from the left edge and 4 rows above the middle.
TEST_F(PanelTest, OpeningBoxCaptionWithoutShadow) {
  auto box = Drawn([] { DrawOpeningBox(100, 100, 200, 81, 3, 14, 8, 15, "Wait"); });
  auto byHand = Drawn([] {
    DrawOpeningBox(100, 100, 200, 81, 3, 14, 8, 15, "");
    Text(120, 140 - 4, 15, "Wait");  // cy = 100 + 40.5 to even = 140
  });
  EXPECT_EQ(box, byHand);
}

// The offset is (x2 - x1 - count * charWidth) / 2. The cases 1.5 and 2.5 both give 2, which
// neither truncation (1 and 2) nor rounding halves up (2 and 3) would do. Negative halves follow
// the same rule: -5.5 gives -6 and -2.5 gives -2.
TEST(CentreOffsetTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    int x1, x2, count, charWidth, off;
  } cases[] = {
      {100, 540, 8, 8, 188},  // (440 - 64) / 2
      {0, 13, 1, 8, 2},       // 2.5 -> 2
      {0, 11, 1, 8, 2},       // 1.5 -> 2
      {0, 9, 1, 8, 0},        // 0.5 -> 0
      {0, 15, 1, 8, 4},       // 3.5 -> 4
      {100, 113, 3, 8, -6},   // wider than the span: -5.5 -> -6
      {0, 3, 1, 8, -2},       // -2.5 -> -2
      {0, 100, 3, 16, 26},    // large text
      {0, 101, 3, 16, 26},    // 26.5 -> 26
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentreOffset(c.x1, c.x2, c.count, c.charWidth), c.off)
        << c.x1 << ".." << c.x2 << " n " << c.count;
  }
}

// The shadowed text starts one pixel right of the plain one. For "ABC" in 100 to 113 the offset is
// -6, so the plain text starts at x 94, the white text at 95 and its shadow at 96.
TEST_F(PanelTest, CentredTextsStartAtTheRoundedOffset) {
  struct Case {
    int x1, x2;
    const char* text;
    int off;
  } cases[] = {
      {100, 540, "ABCDEFGH", 188},  // white from x 289, shadow from 290
      {0, 13, "X", 2},
      {100, 113, "ABC", -6},  // starts left of x1
  };
  for (const Case& c : cases) {
    auto shadowed = Drawn([&] { CentredShadowText(c.x1, c.x2, 4, 15, c.text); });
    EXPECT_EQ(shadowed, Drawn([&] {
                Text(c.x1 + c.off + 2, 5, 0, c.text);
                Text(c.x1 + c.off + 1, 4, 15, c.text);
              }))
        << c.text;
    auto plain = Drawn([&] { CentredText(c.x1, c.x2, 4, 15, c.text); });
    EXPECT_EQ(plain, Drawn([&] { Text(c.x1 + c.off, 4, 15, c.text); })) << c.text;
  }
}

TEST_F(PanelTest, LargeTextHasAThreePixelShadowAndSizeGoesBack) {
  auto large = Drawn([] {
    CentredLargeText(0, 101, 50, 14, "ABC");
    // Checked inside the drawing, because Drawn resets the graphics afterwards and would hide a
    // size that was not put back.
    EXPECT_EQ(Graphics().textSize, 1);
  });
  auto byHand = Drawn([] {
    // Size 2 doubles the 8-pixel characters to 16, so three of them take 48 pixels.
    SetTextStyle(0, HorizDir, 2);
    Text(26 + 3, 53, 0, "ABC");  // off = (101 - 48) / 2 = 26.5 -> 26
    Text(26, 50, 14, "ABC");
  });
  EXPECT_EQ(large, byHand);
}

TEST_F(PanelTest, ShadowTextsAndTheVerticalDirection) {
  // Here the coloured text starts exactly at the given point and the shadow one pixel right and
  // down, while the centred texts move both by one more column.
  EXPECT_EQ(Drawn([] { ShadowText(30, 40, 11, "Zq"); }), Drawn([] {
              Text(31, 41, 0, "Zq");
              Text(30, 40, 11, "Zq");
            }));
  auto vertical = Drawn([] {
    ShadowTextVertical(30, 100, 11, "Zq");
    EXPECT_EQ(Graphics().textDirection, HorizDir);
    EXPECT_EQ(Graphics().textSize, 1);
  });
  auto byHand = Drawn([] {
    SetTextStyle(0, VertDir, 1);
    Text(31, 101, 0, "Zq");
    Text(30, 100, 11, "Zq");
  });
  EXPECT_EQ(vertical, byHand);
  // The two directions must differ on the screen, or the comparison above could pass with the
  // direction ignored.
  EXPECT_NE(vertical, Drawn([] { ShadowText(30, 100, 11, "Zq"); }));
}

TEST_F(PanelTest, ViewportsOfTheScreen) {
  struct Case {
    void (*use)();
    int left, top, right, bottom;
  } cases[] = {
      {UseStructureWindow, 0, 25, 639, 479},
      {UsePictureArea, 76, 56, 625, 442},
      {UseWholeScreen, 0, 0, 639, 479},
  };
  // The three run one after another without a reset, so each must replace the viewport before it
  // and not add to its origin.
  for (const Case& c : cases) {
    c.use();
    const GraphicsState& g = Graphics();
    EXPECT_EQ(g.vpLeft, c.left);
    EXPECT_EQ(g.vpTop, c.top);
    EXPECT_EQ(g.vpRight, c.right);
    EXPECT_EQ(g.vpBottom, c.bottom);
    EXPECT_TRUE(g.vpClip);
  }
}

TEST_F(PanelTest, StatusTextFieldOnTheScreen) {
  UseStructureWindow();
  ShowStatusText("busy");
  EXPECT_EQ(ScreenPixel(360, 25), 8);
  EXPECT_EQ(ScreenPixel(635, 45), 8);
  EXPECT_EQ(ScreenPixel(359, 25), kBackground);
  EXPECT_EQ(ScreenPixel(636, 45), kBackground);
  EXPECT_EQ(ScreenPixel(360, 24), kBackground);
  EXPECT_EQ(ScreenPixel(361, 30), 0);  // sunken bevel
  EXPECT_EQ(ScreenPixel(634, 30), 7);
  // The limits start reversed, so the first yellow pixel sets all four. If no yellow is found,
  // `left` stays 640 and the last check fails.
  int top = 480, bottom = -1, left = 640, right = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (ScreenPixel(x, y) != 14) continue;
      top = std::min(top, y), bottom = std::max(bottom, y);
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  // Four yellow characters centred: off = (275 - 32) / 2 = 121.5 -> 122, at x 483, y 32.
  EXPECT_GE(top, 32);
  EXPECT_LE(bottom, 39);
  EXPECT_GE(left, 483);
  EXPECT_LE(right, 483 + 31);
  EXPECT_LT(left, 483 + 8);  // the first glyph is there
}

// The fill covers viewport rows 1 to 451, which are screen rows 26 to 476. Row 25 and rows 477 to
// 479 keep the background. The outermost columns, 0 and 639, show that it spans the full width.
TEST_F(PanelTest, ClearStructureWindowLeavesTheStatusStripTopRow) {
  UseStructureWindow();
  ClearStructureWindow();
  for (int y = 0; y < 480; ++y) {
    int want = y >= 26 && y <= 476 ? 8 : kBackground;
    EXPECT_EQ(ScreenPixel(0, y), want) << y;
    EXPECT_EQ(ScreenPixel(639, y), want) << y;
  }
}

// The hide counter is 0 while the cursor shows and one lower for each HideMouse. A primitive must
// leave the counter as it was, or the cursor would stay hidden, or appear over a drawing whose
// caller still hides it.
TEST(PanelCursorTest, PrimitivesGiveTheCursorBackAsTheyFoundIt) {
  // An empty script is enough, since the primitives wait for no input; it also supplies the clock
  // for the pause at the end.
  ASSERT_TRUE(StartHeadless("", nullptr));
  ResetInput();
  InitMouse();
  ResetGraphics();
  std::vector<std::pair<const char*, std::function<void()>>> draws = {
      {"FillGreyBar", [] { FillGreyBar(1, 1, 5, 5); }},
      {"FillBar", [] { FillBar(1, 1, 5, 5, 3); }},
      {"DrawPanel", [] { DrawPanel(1, 1, 20, 20, 1, 7, 8); }},
      {"DrawButton", [] { DrawButton(1, 1, 40, 20, 1, 7, 8, 15, "b"); }},
      {"DrawSunkenFrame", [] { DrawSunkenFrame(1, 1, 20, 20, 1); }},
      {"DrawBevel", [] { DrawBevel(1, 1, 20, 20, 7, 0); }},
      {"DrawField", [] { DrawField(1, 1, 20, 20, 0, 7); }},
      {"DrawWindowFrame", [] { DrawWindowFrame(5, 5, 50, 50, 14); }},
      {"DrawMessageFrame", [] { DrawMessageFrame(5, 5, 50, 50, 8, 7, 8, 0, "m"); }},
      {"DrawOpeningBox", [] { DrawOpeningBox(5, 5, 50, 50, 8, 7, 8, 0, "o"); }},
      {"ShadowText", [] { ShadowText(5, 5, 14, "s"); }},
      {"ShadowTextVertical", [] { ShadowTextVertical(5, 5, 14, "v"); }},
      {"CentredShadowText", [] { CentredShadowText(5, 50, 5, 14, "c"); }},
      {"CentredLargeText", [] { CentredLargeText(5, 50, 5, 14, "l"); }},
      {"CentredText", [] { CentredText(5, 50, 5, 14, "t"); }},
      {"ShowStatusText", [] { ShowStatusText("st"); }},
      {"ClearStructureWindow", [] { ClearStructureWindow(); }},
  };
  ShowMouse();
  for (const auto& [name, draw] : draws) {
    draw();
    EXPECT_EQ(MouseHideCounter(), 0) << name;
    HideMouse();  // a caller that keeps it hidden keeps it hidden
    draw();
    EXPECT_EQ(MouseHideCounter(), -1) << name;
    // Balances the HideMouse above, so the next primitive starts from 0 again.
    ShowMouse();
  }
  int64_t before = MonotonicMs();
  Pause();
  EXPECT_EQ(MonotonicMs() - before, 1000);
  // This test has no fixture, so it must stop the scripted backend itself.
  StopHeadless();
}

}  // namespace
}  // namespace zire
