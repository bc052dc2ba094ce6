// The structure drawing on the framebuffer: discs, radii and highlights, painter's order,
// bonds with their rim start, underlay and start dot, cell edges in depth order, the axis
// cross, shifts, stereo pairs, the atom counter and the projected-atom list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "render/redraw.h"  // Redraw
#include "ui/panels.h"
#include "ui/text_format.h"
#include "view_fixture.h"

namespace zire {
namespace {

constexpr int kCx = 276, kCy = 194;  // the projection centre in the picture area
constexpr int kPaper = 8;

// A cubic cell of 20 Angstrom: one view unit is one Angstrom, and at zoom 10 the cell box is
// the square 100 pixels around the centre.
class RenderTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetCell(20, 20, 20, 90, 90, 90);
    SetElement(26, 3, 2);  // radius 2: 10 pixels at zoom 10 and radius factor 0.5
    SetElement(8, 4, 1);
    SetElement(11, 5, 1);
    SetElement(3, 2, 6);  // radius 6: 30 pixels
  }
  // An atom `dx`, `dy` pixels from the centre (at zoom 10, dy downwards) and `depth` view
  // units deep.
  static GenAtom AtomAt(float dx, float dy, float depth, int element, std::string label = "X") {
    return Atom(0.5f - depth / 20, 0.5f + dx / 200, 0.5f - dy / 200, element, std::move(label));
  }
  static int Picture(int x, int y) { return ScreenPixelOfPicture(x, y); }
  static int CountInPicture(int colour) {
    return CountInBox(kPictureLeft, kPictureTop, 625, 442, colour);
  }
};

TEST_F(RenderTest, AnAtomIsADiscWithABlackOutlineAndAHighlightUpAndRight) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 0, 0, 26)});
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(kCx, kCy), 3);
  EXPECT_EQ(Picture(kCx - 9, kCy), 3);
  EXPECT_EQ(Picture(kCx + 10, kCy), 0);  // the outline at r = 10
  EXPECT_EQ(Picture(kCx, kCy - 10), 0);
  EXPECT_EQ(Picture(kCx + 11, kCy), kPaper);
  EXPECT_EQ(Picture(kCx - 11, kCy), kPaper);
  // h = 3: the speckle lies within h - 1 of (X + 3, Y - 3), never on the centre row or column.
  const int white = CountInPicture(15);
  EXPECT_GT(white, 0);
  EXPECT_EQ(CountInBox(kPictureLeft + kCx + 1, kPictureTop + kCy - 5, kPictureLeft + kCx + 5,
                       kPictureTop + kCy - 1, 15),
            white);
}

TEST_F(RenderTest, SmallDiscsHaveNoHighlight) {
  View().ShowCellBox = false;
  SetElement(26, 3, 0.8f);  // r = 4
  SetAtoms({AtomAt(0, 0, 0, 26)});
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(kCx + 4, kCy), 0);
  EXPECT_EQ(Picture(kCx + 3, kCy), 3);
  EXPECT_EQ(CountInPicture(15), 0);
}

TEST_F(RenderTest, RadiusFollowsElementZoomFactorCellAndPerspective) {
  struct Case {
    float radius, zoom, factor, c;
    bool perspective;
    float depth;
    int r;
  };
  const Case cases[] = {
      {1, 10, 0.5f, 20, false, 0, 5},      {1.25f, 10, 0.5f, 20, false, 0, 6},
      {1.3f, 10, 0.5f, 20, false, 0, 6},    // 6.5 to the even 6
      {1.5f, 10, 0.5f, 20, false, 0, 8},    // 7.5 to the even 8
      {1, 10, 0.5f, 10, false, 0, 10},      // 20 / c
      {2, 10, 0.5f, 20, true, -35, 14},     // 10 * 135 / 100 = 13.5 to 14
      {2, 10, 0.5f, 20, true, 135, 5},      // 10 * 135 / 270
      {2, 10, 0.5f, 20, true, -135, 0},     // at the eye: nothing
      {3, 1500, 0.5f, 2, false, 0, 16383},  // 22500: limited, never wrapped
      {3, 20, 0.5f, 2, false, 0, 300},      // above 255: a larger integer
      {-1, 10, 0.5f, 20, false, 0, 0},      // a negative radius draws a point
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.radius * 1000 + k.zoom);
    SetElement(26, 14, k.radius);
    CurrentSettings().RadiusFactor = k.factor;
    Model().cell.c = k.c;
    View().PerspectiveOn = k.perspective;
    EXPECT_EQ(AtomRadius(26, k.depth, k.zoom), k.r);
  }
  EXPECT_EQ(AtomRadius(0, 0, 10), 5);  // outside 1..106: the fixed radius of 1 Angstrom
}

