// Drawing from the nearest stroke to the farthest: the pixels of the strokes drawn one over
// the other from the farthest, clipping included, and the covered-box test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "device/cover.h"
#include "device/graphics.h"
#include "shell/state.h"  // ResetState

namespace zire {
namespace {

struct Stroke {
  enum Kind { kPixel, kDisc, kLine } kind;
  int x1, y1, x2, y2;  // a disc: centre (x1, y1), radius x2
  int style, color, under;
};

// Strokes in and across the borders of a viewport of `width` x `height`: discs of every
// size, lines of every direction and style (4, a user pattern of none, and 9, no style,
// included), single pixels.
std::vector<Stroke> RandomStrokes(unsigned seed, int width, int height) {
  std::mt19937 random(seed);
  auto in = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Stroke> strokes;
  for (int i = 0; i < 400; ++i) {
    const int x = in(-40, width + 40), y = in(-40, height + 40);
    const int color = in(0, 15), under = in(0, 15);
    switch (in(0, 5)) {
      case 0:
        strokes.push_back({Stroke::kPixel, x, y, 0, 0, 0, color, 0});
        break;
      case 1:
      case 2: {
        const int r = in(0, 9) == 0 ? in(-30, 300) : in(0, 16);
        strokes.push_back({Stroke::kDisc, x, y, r, 0, 0, color, under});
        break;
      }
      default: {
        const int reach = in(0, 3) == 0 ? 2000 : 50;
        const int styles[] = {0, 0, 1, 2, 3, 4, 9};
        strokes.push_back({Stroke::kLine, x, y, x + in(-reach, reach), y + in(-reach, reach),
                           styles[in(0, 6)], color, under});
      }
    }
  }
  return strokes;
}

void PaintFarthestFirst(const std::vector<Stroke>& strokes, int width, int height) {
  SetFillStyle(SolidFill, 8);
  Bar(0, 0, width - 1, height - 1);
  for (const Stroke& s : strokes) {
    if (s.kind == Stroke::kPixel) {
      PutPixel(s.x1, s.y1, s.color);
    } else if (s.kind == Stroke::kDisc) {
      SetFillStyle(SolidFill, s.color);
      SetColor(s.under);
      FillEllipse(s.x1, s.y1, s.x2, s.x2);
    } else {
      SetColor(s.under);
      SetLineStyle(s.style, 0, ThickWidth);
      Line(s.x1, s.y1, s.x2, s.y2);
      SetColor(s.color);
      SetLineStyle(s.style, 0, NormWidth);
      Line(s.x1, s.y1, s.x2, s.y2);
    }
  }
}

// Started on no paper, or on paper of colour `paper` (the background's 8, or another that
// the end paints over); -1: none.
void PaintNearestFirst(const std::vector<Stroke>& strokes, int paper = -1) {
  if (paper < 0) {
    StartCover();
  } else {
    StartCover(paper);
  }
  for (auto s = strokes.rbegin(); s != strokes.rend(); ++s) {
    if (s->kind == Stroke::kPixel) {
      CoverPixel(s->x1, s->y1, s->color);
    } else if (s->kind == Stroke::kDisc) {
      CoverDisc(s->x1, s->y1, s->x2, s->color, s->under);
    } else {
      CoverLine(s->x1, s->y1, s->x2, s->y2, s->style, s->color, s->under);
    }
  }
  FinishCover(8);
}

// The whole screen in colour 13, then the viewport selected.
void MarkedScreen(int left, int top, int right, int bottom, bool clip) {
  ResetGraphics();
  SetFillStyle(SolidFill, 13);
  Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  SetViewPort(left, top, right, bottom, clip);
}

// Each case three times: started without paper, on the background's paper, and on paper of
// another colour.
TEST(CoverTest, NearestFirstDrawsThePixelsOfFarthestFirst) {
  ResetState();
  struct Case {
    int left, top, right, bottom;
    bool clip;
  };
  const Case cases[] = {{76, 56, 625, 442, true},
                        {0, 0, 639, 479, true},
                        {600, 450, 639, 479, true},
                        {76, 56, 625, 442, false}};  // drawing runs to the screen's edges
  unsigned seed = 1;
  for (const Case& c : cases) {
    for (int round = 0; round < 3; ++round, ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
      const int width = c.right - c.left + 1, height = c.bottom - c.top + 1;
      const std::vector<Stroke> strokes = RandomStrokes(seed, width, height);
      const int paper = std::array{-1, 8, 5}[static_cast<std::size_t>(round)];
      MarkedScreen(c.left, c.top, c.right, c.bottom, c.clip);
      PaintNearestFirst(strokes, paper);
      const std::vector<uint8_t> nearest(Graphics().pixels.begin(), Graphics().pixels.end());
      MarkedScreen(c.left, c.top, c.right, c.bottom, c.clip);
      if (!c.clip) {  // the background is the clip box: here the whole screen
        SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
        SetFillStyle(SolidFill, 8);
        Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
        SetViewPort(c.left, c.top, c.right, c.bottom, c.clip);
      }
      PaintFarthestFirst(strokes, width, height);
      const std::vector<uint8_t> farthest(Graphics().pixels.begin(), Graphics().pixels.end());
      std::size_t differ = 0;
      for (std::size_t i = 0; i < farthest.size(); ++i) differ += nearest[i] != farthest[i];
      EXPECT_EQ(differ, 0u);
    }
  }
}

TEST(CoverTest, ABoxIsCoveredWhenEveryPixelOfItInTheClipBoxIs) {
  ResetState();
  SetViewPort(100, 100, 299, 199, true);
  StartCover();
  EXPECT_FALSE(CoveredBox(10, 10, 10, 10));
  EXPECT_TRUE(CoveredBox(-50, -50, -1, 20));  // wholly outside the clip box
  CoverDisc(50, 50, 20, 3, 0);
  CoverLine(0, 0, 199, 0, SolidLn, 4, 8);  // the top row: the line, its underlay above clipped
  struct Case {
    int left, top, right, bottom;
    bool covered;
  };
  const Case cases[] = {
      {36, 36, 64, 64, true},    // inside the disc
      {64, 64, 36, 36, true},    // the same box, corners swapped
      {30, 30, 70, 70, false},   // its corners are outside the disc
      {50, 30, 50, 70, true},    // the centre column, outline to outline
      {50, 29, 50, 70, false},   // one pixel more
      {-20, -5, 250, 1, true},   // the covered rows 0 and 1, the rest outside the clip box
      {-20, -5, 250, 2, false},  // row 2 is not
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoveredBox(c.left, c.top, c.right, c.bottom), c.covered)
        << c.left << "," << c.top << " " << c.right << "," << c.bottom;
  }
  CoverPixel(10, 10, 5);
  EXPECT_TRUE(CoveredBox(10, 10, 10, 10));
  FinishCover(8);
  EXPECT_EQ(GetPixel(10, 10), 5);
  EXPECT_EQ(GetPixel(50, 50), 3);
  EXPECT_EQ(GetPixel(199, 99), 8);
  EXPECT_EQ(GetPixel(200, 99), 0);  // outside the clip box: untouched
}

TEST(CoverTest, PixelsGivenTogetherKeepTheFirstInkAndTheClipBox) {
  MarkedScreen(100, 100, 299, 199, true);
  StartCover();
  CoverPixel(10, 10, 5);
  const std::array<std::array<int, 2>, 5> points{{{10, 10}, {11, 10}, {11, 10}, {-1, 0}, {0, 100}}};
  CoverPixels(points, 9);
  EXPECT_TRUE(CoveredBox(10, 10, 11, 10));
  FinishCover(8);
  EXPECT_EQ(GetPixel(10, 10), 5);  // covered before
  EXPECT_EQ(GetPixel(11, 10), 9);
  EXPECT_EQ(GetPixel(12, 10), 8);
  SetViewPort(0, 0, 639, 479, false);
  EXPECT_EQ(GetPixel(99, 100), 13);  // outside the clip box: untouched
  EXPECT_EQ(GetPixel(100, 200), 13);
}

// A pattern gives the pixels of its points given one by one: across the clip box's edges, the
// screen's left and right edges and the mask's words, over pixels covered before.
TEST(CoverTest, APatternCoversAsItsPointsOneByOne) {
  struct View {
    int left, top, right, bottom;
  };
  const View views[] = {{100, 100, 299, 199}, {0, 0, 639, 479}, {60, 5, 130, 40}};
  std::mt19937_64 random(7);
  for (const View& v : views) {
    const int width = v.right - v.left + 1, height = v.bottom - v.top + 1;
    std::vector<std::array<int, 3>> patterns;  // left, top, colour
    for (int i = 0; i < 300; ++i) {
      patterns.push_back({static_cast<int>(random() % (width + 20)) - 10,
                          static_cast<int>(random() % (height + 20)) - 10,
                          static_cast<int>(random() % 7) + 1});
    }
    auto paint = [&](bool asPattern) {
      MarkedScreen(v.left, v.top, v.right, v.bottom, true);
      StartCover();
      std::mt19937_64 bits(11);
      for (std::size_t i = 0; i < patterns.size(); ++i) {
        const auto [left, top, color] = patterns[i];
        const uint64_t pattern = i % 7 == 0 ? ~uint64_t{0} : bits() & bits();
        if (i % 3 == 0) CoverPixel(left + 3, top + 3, 1);  // covered before
        if (asPattern) {
          CoverPattern(left, top, pattern, color);
          continue;
        }
        for (int k = 0; k < 64; ++k) {
          if ((pattern >> k) & 1) CoverPixel(left + k % 8, top + k / 8, color);
        }
      }
      FinishCover(8);
      SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, false);
      return std::vector<uint8_t>(Graphics().pixels.begin(), Graphics().pixels.end());
    };
    const std::vector<uint8_t> onePoint = paint(false), pattern = paint(true);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < onePoint.size(); ++i) differ += onePoint[i] != pattern[i];
    EXPECT_EQ(differ, 0u) << v.left << "," << v.top;
  }
}

