// The software rasteriser: pixels of every drawing operation, clipping and viewports.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/graphics.h"
#include "shell/state.h"  // ResetState

namespace zire {
namespace {

using Point = std::pair<int, int>;  // screen (x, y)

// Takes screen coordinates and reads the pixel array directly, row by row, so the viewport origin
// that GetPixel adds plays no part. Nothing checks the range: x must lie in 0..kScreenWidth - 1
// and y in 0..kScreenHeight - 1.
int ScreenPixel(int x, int y) {
  return Graphics().pixels[static_cast<size_t>(y * kScreenWidth + x)];
}

// Screen pixels of one colour inside a box (whole screen by default).
std::set<Point> PixelsOf(int colour, int left = 0, int top = 0, int right = kScreenWidth - 1,
                         int bottom = kScreenHeight - 1) {
  // Points sort by x first and then by y, an order the thick line test relies on when it takes the
  // first and last pixel of one column. All four bounds are inclusive and must lie on the screen.
  std::set<Point> found;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (ScreenPixel(x, y) == colour) found.insert({x, y});
    }
  }
  return found;
}

// Lit means any colour but 0, so a stroke drawn in colour 0 does not show up here. The set holds
// screen coordinates whatever viewport is active.
std::set<Point> Lit() {
  std::set<Point> lit;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (ScreenPixel(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// The top bit of a row byte is its leftmost column. Row 0 of 'I' is 0x3C, binary 00111100, so
// columns 2 to 5 are ink and columns 0, 1, 6 and 7 are not.
bool GlyphBit(uint8_t code, int row, int col) {
  return (Glyph(code)[row] >> (7 - col)) & 1;
}

// The drawing state is one object shared through Graphics(), so pixels, colours and viewport would
// carry over from one test to the next without this reset. Tests that loop over several cases call
// ResetGraphics themselves between them.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetState(); }
};

TEST_F(GraphicsTest, DefaultsAfterReset) {
  // Pixel, colour and viewport are moved off their defaults first, so the values checked for them
  // below can only come from the reset.
  PutPixel(5, 5, 3);
  SetColor(4);
  SetViewPort(10, 10, 20, 20, false);
  ResetGraphics();
  const GraphicsState& g = Graphics();
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(ScreenPixel(5, 5), 0);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(g.fillColor, 15);
  EXPECT_EQ(g.lineStyle, SolidLn);
  EXPECT_EQ(g.thickness, NormWidth);
  EXPECT_EQ(g.textDirection, HorizDir);
  EXPECT_EQ(g.textSize, 1);
  EXPECT_EQ(g.vpLeft, 0);
  EXPECT_EQ(g.vpBottom, 479);
  EXPECT_TRUE(g.vpClip);
}

TEST_F(GraphicsTest, ViewportOriginMovesEveryCoordinate) {
  SetViewPort(100, 50, 199, 149, true);
  // Drawing and reading add the same origin: (0, 0) is screen (100, 50), and the line from (3, 4)
  // below starts at screen (103, 54).
  PutPixel(0, 0, 9);
  EXPECT_EQ(ScreenPixel(100, 50), 9);
  EXPECT_EQ(GetPixel(0, 0), 9);
  SetColor(2);
  Line(3, 4, 6, 4);
  EXPECT_EQ(PixelsOf(2), (std::set<Point>{{103, 54}, {104, 54}, {105, 54}, {106, 54}}));
  SetFillStyle(SolidFill, 5);
  Bar(10, 10, 11, 11);
  EXPECT_EQ(PixelsOf(5), (std::set<Point>{{110, 60}, {111, 60}, {110, 61}, {111, 61}}));
}

TEST_F(GraphicsTest, GetPixelReadsTheScreenOutsideTheViewport) {
  // This index is screen (99, 49), which the viewport with origin (100, 50) sees as (-1, -1).
  // Clipping limits drawing, not reading, so GetPixel must still find it.
  Graphics().pixels[49 * kScreenWidth + 99] = 7;
  SetViewPort(100, 50, 199, 149, true);
  EXPECT_EQ(GetPixel(-1, -1), 7);
  // -101 + 100 gives screen column -1; a read off the screen returns 0 and must not index the
  // pixel array.
  EXPECT_EQ(GetPixel(-101, 0), 0);  // left of the screen
  EXPECT_EQ(GetPixel(0, 1000), 0);  // below it
}

TEST_F(GraphicsTest, SetViewPortMovesCurrentPositionAndIgnoresInvalidBoxes) {
  MoveTo(30, 40);
  // A top of 25 serves as a marker: none of the boxes below has that top, so one accepted by
  // mistake would change vpTop. They also ask for no clipping, so vpClip staying true shows that
  // nothing of the call was taken over.
  SetViewPort(0, 25, 639, 479, true);
  EXPECT_EQ(Graphics().curX, 0);
  EXPECT_EQ(Graphics().curY, 0);
  // Each box breaks one rule: left below 0, top below 0, right past 639, bottom past 479, left
  // beyond right, top beyond bottom.
  const struct {
    int l, t, r, b;
  } invalid[] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10},
                 {0, 0, 10, 480}, {20, 0, 10, 10}, {0, 20, 10, 10}};
  for (const auto& v : invalid) {
    SetViewPort(v.l, v.t, v.r, v.b, false);
    EXPECT_EQ(Graphics().vpTop, 25) << v.l << "," << v.t << "," << v.r << "," << v.b;
    EXPECT_TRUE(Graphics().vpClip);
  }
}