TEST_F(RenderTest, LargeRadiiAreDrawnWhole) {
  View().ShowCellBox = false;
  Model().cell.c = 2;
  SetCell(2, 2, 2, 90, 90, 90);
  SetElement(26, 3, 3);
  View().Zoom = 20;  // r = 3 * 20 * 0.5 * 10 = 300
  SetAtoms({Atom(0.5f, 0.5f, 0.5f, 26)});
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(kCx - 270, kCy), 3);  // 300 & 255 = 44 would leave this pixel bare
  EXPECT_EQ(Picture(kCx, kCy + 190), 3);
}

TEST_F(RenderTest, NearerAtomsCoverFartherOnesWhateverTheGenerationOrder) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(8, 0, -5, 11), AtomAt(0, 0, 5, 26)});  // the near one generated first
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(kCx + 4, kCy + 2), 5);  // overlap: the near atom's colour
  EXPECT_EQ(Picture(kCx - 6, kCy), 3);
  EXPECT_EQ(Model().atomTable.element[2], 11);  // the near atom is drawn last
}

TEST_F(RenderTest, SameDepthBondStartsAtTheCentreOnItsUnderlayWithAYellowDot) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(-60, 0, 0, 26), AtomAt(60, 0, 0, 26)});
  AddBond(1, 2);
  Redraw(9, 0, 0);
  const int x1 = kCx - 60, x2 = kCx + 60;
  EXPECT_EQ(Picture(x1, kCy), 14);              // the start dot at the first atom's centre
  EXPECT_EQ(Picture(x1 + 5, kCy), 4);           // bond colour over the first disc ...
  EXPECT_EQ(Picture(x1 + 5, kCy + 1), kPaper);  // ... on its paper-coloured underlay
  EXPECT_EQ(Picture(x1 - 5, kCy), 3);
  EXPECT_EQ(Picture(kCx, kCy), 4);
  EXPECT_EQ(Picture(x2 - 5, kCy), 3);  // the second atom covers the end
  EXPECT_EQ(Picture(x2 - 5, kCy + 1), 3);
  EXPECT_EQ(Bonds().bondList[0].toDraw, 0);
}

TEST_F(RenderTest, ABondTowardsTheViewerStartsAtTheRimOfTheFartherAtom) {
  View().ShowCellBox = false;
  // Atom 1 (Fe, r = 10) lies 12 units behind atom 2 and 80 pixels left of it. The bond is
  // drawn when atom 1 comes, whichever end of the record it is: as atom1, v = (-12, 8, 0),
  // q = -0.832, phi = arctan(-0.667) = -0.588 and s = arctan(phi) * 10 = -5.32 with u to the
  // right; as atom2 s = +5.32 with u to the left. Either way the start moves 0.8 * 5.32 =
  // 4.25 pixels towards atom 2: X + 4.
  for (std::pair<int, int> record : {std::pair{1, 2}, std::pair{2, 1}}) {
    SCOPED_TRACE(record.first);
    SetAtoms({AtomAt(0, 0, 6, 26), AtomAt(80, 0, -6, 8)});
    ResetBonds();
    AddBond(record.first, record.second);
    Redraw(9, 0, 0);
    EXPECT_EQ(Picture(kCx + 4, kCy), 14);  // the start dot
    EXPECT_EQ(Picture(kCx + 2, kCy), 3);   // the disc, not the bond, between centre and start
    EXPECT_EQ(Picture(kCx + 2, kCy + 1), 3);
    EXPECT_EQ(Picture(kCx + 4, kCy + 1), kPaper);  // the underlay begins at the start too
    EXPECT_EQ(Picture(kCx + 5, kCy), 4);
    EXPECT_EQ(Picture(kCx + 40, kCy), 4);
    EXPECT_EQ(Bonds().bondList[0].atom1, record.first);
  }
}