TEST(CoverTest, ADiscIsCoveredWhenEachOfItsPixelsIs) {
  ResetState();
  SetViewPort(100, 100, 299, 199, true);
  StartCover();
  CoverDisc(50, 50, 12, 3, 0);
  CoverDisc(195, 50, 12, 3, 0);  // across the clip box's right edge
  CoverPixel(120, 50, 5);
  struct Case {
    int x, y, r;
    bool covered;
  };
  const Case cases[] = {
      {50, 50, 12, true},  {50, 50, 11, true},  {51, 50, 12, false},
      {50, 50, 13, false}, {195, 50, 12, true}, {205, 50, 12, true},  // partly outside the clip box
      {120, 50, 0, true},  {120, 51, 0, false}, {400, 50, 30, true},  // wholly outside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoveredDisc(c.x, c.y, c.r), c.covered) << c.x << "," << c.y << " r " << c.r;
  }
}

TEST(CoverTest, PixelsNearASegmentAreCoveredWhenTheBandAroundItIs) {
  ResetState();
  SetViewPort(100, 100, 299, 199, true);
  StartCover();
  for (int y = 40; y <= 44; ++y) CoverLine(20, y, 120, y, SolidLn, 4, 8);  // rows 39..45
  CoverLine(150, 10, 150, 90, SolidLn, 4, 8);                              // columns 149..151
  struct Case {
    double x1, y1, x2, y2, reach;
    bool covered;
  };
  const Case cases[] = {
      {30, 42, 110, 42, 3, true},        // rows 39..45
      {30, 42, 110, 42, 4, false},       // rows 38..46
      {110, 42.4, 30, 41.6, 2.5, true},  // either way round, a little slanted
      {30, 42, 117.4, 42, 2.5, true},    // columns to 120
      {30, 42, 118.6, 42, 2.5, false},   // column 121
      {30, 38, 110, 46, 1, false},       // slanted out of the band
      {150, 20, 150, 80, 0.9, true},     // the vertical line and its underlay
      {150, 20, 150.6, 80, 0.9, false},  // column 152 near the lower end
      {150, 20, 150, 20, 0.9, true},     // a point
      {-50, 42, 400, 42, 1, false},      // the band does not reach the clip box's edges
      {-50, -20, 400, -20, 10, true},    // wholly outside the clip box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoveredNear(c.x1, c.y1, c.x2, c.y2, c.reach), c.covered)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " reach " << c.reach;
  }
}