TEST_F(GraphicsTest, PutPixelOutsideTheClipIsIgnored) {
  SetViewPort(100, 100, 199, 199, true);
  // Cleared by hand after the viewport call, so that the flag afterwards speaks only for the
  // refused pixels.
  Graphics().dirty = false;
  // The viewport is 100 pixels each way, so its own coordinates run from 0 to 99 and 100 is the
  // first one outside. The last two points fall off the screen as well, at (-100, -100) and (700,
  // 500).
  for (const Point& p : {Point{-1, 0}, Point{0, -1}, Point{100, 0}, Point{0, 100},
                         Point{-200, -200}, Point{600, 400}}) {
    PutPixel(p.first, p.second, 12);
  }
  EXPECT_TRUE(Lit().empty());
  EXPECT_FALSE(Graphics().dirty);  // nothing changed, nothing to present
  PutPixel(99, 99, 12);
  EXPECT_EQ(ScreenPixel(199, 199), 12);
  EXPECT_TRUE(Graphics().dirty);
}

TEST_F(GraphicsTest, WithoutClippingDrawingLeavesTheViewport) {
  SetViewPort(100, 100, 199, 199, false);
  PutPixel(150, -20, 12);
  EXPECT_EQ(ScreenPixel(250, 80), 12);
  // -101 + 100 is screen column -1. Without the screen bound, the index for row 100 would land on
  // the last pixel of row 99.
  PutPixel(-101, 0, 12);  // still never outside the screen
  SetColor(3);
  // From -50 to 150 is 201 pixels, at screen columns 50 to 250 of row 110, although the viewport
  // is only 100 wide.
  Line(-50, 10, 150, 10);
  EXPECT_EQ(PixelsOf(3, 0, 110, 639, 110).size(), 201u);
}

// One case per primitive: drawn across all four edges of the viewport (10,20)-(29,39), it
// must touch exactly the viewport's pixels of its whole, unclipped drawing.
TEST_F(GraphicsTest, ClippingKeepsExactlyThePixelsInsideTheViewport) {
  // Each entry sets its own line or text style inside the function, because ResetGraphics runs
  // before both drawings of a case and puts the styles back to their defaults.
  const struct {
    const char* name;
    void (*draw)();
  } cases[] = {
      {"line", [] { Line(-15, -7, 40, 33); }},
      {"steep line", [] { Line(3, -20, 12, 50); }},
      {"thick line",
       [] {
         SetLineStyle(SolidLn, 0, ThickWidth);
         Line(-15, 33, 40, -7);
       }},
      {"dashed line",
       [] {
         SetLineStyle(DashedLn, 0, NormWidth);
         Line(-30, 5, 40, 12);
       }},
      {"rectangle", [] { Rectangle(-5, 3, 12, 25); }},
      {"bar", [] { Bar(-5, 12, 40, 14); }},
      {"ellipse", [] { Ellipse(10, 10, 0, 360, 14, 12); }},
      {"arc", [] { Arc(10, 10, 30, 300, 13); }},
      {"fill ellipse", [] { FillEllipse(0, 19, 12, 25); }},
      {"text", [] { OutTextXY(-4, -3, "Zire"); }},
      {"big text",
       [] {
         SetTextStyle(0, HorizDir, 2);
         OutTextXY(-7, 10, "AB");
       }},
      {"vertical text",
       [] {
         SetTextStyle(0, VertDir, 1);
         OutTextXY(5, -9, "xyz");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGraphics();
    SetFillStyle(SolidFill, 6);
    // The first drawing is unclipped and serves as the reference. The viewport is the same both
    // times, so the origin, and with it the shape, is equal and only the clip flag differs.
    SetViewPort(10, 20, 29, 39, false);
    c.draw();
    std::set<Point> expected;
    for (const Point& p : Lit()) {
      if (p.first >= 10 && p.first <= 29 && p.second >= 20 && p.second <= 39) expected.insert(p);
    }
    // These two checks keep a case from passing emptily: some of the drawing must fall inside the
    // box and some outside it, or clipping would not be tested at all.
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(expected.size(), Lit().size());  // the drawing does cross the edges
    ResetGraphics();
    SetFillStyle(SolidFill, 6);
    SetViewPort(10, 20, 29, 39, true);
    c.draw();
    EXPECT_EQ(Lit(), expected);
  }
}

TEST_F(GraphicsTest, LinesHaveOnePixelPerMajorStepAndBothEnds) {
  const struct {
    int x1, y1, x2, y2;
  } lines[] = {{10, 10, 30, 17},  {30, 17, 10, 10}, {50, 50, 45, 80}, {100, 100, 100, 100},
               {5, 200, 25, 180}, {60, 60, 70, 70}, {0, 0, 639, 479}, {639, 0, 0, 1}};
  for (const auto& l : lines) {
    SCOPED_TRACE(::testing::Message() << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2);
    ResetGraphics();
    Line(l.x1, l.y1, l.x2, l.y2);
    const std::set<Point> lit = Lit();
    const int dx = std::abs(l.x2 - l.x1);
    const int dy = std::abs(l.y2 - l.y1);
    // The longer axis sets the count: (10, 10) to (30, 17) has dx 20 and dy 7, hence 21 pixels.
    // Equal ends give 0 + 1, a single pixel.
    EXPECT_EQ(static_cast<int>(lit.size()), std::max(dx, dy) + 1);
    EXPECT_TRUE(lit.count({l.x1, l.y1}));
    EXPECT_TRUE(lit.count({l.x2, l.y2}));
    std::set<int> majors;
    // When dx equals dy the columns are counted. As many different columns (or rows) as pixels
    // means that none holds two.
    for (const Point& p : lit) majors.insert(dx >= dy ? p.first : p.second);
    EXPECT_EQ(majors.size(), lit.size());  // one pixel per column (or row)
  }
}

TEST_F(GraphicsTest, ShallowLineStepsWhereItCrossesHalfAPixel) {
  Line(0, 0, 4, 1);  // y = x / 4: rounds to 0, 0, 1 (half up), 1, 1
  EXPECT_EQ(Lit(), (std::set<Point>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}));
}

TEST_F(GraphicsTest, FarAwayLineEndsStillDrawTheVisiblePart) {
  // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the length must not be
  // computed in one. Stepping through every pixel off the screen would also take billions of
  // steps.
  Line(-2000000000, 240, 2000000000, 240);
  EXPECT_EQ(PixelsOf(15, 0, 240, 639, 240).size(), 640u);
  ResetGraphics();
  // The screen is 480 rows high, so the diagonal leaves it at (479, 479) after 480 pixels,
  // although there are 640 columns.
  Line(-1000000, -1000000, 1000000, 1000000);  // the diagonal through (0, 0)
  const std::set<Point> lit = Lit();
  EXPECT_EQ(lit.size(), 480u);
  EXPECT_TRUE(lit.count({0, 0}));
  EXPECT_TRUE(lit.count({479, 479}));
}

TEST_F(GraphicsTest, ThickLinesAreThreePixelsAcrossTheMajorAxis) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(10, 10, 20, 10);
  // 11 columns of 3 pixels. The same count inside the exact box below shows that none lies
  // elsewhere; the upright line likewise gives 21 rows of 3, which is 63.
  EXPECT_EQ(PixelsOf(15).size(), 33u);
  EXPECT_EQ(PixelsOf(15, 10, 9, 20, 11).size(), 33u);  // rows 9..11, columns 10..20

  ResetGraphics();
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(50, 10, 50, 30);
  EXPECT_EQ(PixelsOf(15).size(), 63u);
  EXPECT_EQ(PixelsOf(15, 49, 10, 51, 30).size(), 63u);

  ResetGraphics();
  // Needed again after each ResetGraphics, which puts the thickness back to NormWidth.
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(100, 100, 120, 110);  // x-major: each column three pixels stacked
  for (int x = 100; x <= 120; ++x) {
    const std::set<Point> column = PixelsOf(15, x, 0, x, 479);
    ASSERT_EQ(column.size(), 3u) << x;
    // All points here share one x, so the set runs from top to bottom. Three pixels whose ends are
    // 2 rows apart leave no gap.
    EXPECT_EQ(column.rbegin()->second - column.begin()->second, 2) << x;
  }
}