TEST_F(RenderTest, RimShiftHasTheSignOfTheDepthDirection) {
  struct Case {
    ViewPoint from, to;
    double s;
  };
  const double k = std::atan(std::atan(std::sqrt(3.0)));  // 60 degrees to the depth axis
  const Case cases[] = {
      {{0, 0, 0}, {0, 5, 5}, 0},                     // same depth
      {{0, 0, 0}, {4, 0, 0}, 0},                     // straight away from the viewer
      {{0, 0, 0}, {-4, 0, 0}, std::atan(-0.0)},      // straight towards the viewer
      {{0, 0, 0}, {1, std::sqrt(3.0f), 0}, 10 * k},  // away: positive
      {{0, 0, 0}, {-1, std::sqrt(3.0f), 0}, 10 * std::atan(std::atan(-std::sqrt(3.0)))},
      {{2, 2, 2}, {2, 2, 2}, 10 * std::atan(1.0)},  // a bond of no length
  };
  for (const Case& c : cases) EXPECT_NEAR(BondRimShift(c.from, c.to, 10), c.s, 1e-5);
  EXPECT_EQ(BondStart({100, 50}, {100, 50}, {100, 50}, 7).x, 100);  // no direction: no move
  PixelPoint s = BondStart({100, 50}, {100, 50}, {130, 90}, -10);   // u = (0.6, 0.8)
  EXPECT_EQ(s.x, 104);                                              // 100 + 4.8 cut
  EXPECT_EQ(s.y, 56);                                               // 50 + 6.4 cut
  s = BondStart({-130, -90}, {100, 50}, {130, 90}, -10);
  EXPECT_EQ(s.x, -125);  // -130 + 4.8 cut towards zero
  EXPECT_EQ(s.y, -83);   // -90 + 6.4
}

TEST_F(RenderTest, ABondOfOneAtomIsAPointAndConnectionsHaveTheirColour) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(-60, 0, 0, 26), AtomAt(60, 0, 0, 26)});
  AddBond(1, 1);
  AddConnection(2, 2, 10);
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(kCx - 60, kCy), 14);          // the yellow dot
  EXPECT_EQ(Picture(kCx - 60, kCy + 1), kPaper);  // the underlay of the point
  EXPECT_EQ(Picture(kCx - 61, kCy), 3);
  EXPECT_EQ(Picture(kCx + 60, kCy), 10);  // the connection's own colour, no dot
  EXPECT_EQ(Picture(kCx + 60, kCy + 1), kPaper);
  EXPECT_EQ(Picture(kCx + 62, kCy), 3);
  EXPECT_EQ(Bonds().bondList[0].toDraw, 0);
  EXPECT_EQ(Bonds().connectionList[0].toDraw, 0);
}

TEST_F(RenderTest, ConnectionsKeepTheirLineStyle) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(-100, 0, 0, 8), AtomAt(100, 0, 0, 8)});
  AddConnection(1, 2, 12, DashedLn);
  Redraw(9, 0, 0);
  int on = 0, off = 0;
  for (int x = kCx - 80; x <= kCx + 80; ++x) (Picture(x, kCy) == 12 ? on : off) += 1;
  EXPECT_GT(on, 80);
  EXPECT_GT(off, 20);  // the gaps of the dashes show the underlay's gaps: paper
}

TEST_F(RenderTest, HiddenBondsStayHiddenButNewRecordsAreDrawnOnce) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(-60, 0, 0, 8), AtomAt(60, 0, 0, 8)});
  AddBond(1, 2);
  Bonds().bondsHidden = true;
  Bonds().bondList[0].toDraw = 0;
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(kCx, kCy), kPaper);
  AddConnection(1, 2, 10);  // made while hidden
  Redraw(0, 0, 0);
  EXPECT_EQ(Picture(kCx, kCy), 10);
  EXPECT_EQ(Bonds().connectionList[0].toDraw, 0);
  Redraw(0, 0, 0);
  EXPECT_EQ(Picture(kCx, kCy), kPaper);
  Bonds().bondsHidden = false;
  Redraw(0, 0, 0);
  EXPECT_EQ(Picture(kCx, kCy), 10);  // the connection comes after the bond and lies on top
  EXPECT_EQ(Bonds().bondList[0].toDraw, 0);
}

