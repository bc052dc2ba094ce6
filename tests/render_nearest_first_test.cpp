// The structure picture painted from the nearest stroke to the farthest has every pixel of the
// classic painter's picture, stroke over stroke from the farthest, and leaves the generator
// where the classic painter's highlights leave it: frame after frame of a rotation, with
// large overlapping discs, bonds of every style, the cell box and the picture's borders.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "render/painter.h"  // LastPicture, Speckle, SpecklePattern
#include "render/redraw.h"   // Redraw
#include "support/classic_painter.h"
#include "ui/panels.h"  // UseWholeScreen, UsePictureArea
#include "view_fixture.h"

namespace zire {
namespace {

constexpr int kMarker = 13;  // a colour no stroke of the test draws

class NearestFirstTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetCell(20, 20, 20, 90, 90, 90);
    SetElement(26, 3, 3);  // radii 15, 20, 25, 10 and 5 pixels at zoom 10
    SetElement(8, 4, 4);
    SetElement(3, 2, 5);
    SetElement(11, 5, 2);
    SetElement(1, 6, 1);
    CurrentSettings().RotationAngle = 13;
    UseCluster(1, 2);
  }

  // The atoms, a chain of bonds through them and connections of every kind.
  static void UseCluster(int layers, int rows) {
    SetAtoms(Cluster(layers, rows));
    Bonds() = BondState{};
    const int n = static_cast<int>(Model().genAtoms.size());
    for (int k = 1; k + 1 <= n; ++k) AddBond(k, k + 1);  // a chain through the cluster
    for (int k = 1; k + 5 <= n; k += 2) AddConnection(k, k + 5, 1 + k % 12, k % 4);
    AddConnection(3, 3, 9);             // a point
    AddConnection(2, n + 4, 10);        // an atom missing from the table: left out
    AddConnection(1, n, 11, DashedLn);  // across the whole picture
    AddConnection(4, n - 1, 12, 4);     // a style without a pattern draws nothing
  }

  // Layers of atoms of five sizes (2 layers + 1 of 2 rows + 1 squared), close enough to
  // overlap, and a few far out, where the picture area cuts them. Fractional coordinates:
  // depth, right, up.
  static std::vector<GenAtom> Cluster(int layers, int rows) {
    const int elements[] = {26, 8, 3, 11, 1};
    std::vector<GenAtom> atoms;
    int k = 0;
    for (int layer = -layers; layer <= layers; ++layer) {
      for (int row = -rows; row <= rows; ++row) {
        for (int col = -rows; col <= rows; ++col, ++k) {
          const auto jitter = static_cast<float>(k % 3) * 0.01f;
          atoms.push_back(Atom(0.5f + 0.08f * static_cast<float>(layer) - jitter,
                               0.5f + 0.07f * static_cast<float>(col) + jitter,
                               0.5f + 0.07f * static_cast<float>(row), elements[k % 5]));
        }
      }
    }
    for (const float side : {-1.0f, 1.0f}) {
      atoms.push_back(Atom(0.5f, 0.5f + 1.35f * side, 0.5f, 3));
      atoms.push_back(Atom(0.5f, 0.5f, 0.5f + 0.95f * side, 26));
      atoms.push_back(Atom(0.4f, 0.5f + 1.3f * side, 0.5f - 0.9f * side, 8));
    }
    return atoms;
  }

  // The screen in the marker colour, so that whatever a painting leaves out shows.
  static void MarkScreen() {
    UseWholeScreen();
    SetFillStyle(SolidFill, kMarker);
    Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  }

  static std::vector<uint8_t> Screen() {
    return {Graphics().pixels.begin(), Graphics().pixels.end()};
  }