TEST_F(GraphicsTest, EachLineStyleRepeatsItsSixteenPixelPattern) {
  const struct {
    int style;
    unsigned pattern;
  } styles[] = {{SolidLn, 0xFFFF},
                {DottedLn, 0xCCCC},
                {CenterLn, 0xFC78},
                {DashedLn, 0xF8F8},
                {UserBitLn, 0x8001}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.style);
    for (const bool vertical : {false, true}) {
      ResetGraphics();
      // The user pattern is passed with every style, but only UserBitLn may use it; the other
      // styles must draw their own pattern regardless.
      SetLineStyle(s.style, 0x8001, NormWidth);
      if (vertical) {
        Line(5, 100, 5, 139);
      } else {
        Line(100, 5, 139, 5);
      }
      for (int i = 0; i < 40; ++i) {
        // Bit 15 belongs to the first pixel and the pattern starts again after 16. With 0x8001,
        // pixels 0, 15, 16, 31 and 32 of the 40 are lit.
        const bool on = (s.pattern >> (15 - i % 16)) & 1;
        const int px = vertical ? 5 : 100 + i;
        const int py = vertical ? 100 + i : 5;
        EXPECT_EQ(ScreenPixel(px, py), on ? 15 : 0)
            << "pixel " << i << (vertical ? " down" : " across");
      }
    }
  }
}

TEST_F(GraphicsTest, PatternCountsFromTheFirstPointOfTheLine) {
  SetLineStyle(DottedLn, 0, NormWidth);
  Line(20, 0, 0, 0);  // drawn right to left: pixels 20, 19 on, 18, 17 off, ...
  EXPECT_EQ(ScreenPixel(20, 0), 15);
  EXPECT_EQ(ScreenPixel(19, 0), 15);
  EXPECT_EQ(ScreenPixel(18, 0), 0);
  EXPECT_EQ(ScreenPixel(17, 0), 0);
  EXPECT_EQ(ScreenPixel(16, 0), 15);
}

TEST_F(GraphicsTest, LineRelDrawsFromAndMovesTheCurrentPosition) {
  SetViewPort(100, 100, 300, 300, true);
  MoveTo(10, 10);
  // The first call goes from (10, 10) to (15, 10) and the second three rows up to (15, 7). The
  // corner pixel is drawn by both, so 6 + 4 pixels make 9 different ones.
  LineRel(5, 0);
  LineRel(0, -3);
  EXPECT_EQ(Graphics().curX, 15);
  EXPECT_EQ(Graphics().curY, 7);
  EXPECT_EQ(Lit(), (std::set<Point>{{110, 110},
                                    {111, 110},
                                    {112, 110},
                                    {113, 110},
                                    {114, 110},
                                    {115, 110},
                                    {115, 109},
                                    {115, 108},
                                    {115, 107}}));
}