// A tile of the mask counts as full only with all eight of its columns covered: a wide box
// over eight rows whose only open pixels are the last column of one tile.
TEST(CoverTest, ATileWithOneColumnOpenIsNotFull) {
  ResetState();
  SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
  StartCover();
  std::vector<std::array<int, 2>> points;
  for (int y = 8; y <= 15; ++y) {
    for (int x = 0; x <= 199; ++x) {
      if (x != 15) points.push_back({x, y});
    }
  }
  CoverPixels(points, 5);
  CoverDisc(100, 110, 100, 3, 0);  // its box reaches the tile row; its pixels there do not
  EXPECT_FALSE(CoveredBox(0, 8, 199, 15));
  EXPECT_TRUE(CoveredBox(16, 8, 199, 15));
  CoverPixel(15, 11, 5);
  EXPECT_FALSE(CoveredBox(0, 8, 199, 15));
}

// A box of a few rows is tested several rows at a time: one open pixel in any of its rows,
// in a box one word or two words of the mask wide, makes it not covered.
TEST(CoverTest, AnOpenPixelInAnyRowOfANarrowBoxShows) {
  ResetState();
  SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
  struct Span {
    int left, right;
  };
  for (const Span span : {Span{66, 70}, Span{60, 70}}) {  // in word 1; across words 0 and 1
    for (int rows = 1; rows <= 9; ++rows) {
      for (int open = 0; open < rows; ++open) {
        StartCover();
        std::vector<std::array<int, 2>> points;
        for (int y = 20; y < 20 + rows; ++y) {
          for (int x = span.left; x <= span.right; ++x) {
            if (y != 20 + open || x != span.right) points.push_back({x, y});
          }
        }
        CoverPixels(points, 5);
        EXPECT_FALSE(CoveredBox(span.left, 20, span.right, 19 + rows))
            << span.left << " rows " << rows << " open " << open;
        EXPECT_TRUE(CoveredBox(span.left, 20, span.right - 1, 19 + rows));
      }
    }
  }
}