  // One redraw per step, each frame painted again by the classic painter and compared.
  void RotateAndCompare(int steps) {
    Redraw(kRebuild);
    std::set<int> colours;
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      MarkScreen();
      const RandomMark before = RandomNow();
      Redraw(1 + step % 3, 0, step % 4 < 2 ? kTurnPositive : kTurnNegative);
      const std::vector<uint8_t> covered = Screen();
      const RandomMark after = RandomNow();
      ExpectOnlyThePictureAndTheCounterDrawn(covered);

      RandomMoveTo(before);
      UsePictureArea();
      SetFillStyle(SolidFill, kMarker);  // the classic painter has to paint every pixel
      Bar(0, 0, kPictureRight - kPictureLeft, kPictureBottom - kPictureTop);
      test::PaintFarthestFirst();
      const std::vector<uint8_t> classic = Screen();
      std::size_t differ = 0, first = 0;
      for (std::size_t i = covered.size(); i-- > 0;) {
        if (covered[i] != classic[i]) ++differ, first = i;
      }
      EXPECT_EQ(differ, 0u) << "first at " << first % kScreenWidth << "," << first / kScreenWidth;
      EXPECT_EQ(RandomNow(), after);
      colours.insert(classic.begin(), classic.end());
    }
    EXPECT_GE(colours.size(), 12u);  // discs, outlines, highlights, lines of every colour
  }

  static void ExpectOnlyThePictureAndTheCounterDrawn(const std::vector<uint8_t>& screen) {
    std::size_t outside = 0;
    for (int y = kPictureTop; y < kScreenHeight; ++y) {  // below the counter's row
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inPicture = x >= kPictureLeft && x <= kPictureRight && y <= kPictureBottom;
        outside += !inPicture && screen[static_cast<std::size_t>(y * kScreenWidth + x)] != kMarker;
      }
    }
    EXPECT_EQ(outside, 0u);
  }
};

// A highlight small enough for one pattern: the pixels Speckle puts, from the same numbers.
TEST(SpecklePatternTest, HoldsThePixelsSpecklePuts) {
  for (int r = 5; r <= 13; ++r) {
    const int h = RoundPixel(r / 3.0);
    ASSERT_LE(h, kPatternSpeckle);
    for (uint32_t k = 0; k < 400; ++k) {
      const RandomMark mark{
          static_cast<uint32_t>(1 + uint64_t{k} * 5368709u % (RandomMark::kModulus - 1))};
      RandomMark one = mark, other = mark;
      const PixelPoint at{100, 50};
      uint64_t want = 0;
      Speckle(at, r, one, [&](int x, int y) {
        const int i = x - (at.x + 1), j = y - (at.y - 2 * h + 1);
        ASSERT_TRUE(i >= 0 && i < 8 && j >= 0 && j < 8) << i << "," << j;
        want |= uint64_t{1} << (8 * j + i);
      });
      EXPECT_EQ(SpecklePattern(r, other), want) << "r " << r << " mark " << mark.x;
      EXPECT_EQ(other, one);  // past the same numbers
    }
  }
}

TEST_F(NearestFirstTest, ARotationHasThePixelsOfTheClassicPainter) {
  RotateAndCompare(30);
}

TEST_F(NearestFirstTest, AStereoPairHasThePixelsOfTheClassicPainter) {
  View().StereoOn = true;
  View().StereoZoom = 8;
  RotateAndCompare(12);
}

TEST_F(NearestFirstTest, APerspectiveHasThePixelsOfTheClassicPainter) {
  View().PerspectiveOn = true;
  CurrentSettings().PerspectiveFactor = 0.3f;  // the nearest atoms come close to the eye
  View().Zoom = 14;
  RotateAndCompare(12);
}

// A picture of over a thousand strokes, plain and as a stereo pair.
TEST_F(NearestFirstTest, ALargePictureHasThePixelsOfTheClassicPainter) {
  UseCluster(4, 4);
  ASSERT_GT(Model().genAtoms.size() * 2, 1400u);
  RotateAndCompare(10);
  View().StereoOn = true;
  View().StereoZoom = 8;
  RotateAndCompare(4);
}

}  // namespace
}  // namespace zire