TEST_F(GraphicsTest, RectangleIsAnOutlineInTheCurrentColour) {
  SetColor(7);
  SetFillStyle(SolidFill, 4);
  for (const auto& corners : {std::vector<int>{25, 25, 55, 55}, std::vector<int>{55, 55, 25, 25},
                              std::vector<int>{55, 25, 25, 55}}) {
    ResetGraphics();
    SetColor(7);
    Rectangle(corners[0], corners[1], corners[2], corners[3]);
    const std::set<Point> lit = PixelsOf(7);
    // Each side is 31 pixels long. Counting each corner once gives 2 * 31 + 2 * 29 = 120.
    EXPECT_EQ(lit.size(), 4u * 30u);
    EXPECT_EQ(Lit(), lit);
    for (const Point& p : {Point{25, 25}, Point{55, 25}, Point{25, 55}, Point{55, 55},
                           Point{40, 25}, Point{25, 40}}) {
      EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
    }
    EXPECT_TRUE(PixelsOf(7, 26, 26, 54, 54).empty());  // inside untouched
  }
}

TEST_F(GraphicsTest, ThickRectangleHasSquareOuterCorners) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(10, 10, 20, 16);
  // A band three pixels wide around the outline: the box (9,9)-(21,17) minus (12,12)-(18,14).
  std::set<Point> expected;
  for (int y = 9; y <= 17; ++y) {
    for (int x = 9; x <= 21; ++x) {
      // Widening each side only across its own axis would miss (9, 9): the top side covers columns
      // 10 to 20 and the left side rows 10 to 16. The corners therefore need pixels of their own.
      if (x < 12 || x > 18 || y < 12 || y > 14) expected.insert({x, y});
    }
  }
  EXPECT_EQ(Lit(), expected);
}

TEST_F(GraphicsTest, BarFillsCornersIncludedInAnyOrderWithoutOutline) {
  // One box of 6 by 3 pixels, named by its opposite corners in all four orders, so each must fill
  // the same 18 pixels.
  const int corners[][4] = {{30, 40, 35, 42}, {35, 42, 30, 40}, {35, 40, 30, 42}, {30, 42, 35, 40}};
  for (const auto& c : corners) {
    ResetGraphics();
    // The drawing colour differs from the fill colour, so an outline drawn by mistake would show
    // up as colour 15.
    SetColor(15);
    SetFillStyle(SolidFill, 4);
    Bar(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(PixelsOf(4).size(), 18u);
    EXPECT_EQ(PixelsOf(4, 30, 40, 35, 42).size(), 18u);
    EXPECT_TRUE(PixelsOf(15).empty());
  }
}

TEST_F(GraphicsTest, EmptyFillBarsInColourZero) {
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 9, 9);
  // The 9 given here must be ignored: an empty fill paints colour 0 and so cuts a hole of 6 by 6
  // pixels out of the bar.
  SetFillStyle(EmptyFill, 9);
  Bar(2, 2, 7, 7);
  EXPECT_EQ(PixelsOf(9).size(), 100u - 36u);
}

TEST_F(GraphicsTest, ArcAnglesRunCounterClockwiseFromTheRight) {
  // Quadrant tests: which signs (dx, dy up) the drawn pixels may have, and the end points.
  const struct {
    int start, end;
    bool right, up, left, down;  // half-planes that may hold pixels
    std::vector<Point> ends;     // offsets (dx, dy down) that must be drawn
  } cases[] = {
      {0, 90, true, true, false, false, {{20, 0}, {0, -20}}},
      {90, 180, false, true, true, false, {{0, -20}, {-20, 0}}},
      {180, 270, false, false, true, true, {{-20, 0}, {0, 20}}},
      {270, 360, true, false, false, true, {{0, 20}, {20, 0}}},
      {270, 90, true, true, true, true, {{0, 20}, {20, 0}, {0, -20}}},  // wraps through 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << ".." << c.end);
    ResetGraphics();
    Arc(100, 100, c.start, c.end, 20);
    const std::set<Point> lit = Lit();
    ASSERT_FALSE(lit.empty());
    for (const Point& p : lit) {
      const int dx = p.first - 100;
      const int dy = p.second - 100;
      // A half-plane marked false may hold no pixel strictly inside it. Pixels on the axis itself
      // (dx or dy of 0) are allowed on both sides, since the quadrants meet there.
      EXPECT_TRUE(c.left || dx >= 0) << dx << "," << dy;
      EXPECT_TRUE(c.right || dx <= 0) << dx << "," << dy;
      EXPECT_TRUE(c.up || dy >= 0) << dx << "," << dy;
      EXPECT_TRUE(c.down || dy <= 0) << dx << "," << dy;
    }
    for (const Point& e : c.ends)
      EXPECT_TRUE(lit.count({100 + e.first, 100 + e.second})) << e.first << "," << e.second;
  }
}

TEST_F(GraphicsTest, WrappedArcLeavesOutTheGapOnly) {
  // A start angle above the end angle runs on through 0: from 270 to 360 and then from 0 to 90.
  // Swapping the two would draw the left half instead.
  Arc(100, 100, 270, 90, 20);  // the right half
  for (const Point& p : Lit()) EXPECT_GE(p.first, 100);
  EXPECT_FALSE(Lit().count({80, 100}));
  ResetGraphics();
  Arc(100, 100, 90, 270, 20);  // the left half
  for (const Point& p : Lit()) EXPECT_LE(p.first, 100);
}