// The screen's pixels of the clip box that are not 0, relative to the viewport.
std::vector<bool> Inked(int width, int height) {
  std::vector<bool> inked(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      inked[static_cast<std::size_t>(y * width + x)] = GetPixel(x, y) != 0;
  }
  return inked;
}

// Many strokes given, then boxes and discs of every size and place tested against the pixels
// they covered, found by painting the strokes one over the other on a clear screen: discs
// across the words of the mask's rows and the clip box's edges, boxes of one, two and more
// words, every pixel outside the clip box counting as covered.
TEST(CoverTest, TestsAgreeWithThePixelsTheStrokesGave) {
  ResetState();
  const int width = 300, height = 240;
  SetViewPort(100, 60, 100 + width - 1, 60 + height - 1, true);
  std::mt19937 random(11);
  auto in = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Stroke> strokes;
  for (int i = 0; i < 320; ++i) {  // small discs, lines along rows, columns and slants, pixels
    const int x = in(-10, width + 10), y = in(-10, height + 10), length = in(0, 60);
    const int styles[] = {SolidLn, SolidLn, SolidLn, DashedLn, DottedLn};
    switch (i % 5) {
      case 0:
      case 1:
        strokes.push_back({Stroke::kDisc, x, y, in(0, 33), 0, 0, 1, 2});
        break;
      case 2:
        strokes.push_back({Stroke::kLine, x, y, x + length, y, styles[in(0, 4)], 3, 4});
        break;
      case 3:
        strokes.push_back({Stroke::kLine, x, y, x, y - length, styles[in(0, 4)], 3, 4});
        break;
      default:
        strokes.push_back({Stroke::kLine, x, y, x + in(-40, 40), y + in(-40, 40), SolidLn, 5, 6});
        strokes.push_back({Stroke::kPixel, x + 3, y, 0, 0, 0, 7, 0});
    }
  }
  for (Stroke& s : strokes) s.color = 1 + s.color % 15, s.under = 1 + s.under % 15;
  StartCover();
  for (const Stroke& s : strokes) {
    if (s.kind == Stroke::kPixel) CoverPixel(s.x1, s.y1, s.color);
    if (s.kind == Stroke::kDisc) CoverDisc(s.x1, s.y1, s.x2, s.color, s.under);
    if (s.kind == Stroke::kLine) CoverLine(s.x1, s.y1, s.x2, s.y2, s.style, s.color, s.under);
  }
  std::vector<bool> covered;
  {
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, width - 1, height - 1);
    for (const Stroke& s : strokes) {
      if (s.kind == Stroke::kPixel) PutPixel(s.x1, s.y1, s.color);
      if (s.kind == Stroke::kDisc) {
        SetFillStyle(SolidFill, s.color);
        SetColor(s.under);
        FillEllipse(s.x1, s.y1, s.x2, s.x2);
      }
      if (s.kind == Stroke::kLine) {
        SetColor(s.under);
        SetLineStyle(s.style, 0, ThickWidth);
        Line(s.x1, s.y1, s.x2, s.y2);
        SetLineStyle(SolidLn, 0, NormWidth);  // a disc's outline is thin
      }
    }
    covered = Inked(width, height);
  }
  auto allCovered = [&](const std::vector<bool>& pixels) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i] && !covered[i]) return false;
    }
    return true;
  };
  auto shape = [&](auto draw) {  // the pixels of one shape in the clip box
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, width - 1, height - 1);
    draw();
    return Inked(width, height);
  };
  int coveredCount = 0;
  for (int i = 0; i < 1500; ++i) {
    const int x = in(-20, width + 20), y = in(-20, height + 20);
    if (i % 2 == 0) {
      const int r = i % 10 == 0 ? in(32, 70) : in(0, 31);
      const bool expected = allCovered(shape([&] {
        SetFillStyle(SolidFill, 1);
        SetColor(1);
        FillEllipse(x, y, r, r);
      }));
      EXPECT_EQ(CoveredDisc(x, y, r), expected) << "disc " << x << "," << y << " r " << r;
      coveredCount += expected;
    } else {
      // half of them a few rows high, as the boxes of lines are
      const int x2 = x + (i % 6 == 1 ? in(-150, 150) : in(-3, 3));
      const int y2 = y + (i % 4 == 1 ? in(-4, 4) : in(-30, 30));
      const bool expected = allCovered(shape([&] {
        SetFillStyle(SolidFill, 1);
        Bar(std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2));
      }));
      EXPECT_EQ(CoveredBox(x, y, x2, y2), expected)
          << "box " << x << "," << y << " " << x2 << "," << y2;
      coveredCount += expected;
    }
  }
  EXPECT_GT(coveredCount, 150);  // both answers are common
  EXPECT_LT(coveredCount, 1350);
}

}  // namespace
}  // namespace zire