TEST_F(RenderTest, ClippedAtomsAreNotDrawnButTheirBondsAre) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(-60, 0, 0, 26), AtomAt(60, 0, 0, 8)});
  AddConnection(1, 2, 10);
  Redraw(9, 0, 0);
  Model().atomTable.shown[1] = 0;
  Redraw(0, 0, 0);
  EXPECT_EQ(Picture(kCx - 60, kCy - 5), kPaper);
  EXPECT_EQ(Picture(kCx - 60, kCy), 10);
  EXPECT_EQ(Picture(kCx, kCy), 10);
}

TEST_F(RenderTest, BondsToAtomsMissingFromTheTableAreLeftOut) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 0, 0, 8)});
  AddBond(1, 5);
  AddConnection(0, 1, 10);
  Redraw(9, 0, 0);
  EXPECT_EQ(CountInPicture(10), 0);
  EXPECT_EQ(CountInPicture(14), 0);
}

TEST_F(RenderTest, EdgesBehindAnAtomAreCoveredAndEdgesInFrontAreNot) {
  CurrentSettings().RotationAngle = 30;
  SetElement(3, 2, 12);  // r = 60
  SetAtoms({AtomAt(0, 0, 0, 3)});
  Redraw(3, 0, 2);
  // After 30 degrees about the vertical the vertical edges at +-36.6 pixels belong to the
  // back corners (depth 13.7) and the front corners (depth -13.7).
  EXPECT_EQ(Picture(kCx + 37, kCy), 2);
  EXPECT_EQ(Picture(kCx - 37, kCy), 7);
  EXPECT_EQ(Picture(kCx - 36, kCy), kPaper);  // the front edge's underlay over the disc
  EXPECT_EQ(Picture(kCx - 38, kCy), kPaper);
  EXPECT_EQ(Picture(kCx - 37, kCy - 80), 7);  // outside the disc both are plain edges
  EXPECT_EQ(Picture(kCx + 37, kCy - 80), 7);
}

TEST_F(RenderTest, BoxOffLeavesTheEdgesOutButNotTheAxisCross) {
  SetAtoms({AtomAt(0, 0, 0, 8)});
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(kCx, kCy - 100), 7);  // top edge of the box
  EXPECT_EQ(Picture(kCx - 100, kCy), 7);
  View().ShowCellBox = false;
  Redraw(0, 0, 0);
  EXPECT_EQ(Picture(kCx, kCy - 100), kPaper);
  int edgePixels = CountInPicture(7);
  // The cross: c up to (30, 10), b right to (50, 30), a seen end-on; letters at the ends.
  EXPECT_EQ(Picture(30, 20), 7);
  EXPECT_EQ(Picture(40, 30), 7);
  EXPECT_GT(CountInBox(kPictureLeft + 50, kPictureTop + 30, kPictureLeft + 57, kPictureTop + 37, 7),
            4);  // "b"
  EXPECT_EQ(edgePixels, CountInBox(kPictureLeft + 20, kPictureTop, kPictureLeft + 60,
                                   kPictureTop + 40, 7));  // nothing else in that colour
}

TEST_F(RenderTest, AxisCrossUsesTheCellColourAndTheLongestAxis) {
  SetCell(10, 10, 20, 90, 90, 90);  // c is the longest: 20 pixels; b half of it
  CurrentSettings().CellColor = 2;
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 0, 0, 8)});
  Redraw(9, 0, 0);
  EXPECT_EQ(Picture(30, 11), 2);
  EXPECT_EQ(Picture(30, 9), kPaper);  // c ends 20 pixels up, where its letter begins
  EXPECT_EQ(Picture(35, 30), 2);      // b: half as long
}

TEST_F(RenderTest, ShiftStepsMoveThePictureAndSaturate) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 0, 0, 8)});
  Redraw(9, 0, 0);
  struct Case {
    int code, dx, dy;
  };
  const Case cases[] = {{1, 0, -50}, {2, 0, 0}, {3, 50, 0}, {4, 0, 0}};
  for (const Case& k : cases) {
    Redraw(0, k.code, 0);
    EXPECT_EQ(View().ShiftX, k.dx);
    EXPECT_EQ(View().ShiftY, k.dy);
    EXPECT_EQ(Picture(kCx + k.dx, kCy + k.dy), 4);
  }
  View().ShiftStep = 12.5f;  // whole steps, halves to even
  Redraw(0, 3, 0);
  EXPECT_EQ(View().ShiftX, 12);
  View().ShiftX = 32760;
  Redraw(0, 3, 0);
  EXPECT_EQ(View().ShiftX, 32767);
}