TEST_F(GraphicsTest, FullEllipseReachesItsRadiiAndIsSymmetric) {
  // An end angle of 720 asks for two turns and must still give the whole ellipse, not an empty or
  // partial arc.
  for (const int end : {360, 720}) {
    ResetGraphics();
    Ellipse(200, 150, 0, end, 30, 12);
    const std::set<Point> lit = Lit();
    for (const Point& p : {Point{230, 150}, Point{170, 150}, Point{200, 138}, Point{200, 162}}) {
      EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
    }
    for (const Point& p : lit) {
      EXPECT_LE(std::abs(p.first - 200), 30);
      EXPECT_LE(std::abs(p.second - 150), 12);
      // Mirroring about the centre (200, 150) takes x to 2 * 200 - x and y to 2 * 150 - y.
      EXPECT_TRUE(lit.count({400 - p.first, p.second}));  // mirror left-right
      EXPECT_TRUE(lit.count({p.first, 300 - p.second}));  // mirror up-down
    }
    EXPECT_EQ(ScreenPixel(200, 150), 0);  // an outline only
  }
}

TEST_F(GraphicsTest, CircleOfRadiusSixHasTheMidpointShape) {
  Arc(50, 50, 0, 360, 6);
  // One quadrant (dx >= 0, dy <= 0 up the screen), as offsets.
  std::set<Point> quadrant;
  for (const Point& p : Lit()) {
    // Screen rows grow downwards, so 50 - y turns the offset into a height above the centre.
    if (p.first >= 50 && p.second <= 50) quadrant.insert({p.first - 50, 50 - p.second});
  }
  EXPECT_EQ(quadrant,
            (std::set<Point>{
                {0, 6}, {1, 6}, {2, 6}, {3, 5}, {4, 5}, {5, 4}, {5, 3}, {6, 2}, {6, 1}, {6, 0}}));
}

TEST_F(GraphicsTest, DegenerateEllipsesAreLinesOrAPoint) {
  // With no vertical radius the ellipse shrinks to row 20, columns 15 to 25, which is 11 pixels.
  // With both radii 0 only the centre is left.
  Ellipse(20, 20, 0, 360, 5, 0);
  EXPECT_EQ(Lit(), PixelsOf(15, 15, 20, 25, 20));
  EXPECT_EQ(Lit().size(), 11u);
  ResetGraphics();
  FillEllipse(20, 20, 0, 0);
  EXPECT_EQ(Lit(), (std::set<Point>{{20, 20}}));
}

TEST_F(GraphicsTest, FillEllipseFillsInsideAndOutlinesInTheCurrentColour) {
  SetColor(0);
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 639, 479);  // a background of colour 9 would hide a missing fill
  SetFillStyle(SolidFill, 12);
  SetColor(1);
  FillEllipse(100, 80, 15, 9);
  EXPECT_EQ(ScreenPixel(100, 80), 12);
  // Column 114 is the last one inside the outline, which reaches column 115 at radius 15, so the
  // fill must run right up to it.
  EXPECT_EQ(ScreenPixel(114, 80), 12);
  for (const Point& p : {Point{115, 80}, Point{85, 80}, Point{100, 71}, Point{100, 89}}) {
    EXPECT_EQ(ScreenPixel(p.first, p.second), 1) << p.first << "," << p.second;
  }
  EXPECT_EQ(ScreenPixel(116, 80), 9);
  EXPECT_EQ(ScreenPixel(100, 70), 9);
  // The outline is exactly that of Ellipse.
  const std::set<Point> outline = PixelsOf(1);
  ResetGraphics();
  SetColor(1);
  Ellipse(100, 80, 0, 360, 15, 9);
  EXPECT_EQ(PixelsOf(1), outline);
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderColour) {
  SetColor(4);
  Rectangle(10, 10, 30, 20);
  PutPixel(15, 15, 2);  // other colours inside are filled over
  SetFillStyle(SolidFill, 11);
  FloodFill(12, 12, 4);
  EXPECT_EQ(PixelsOf(11), PixelsOf(11, 11, 11, 29, 19));
  EXPECT_EQ(PixelsOf(11).size(), 19u * 9u);
  // The outline of 21 by 11 pixels holds 2 * 21 + 2 * 9 = 60, and the inside 19 * 9 = 171.
  EXPECT_EQ(PixelsOf(4).size(), 60u);  // border intact
  EXPECT_TRUE(PixelsOf(11, 0, 0, 639, 9).empty());
}

TEST_F(GraphicsTest, FloodFillOutsideAShapeDoesNotLeakIn) {
  SetColor(4);
  Rectangle(100, 100, 120, 120);
  Ellipse(300, 300, 0, 360, 40, 25);  // diagonal steps: a 4-connected fill cannot pass
  SetFillStyle(SolidFill, 3);
  FloodFill(0, 0, 4);
  EXPECT_EQ(ScreenPixel(110, 110), 0);
  EXPECT_EQ(ScreenPixel(300, 300), 0);
  // The ellipse reaches column 340, so this is the pixel just inside its right tip, where a leak
  // would show first and where the fill from the inside, further down, has to arrive.
  EXPECT_EQ(ScreenPixel(339, 300), 0);
  EXPECT_EQ(ScreenPixel(639, 479), 3);
  ResetGraphics();
  SetColor(4);
  Ellipse(300, 300, 0, 360, 40, 25);
  SetFillStyle(SolidFill, 3);
  FloodFill(300, 300, 4);
  EXPECT_EQ(ScreenPixel(0, 0), 0);
  EXPECT_EQ(ScreenPixel(339, 300), 3);
}

TEST_F(GraphicsTest, FloodFillOnTheBorderColourDoesNothing) {
  SetColor(4);
  Line(0, 5, 639, 5);
  SetFillStyle(SolidFill, 3);
  // The line has set the flag, so it is cleared here; a fill whose seed is already on the border
  // must neither paint nor ask for a new presentation.
  Graphics().dirty = false;
  FloodFill(7, 5, 4);
  EXPECT_TRUE(PixelsOf(3).empty());
  EXPECT_FALSE(Graphics().dirty);
}

TEST_F(GraphicsTest, FloodFillStaysInTheClipBoxAndEndsWhenFillIsBorder) {
  SetViewPort(50, 50, 99, 99, true);
  SetFillStyle(SolidFill, 6);
  // Colour 4 occurs nowhere, so only the clip box of 50 by 50 pixels, 2500 in all, can stop this
  // fill.
  FloodFill(10, 10, 4);
  EXPECT_EQ(PixelsOf(6).size(), 2500u);
  EXPECT_EQ(PixelsOf(6, 50, 50, 99, 99).size(), 2500u);
  SetFillStyle(SolidFill, 4);
  FloodFill(10, 10, 4);  // was seeded on colour 6: fills with the border colour, once
  EXPECT_EQ(PixelsOf(4).size(), 2500u);
  // -20 + 50 is screen column 30, left of the clip box. No fill may start from there, even though
  // the box could be reached from it.
  FloodFill(-20, 10, 5);  // seed outside the clip
  EXPECT_EQ(PixelsOf(4).size(), 2500u);
}

// Random walls of the border colour, filled again and again from random seeds, some with a
// clip box: each fill gives exactly the pixels a breadth-first search of 4-neighbours finds,
// so nothing one fill marked is taken for filled by the next.
TEST_F(GraphicsTest, FloodFillsOfRandomWallsMatchASearchPixelByPixel) {
  // A fixed seed makes the walls and seeds repeat from run to run, so a round reported as failing
  // can be run again.
  std::srand(7);
  auto& pixels = Graphics().pixels;
  for (int round = 0; round < 12; ++round) {
    const int density = 20 + round * 4;  // percent of wall pixels: open plains to narrow mazes
    // The ground is colour 0, 1 or 2, never the border 4 nor the fill 9, so a pixel of colour 9 in
    // the result can only come from the fill. Each round rewrites the whole screen.
    for (auto& p : pixels) p = std::rand() % 100 < density ? 4 : static_cast<uint8_t>(round % 3);
    const bool clipped = round % 2 == 1;
    const int left = clipped ? 64 + round : 0, top = clipped ? 30 : 0;
    const int right = clipped ? 300 + round * 7 : kScreenWidth - 1, bottom = clipped ? 400 : 479;
    SetViewPort(left, top, right, bottom, true);
    const int seedX = left + std::rand() % (right - left + 1);
    const int seedY = top + std::rand() % (bottom - top + 1);
    std::vector<uint8_t> expected(pixels.begin(), pixels.end());
    // A seed on a wall leaves the expected picture as it was, the same rule as for a fill started
    // on the border colour.
    if (expected[static_cast<size_t>(seedY * kScreenWidth + seedX)] != 4) {
      std::vector<Point> todo{{seedX, seedY}};
      std::vector<bool> seen(expected.size());
      while (!todo.empty()) {
        // Taking points from the back visits them last in, first out. The order does not matter
        // here, because the set of pixels reached is the same.
        const auto [x, y] = todo.back();
        todo.pop_back();
        const auto at = static_cast<size_t>(y * kScreenWidth + x);
        // The bounds have to be tested before seen and expected are indexed: for a point off the
        // screen, such as y = -1, the index computed above is meaningless.
        if (x < left || x > right || y < top || y > bottom || seen[at] || expected[at] == 4) {
          continue;
        }
        seen[at] = true;
        expected[at] = 9;
        todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
      }
    }
    SetFillStyle(SolidFill, 9);
    // The search works in screen coordinates, but FloodFill adds the viewport origin, so the
    // origin is taken off the seed first.
    FloodFill(seedX - left, seedY - top, 4);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), pixels.begin())) << "round " << round;
  }
}

TEST_F(GraphicsTest, TextPixelsAreTheGlyphsInTheCurrentColour) {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 100, 40);
  SetColor(14);
  OutTextXY(10, 20, "I\xC9");  // 'I' and a box-drawing corner
  for (int k = 0; k < 2; ++k) {
    const uint8_t code = k == 0 ? 'I' : 0xC9;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Where the glyph has no ink the background 1 must remain: text paints only its set bits,
        // not the whole 8 by 8 box.
        EXPECT_EQ(ScreenPixel(10 + 8 * k + col, 20 + row), GlyphBit(code, row, col) ? 14 : 1)
            << "char " << k << " row " << row << " col " << col;
      }
    }
  }
  EXPECT_EQ(PixelsOf(14).size(), PixelsOf(14, 10, 20, 25, 27).size());
}