TEST_F(RenderTest, StereoDrawsTwoPicturesWithoutHighlightsAndTheCounterOnce) {
  SetAtoms({AtomAt(0, 0, 0, 3), AtomAt(0, 0, 9, 8)});
  Redraw(9, 0, 0);
  const AtomTable before = Model().atomTable;
  View().StereoOn = true;
  View().StereoZoom = 10;
  Redraw(0, 0, 0);
  EXPECT_EQ(Picture(kCx + 130, kCy), 2);
  EXPECT_EQ(Picture(kCx - 130, kCy), 2);
  EXPECT_EQ(CountInPicture(15), 0);
  EXPECT_EQ(ProjectedAtoms()[1].X, kCx - 130);  // the left-hand picture's positions
  for (size_t i = 1; i <= 2; ++i) {             // turned and turned back
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(Model().atomTable.pos[i][k], before.pos[i][k], 1e-5);
  }
  // The counter field shows the count once.
  std::vector<uint8_t> shown(Graphics().pixels.begin(), Graphics().pixels.end());
  ResetGraphics();
  UseStructureWindow();
  DrawField(235, 0, 120, 20, 0, 7);
  ShadowText(245, 7, 7, "atoms: 2 ");
  for (int y = 25; y <= 45; ++y) {
    for (int x = 235; x <= 355; ++x) {
      ASSERT_EQ(shown[static_cast<size_t>(y * 640 + x)], Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST_F(RenderTest, OnlyDepthTurnsAndRebuildsSort) {
  SetAtoms({AtomAt(0, 0, 5, 8, "far"), AtomAt(0, 0, -5, 8, "near")});
  BuildAtomTable();
  std::swap(Model().atomTable.pos[1], Model().atomTable.pos[2]);  // near first now
  for (int code : {0, 1}) {
    DrawStructure(code, 0);
    EXPECT_LT(Model().atomTable.pos[1][0], 0) << code;
  }
  DrawStructure(2, 0);
  EXPECT_GT(Model().atomTable.pos[1][0], 0);
}

TEST_F(RenderTest, DrawingListsEveryAtomResetsTheFitExtentsAndShowsTheCursorAgain) {
  SetAtoms({AtomAt(-40, 20, 1, 8), AtomAt(30, -10, 0, 8), AtomAt(0, 0, -1, 8)});
  View().fitExtentX = 100;
  View().fitExtentY = 50;
  ASSERT_EQ(MouseHideCounter(), 0);
  Redraw(9, 0, 0);
  EXPECT_EQ(MouseHideCounter(), 0);
  EXPECT_EQ(View().fitExtentX, 0);
  EXPECT_EQ(View().fitExtentY, 0);
  const std::vector<ProjectedAtom>& list = ProjectedAtoms();
  ASSERT_EQ(list.size(), 3u);
  const int want[3][2] = {{kCx - 40, kCy + 20}, {kCx + 30, kCy - 10}, {kCx, kCy}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].index, static_cast<int>(i + 1));
    EXPECT_EQ(list[i].X, want[i][0]);
    EXPECT_EQ(list[i].Y, want[i][1]);
  }
  EXPECT_EQ(Graphics().vpTop, 25);  // the structure window is selected again
}

TEST_F(RenderTest, PointsAtOrBehindThePerspectiveEyeAreLeftOut) {
  SetAtoms({AtomAt(0, 0, -50, 8), AtomAt(40, 0, 0, 26)});
  AddConnection(1, 2, 10);
  View().PerspectiveOn = true;
  CurrentSettings().PerspectiveFactor = 0.2f;  // m = 9: the near atom and the front
  Redraw(9, 0, 0);                             // corners lie behind the eye
  EXPECT_FALSE(ProjectedAtoms()[1].visible);
  EXPECT_EQ(CountInPicture(4), 0);
  EXPECT_EQ(CountInPicture(10), 0);
  EXPECT_GT(CountInPicture(3), 0);
  EXPECT_GT(CountInPicture(7), 0);  // the edges of the back face are still there
}

}  // namespace
}  // namespace zire