// Every character code, over a background of other colours, at places inside a clipped
// viewport and across each of its edges and the screen's: each pixel inside the clip box is
// its glyph's bit (ink, or the background kept), and nothing outside it changes.
TEST_F(GraphicsTest, TextAcrossTheClipEdgesIsTheGlyphsInsideThemAndNothingOutside) {
  struct Place {
    int left, top, right, bottom, x, y;  // the viewport and the text's place in it
  };
  // The line of codes 192..223 (line 6, 54 rows down) begins with a box-drawing corner whose
  // stroke reaches the right column of its box, and holds the full block (219): at (294, 89)
  // only the corner's last column lies outside the viewport, at (20, 90) only the line's
  // last row.
  const Place places[] = {{100, 50, 400, 200, 20, 30},  {100, 50, 400, 200, -13, 30},
                          {100, 50, 400, 200, 290, 30}, {100, 50, 400, 200, 20, -5},
                          {100, 50, 400, 200, 20, 147}, {0, 0, 639, 479, 630, 475},
                          {0, 0, 639, 479, -3, -2},     {100, 50, 400, 200, 294, 89},
                          {100, 50, 400, 200, 20, 90},  {100, 50, 400, 200, -1, -1}};
  std::string text;
  for (int code = 0; code < 256; ++code) text += static_cast<char>(code);
  for (const Place& p : places) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // The background takes colours 1 to 5 and differs between neighbours in a row, so a pixel
        // that is cleared, shifted or painted in 14 by mistake stands out.
        Graphics().pixels[static_cast<size_t>(y * kScreenWidth + x)] =
            static_cast<uint8_t>(1 + (x + 3 * y) % 5);
      }
    }
    const std::vector<uint8_t> before(Graphics().pixels.begin(), Graphics().pixels.end());
    SetViewPort(p.left, p.top, p.right, p.bottom, true);
    SetColor(14);
    // The 256 codes make 8 lines, 9 rows apart, which leaves one free row below each line of 8-row
    // glyphs.
    for (size_t at = 0; at < text.size(); at += 32) {  // 32 characters a line
      OutTextXY(p.x, p.y + static_cast<int>(at / 32) * 9, std::string_view(text).substr(at, 32));
    }
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        int expected = before[static_cast<size_t>(y * kScreenWidth + x)];
        const int tx = x - p.left - p.x, ty = y - p.top - p.y;
        const bool inside = x >= p.left && x <= p.right && y >= p.top && y <= p.bottom;
        // tx and ty count from the top left of the text block. They are checked for being negative
        // before the divisions, since -1 / 8 is 0 in C++ and would pick the first character. For
        // ty = 54 and tx = 0 the code is 54 / 9 * 32 + 0 = 192; ty % 9 == 8 is the free row
        // between lines.
        if (inside && tx >= 0 && tx < 32 * 8 && ty >= 0 && ty < 8 * 9 && ty % 9 < 8 &&
            GlyphBit(static_cast<uint8_t>(ty / 9 * 32 + tx / 8), ty % 9, tx % 8)) {
          expected = 14;
        }
        // Wrong pixels are counted and checked once for each place, rather than making an
        // assertion for each of the 307,200 pixels.
        wrong += ScreenPixel(x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << "viewport " << p.left << "," << p.top << " text at " << p.x << ","
                        << p.y;
  }
}

TEST_F(GraphicsTest, SizeTwoTextDrawsEveryGlyphPixelAsATwoByTwoBlock) {
  SetTextStyle(0, HorizDir, 2);
  OutTextXY(40, 30, "AI");
  for (int k = 0; k < 2; ++k) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const int expected = GlyphBit(k == 0 ? 'A' : 'I', row, col) ? 15 : 0;
        for (int sub = 0; sub < 4; ++sub) {
          // sub runs through the four pixels of a block: sub % 2 is the column and sub / 2 the row
          // in it. A character advances 16 pixels, so the two fill columns 40 to 71.
          EXPECT_EQ(ScreenPixel(40 + 16 * k + 2 * col + sub % 2, 30 + 2 * row + sub / 2), expected);
        }
      }
    }
  }
  EXPECT_EQ(Lit().size(), PixelsOf(15, 40, 30, 71, 45).size());
}

TEST_F(GraphicsTest, VerticalTextReadsUpwardsBelowAndLeftOfThePoint) {
  SetTextStyle(0, VertDir, 1);
  OutTextXY(17, 53, "AB");
  // "AB" fills columns 9..16 and rows 53..68; 'A' is the lower character. Glyph row r is
  // column 9 + r; glyph column c counts upwards from the character's bottom row.
  for (int k = 0; k < 2; ++k) {
    // The first character stands lowest: for 'A' this is 53 + 16 - 1 = 68, and for 'B' it is 60.
    const int bottom = 53 + 8 * (2 - k) - 1;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(ScreenPixel(9 + row, bottom - col),
                  GlyphBit(k == 0 ? 'A' : 'B', row, col) ? 15 : 0)
            << "char " << k << " row " << row << " col " << col;
      }
    }
  }
  EXPECT_EQ(Lit().size(), PixelsOf(15, 9, 53, 16, 68).size());
}

TEST_F(GraphicsTest, VerticalSizeTwoTextScalesTheSameWay) {
  SetTextStyle(0, VertDir, 2);
  OutTextXY(100, 10, "I");
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const int expected = GlyphBit('I', row, col) ? 15 : 0;
      // At size 2 the character fills columns 84 to 99 and rows 10 to 25. This and the next check
      // take two diagonally opposite pixels of each 2 by 2 block.
      EXPECT_EQ(ScreenPixel(84 + 2 * row, 25 - 2 * col), expected);
      EXPECT_EQ(ScreenPixel(85 + 2 * row, 24 - 2 * col), expected);
    }
  }
}

TEST_F(GraphicsTest, TextSizesMeasureEightPixelsACharacter) {
  EXPECT_EQ(TextWidth("abc"), 24);
  EXPECT_EQ(TextHeight("abc"), 8);
  EXPECT_EQ(TextWidth(""), 0);
  SetTextStyle(0, VertDir, 2);
  // Width is measured along the text and height across it, even for vertical text: 3 characters *
  // 8 * 2 = 48, and 8 * 2 = 16.
  EXPECT_EQ(TextWidth("abc"), 48);
  EXPECT_EQ(TextHeight("abc"), 16);
}

TEST_F(GraphicsTest, FontHasTheCharactersTheProgramWrites) {
  // Counts the set bits of all the glyph's rows, so 0 means a blank character and a small number a
  // glyph that is missing or nearly so.
  auto ink = [](int code) {
    int n = 0;
    for (const uint8_t row : Glyph(static_cast<uint8_t>(code))) n += std::popcount(row);
    return n;
  };
  for (int code = 33; code <= 126; ++code) EXPECT_GE(ink(code), 4) << code;
  for (const int code : {21, 127, 143, 179, 196, 201, 205, 224, 225, 231, 248})
    EXPECT_GT(ink(code), 4) << code;
  for (const int code : {0, 32, 255}) EXPECT_EQ(ink(code), 0) << code;
  EXPECT_NE(Glyph(224), Glyph(225));  // alpha is not sharp s
  EXPECT_NE(Glyph(196), Glyph(205));  // single and double lines differ
  EXPECT_EQ(Glyph('I')[0], 0x3C);     // the top bar of 'I'
}

TEST_F(GraphicsTest, ImageRoundTripRestoresTheRectangle) {
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 41; ++x) PutPixel(100 + x, 200 + y, (x * 7 + y * 3) % 16);
  }
  const std::set<Point> before = Lit();
  // Two pixels share a byte, so a row of 41 needs 21 bytes. With the 4 bytes of header and 30 rows
  // this makes 634, whichever corner is named first.
  EXPECT_EQ(ImageSize(100, 200, 140, 229), 4u + 21u * 30u);
  EXPECT_EQ(ImageSize(140, 229, 100, 200), 4u + 21u * 30u);
  std::vector<uint8_t> image;
  GetImage(100, 200, 140, 229, image);
  ASSERT_EQ(image.size(), ImageSize(100, 200, 140, 229));
  // The header holds the width and then the height, in pixels, each as two bytes with the low one
  // first.
  EXPECT_EQ(image[0] | image[1] << 8, 41);
  EXPECT_EQ(image[2] | image[3] << 8, 30);
  const auto saved = Graphics().pixels;
  ClearDevice();
  PutImage(100, 200, image);
  EXPECT_EQ(Graphics().pixels, saved);
  EXPECT_EQ(Lit(), before);
  // Elsewhere, through a viewport: the same pixels moved.
  ClearDevice();
  SetViewPort(300, 100, 639, 479, true);
  PutImage(10, 20, image);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 41; ++x) ASSERT_EQ(ScreenPixel(310 + x, 120 + y), (x * 7 + y * 3) % 16);
  }
}

TEST_F(GraphicsTest, PutImageClipsAndGetImageReadsZeroOffScreen) {
  SetFillStyle(SolidFill, 5);
  Bar(0, 470, 639, 479);
  std::vector<uint8_t> image;
  // Rows 480 to 489 do not exist and must be stored as 0, so the image still has all 20 rows its
  // header promises.
  GetImage(0, 470, 9, 489, image);  // half below the screen
  ClearDevice();
  SetViewPort(100, 100, 104, 104, true);
  // Starting 5 columns left of the viewport, the image shows only its columns 5 to 9, and the
  // viewport's height cuts it to its first 5 rows: 25 pixels.
  PutImage(-5, 0, image);
  EXPECT_EQ(Lit(), PixelsOf(5, 100, 100, 104, 104));
  EXPECT_EQ(Lit().size(), 25u);
  ClearDevice();
  SetViewPort(0, 0, 639, 479, true);
  PutImage(0, 0, image);
  EXPECT_EQ(PixelsOf(5).size(), 100u);  // rows 10..19 of the image were off the screen
  EXPECT_EQ(PixelsOf(5, 0, 0, 9, 9).size(), 100u);
}

TEST_F(GraphicsTest, DamagedImagesDrawOnlyWhatTheyHold) {
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 9, 9);
  std::vector<uint8_t> image;
  GetImage(0, 0, 9, 9, image);
  ClearDevice();
  // A row of 10 pixels takes 5 bytes. The 2 bytes left over are not a whole row and must not be
  // drawn, which leaves 3 * 10 = 30 pixels.
  image.resize(4 + 5 * 3 + 2);  // three whole rows and a bit
  PutImage(0, 0, image);
  EXPECT_EQ(Lit().size(), 30u);
  // No header at all, a header cut off after 3 bytes, and a width of 0 with a height of 5: each
  // must draw nothing and read nothing past its end.
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{10, 0, 10},
                                          std::vector<uint8_t>{0, 0, 5, 0, 1}}) {
    ClearDevice();
    PutImage(0, 0, bad);
    EXPECT_TRUE(Lit().empty());
  }
}

TEST_F(GraphicsTest, ClearViewPortClearsOnlyTheViewport) {
  SetFillStyle(SolidFill, 8);
  Bar(0, 0, 639, 479);
  SetViewPort(76, 56, 625, 442, true);
  MoveTo(40, 40);
  ClearViewPort();
  EXPECT_EQ(PixelsOf(0), PixelsOf(0, 76, 56, 625, 442));
  // Both edges count: 625 - 76 + 1 = 550 columns and 442 - 56 + 1 = 387 rows.
  EXPECT_EQ(PixelsOf(0).size(), 550u * 387u);
  EXPECT_EQ(Graphics().curX, 0);
  EXPECT_EQ(Graphics().curY, 0);
  MoveTo(3, 3);
  // Unlike ClearViewPort, this clears the whole screen even while the smaller viewport is still
  // set; it too moves the current position back to the origin.
  ClearDevice();
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(Graphics().curX, 0);
}

TEST_F(GraphicsTest, ColoursAreKeptToSixteen) {
  // Only the low four bits of a colour are kept: 31 becomes 15, and 0x1C, which is 28, becomes 12.
  SetColor(31);
  EXPECT_EQ(GetColor(), 15);
  PutPixel(0, 0, 0x1C);
  EXPECT_EQ(GetPixel(0, 0), 12);
}

}  // namespace
}  // namespace zire
