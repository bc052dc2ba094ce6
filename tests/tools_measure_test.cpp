// Distance and angle measurement: the metric, the arccos with its clamps, zero vectors,
// collinear atoms, the status texts; and picking the atoms of a tool with its refusals and
// ways out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "device/input.h"
#include "tools/measure.h"
#include "tools/pick.h"
#include "tools_fixture.h"
#include "ui/panels.h"
#include "ui/text_format.h"

namespace zire {
namespace {

constexpr double kRad = 3.14159265358979323846 / 180;

using Triple = std::array<double, 3>;

// The metric tensor of a cell: lengths and angles from the six constants alone, without
// any Cartesian axes.
struct Metric {
  double g[3][3];
  Metric(double a, double b, double c, double alpha, double beta, double gamma) {
    const double l[3] = {a, b, c};
    const double cosines[3][3] = {{1, std::cos(gamma * kRad), std::cos(beta * kRad)},
                                  {std::cos(gamma * kRad), 1, std::cos(alpha * kRad)},
                                  {std::cos(beta * kRad), std::cos(alpha * kRad), 1}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) g[i][j] = l[i] * l[j] * cosines[i][j];
    }
  }
  double Dot(const Triple& u, const Triple& v) const {
    double s = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) s += u[i] * g[i][j] * v[j];
    }
    return s;
  }
  double Length(const Triple& u) const { return std::sqrt(Dot(u, u)); }
};

Triple Minus(const Triple& p, const Triple& q) {
  return {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
}

class MeasureTest : public test::ToolsTest {
 protected:
  static Cartesian Point(const Triple& f) {
    return FractionalToCartesian(
        {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2])});
  }
  static void Build(const std::vector<GenAtom>& atoms) {
    SetAtoms(atoms);
    BuildAtomTable();
  }
};

TEST_F(MeasureTest, DistancesAreTrueLengthsInEveryCell) {
  struct Case {
    float a, b, c, alpha, beta, gamma;
  } cells[] = {{5.43f, 5.43f, 5.43f, 90, 90, 90},
               {4.916f, 4.916f, 5.4054f, 90, 90, 120},
               {4.9f, 6.1f, 5.4f, 70, 100, 115},
               {7.3f, 8.9f, 5.2f, 62.5f, 95, 101}};
  const std::vector<std::array<Triple, 2>> pairs = {{{{0, 0, 0}, {1, 0, 0}}},
                                                    {{{0, 0, 0}, {0, 1, 0}}},
                                                    {{{0.1, 0.2, 0.3}, {0.45, -0.1, 0.8}}},
                                                    {{{0.9, 0.9, 0.1}, {0.2, 0.3, 1.4}}}};
  for (const Case& cell : cells) {
    SetCell(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma);
    const Metric m(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma);
    for (const auto& [p, q] : pairs) {
      EXPECT_NEAR(CartesianDistance(Point(p), Point(q)), m.Length(Minus(p, q)), 2e-5)
          << cell.alpha << " " << cell.gamma;
    }
    // Along the a axis the distance is a, also when alpha is not 90 degrees.
    EXPECT_EQ(RealText(CartesianDistance(Point({0, 0, 0}), Point({1, 0, 0})), 6, 3),
              RealText(cell.a, 6, 3));
  }
}

TEST_F(MeasureTest, AnglesAgreeWithTheMetric) {
  SetCell(7.3f, 8.9f, 5.2f, 62.5f, 95, 101);
  const Metric m(7.3, 8.9, 5.2, 62.5, 95, 101);
  const std::vector<std::array<Triple, 3>> triples = {
      {{{0.1, 0.2, 0.3}, {0.4, 0.4, 0.4}, {0.9, 0.1, 0.5}}},
      {{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}}},
      {{{0, 0, 1}, {0, 0, 0}, {0, 1, 0}}},
      {{{0.5, 0.5, 0.5}, {0.52, 0.49, 0.51}, {0.6, 0.4, 0.9}}},
  };
  for (const auto& [p, q, r] : triples) {
    const Triple u = Minus(p, q), v = Minus(r, q);
    const double expected = std::acos(m.Dot(u, v) / (m.Length(u) * m.Length(v))) / kRad;
    EXPECT_NEAR(AngleDegrees(Point(p), Point(q), Point(r)), expected, 2e-3);
  }
}

TEST_F(MeasureTest, CollinearAtomsGiveZeroOrStraightAngles) {
  // The dot product of two unit vectors along one line comes out at 1 or -1 only within
  // rounding, on either side; the text must still read 0.000 or 180.000.
  SetCell(4.9f, 6.1f, 5.4f, 70, 100, 115);
  struct Case {
    Triple p, q, r;
    const char* text;
  } cases[] = {
      {{0, 0, 0}, {0.3, 0.3, 0.3}, {0.7, 0.7, 0.7}, "180.000 "},
      {{0.3, 0.3, 0.3}, {0, 0, 0}, {0.7, 0.7, 0.7}, "0.000 "},
      {{0.1, 0.7, 0.3}, {0.4, 0.4, 0.6}, {0.7, 0.1, 0.9}, "180.000 "},
      {{0.4, 0.4, 0.6}, {0.1, 0.7, 0.3}, {0.7, 0.1, 0.9}, "0.000 "},
      {{0.13, 0.29, 0.71 + 0.37}, {0.13, 0.29, 0.71}, {0.13, 0.29, 0.71 + 3 * 0.37}, "0.000 "},
      {{0.2, 0.1, 0.1}, {0.5, 0.1, 0.1}, {1.1, 0.1, 0.1}, "180.000 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RealText(AngleDegrees(Point(c.p), Point(c.q), Point(c.r)), 6, 3), c.text)
        << c.q[0] << " " << c.q[1];
  }
}

TEST_F(MeasureTest, AVertexOnAnotherAtomGivesNinetyDegrees) {
  SetCell(5, 5, 5, 90, 90, 90);
  const Cartesian a = Point({0.1, 0.2, 0.3}), b = Point({0.4, 0.2, 0.3});
  EXPECT_EQ(AngleDegrees(a, a, b), 90.0f);
  EXPECT_EQ(AngleDegrees(b, a, a), 90.0f);
  EXPECT_EQ(AngleDegrees(a, a, a), 90.0f);
  EXPECT_EQ(CartesianDistance(a, a), 0.0f);
}

TEST_F(MeasureTest, StatusTextsTrimLabelsAndWidenForLargeValues) {
  SetCell(10, 10, 10, 90, 90, 90);
  Build({Atom(0.5f, 0.5f, 0.5f, 14, " Si1"), Atom(0.65f, 0.5f, 0.5f, 8, "O2  "),
         Atom(0.6f, 0.6f, 0.6f, 8, "O3"), Atom(0.6f, 0.4f, 0.4f, 8, " O4 "),
         Atom(0.5f, 0.5f, 0.5f, 8, "O5")});
  // Table order follows the list: atom k is the k-th of SetAtoms.
  EXPECT_EQ(DistanceText(1, 2), "Si1-O2 : 1.500  Angstroem");
  EXPECT_EQ(DistanceText(1, 5), "Si1-O5 : 0.000  Angstroem");  // two atoms on one site
  EXPECT_EQ(DistanceText(3, 4), "O3-O4 : 2.828  Angstroem");
  // (1, 1, 1) and (1, -1, -1) from the vertex: arccos(-1/3), the tetrahedral angle.
  const std::string tetrahedral = RealText(std::acos(-1.0 / 3) / kRad, 6, 3);
  ASSERT_EQ(tetrahedral, "109.471 ");
  EXPECT_EQ(AngleText(3, 1, 4), "O3-Si1-O4 : " + tetrahedral + " deg");
  EXPECT_EQ(AngleText(2, 1, 3), "O2-Si1-O3 : 54.736  deg");
  EXPECT_EQ(AngleText(5, 1, 2), "O5-Si1-O2 : 90.000  deg");
}

// --- picking ---------------------------------------------------------------------------------

class ToolPickTest : public test::ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    SetCell(10, 10, 10, 90, 90, 90);
    SetElement(6, 12, 1);
  }
  // Atoms a quarter of the cell apart along y: 50 pixels apart on the screen.
  void Row(int n) {
    std::vector<GenAtom> atoms;
    for (int i = 0; i < n; ++i) {
      atoms.push_back(
          Atom(0.5f, 0.25f * static_cast<float>(i), 0.5f, 6, "C" + std::to_string(i + 1)));
    }
    SetAtoms(atoms);
    Draw();
  }
  std::array<int, 3> Labelled(int n) {
    std::array<int, 3> atoms{};
    for (int i = 0; i < n; ++i)
      atoms[static_cast<size_t>(i)] = AtomLabelled("C" + std::to_string(i + 1));
    return atoms;
  }
};

TEST_F(ToolPickTest, AnAtomAlreadyChosenIsRefusedAndPickedAgain) {
  Row(3);
  const auto c = Labelled(3);
  Script(ClickAtom(c[0]) + ClickAtom(c[0]) + ClickAtom(c[1], "right") + ClickAtom(c[0]) +
         ClickAtom(c[1], "middle") + ClickAtom(c[2]));
  std::array<int, 3> atoms{};
  ASSERT_TRUE(PickDistinctAtoms("Click three atoms forming the angle !", 3, atoms));
  EXPECT_EQ(atoms, c);
  EXPECT_EQ(MouseHideCounter(), 0);
}

TEST_F(ToolPickTest, EnterAndTheNearestAtomCountOtherKeysDoNot) {
  Row(3);
  const auto c = Labelled(3);
  // Beside an atom Enter picks the nearest one, and the pointer jumps onto it; the key q
  // picks nothing.
  Script(MoveToAtom(c[1], 12) + "key q\nkey Enter\n" + MoveToAtom(c[0], -9) + "key Enter\n");
  std::array<int, 3> atoms{};
  ASSERT_TRUE(PickDistinctAtoms("Click two atoms !", 2, atoms));
  EXPECT_EQ(atoms[0], c[1]);
  EXPECT_EQ(atoms[1], c[0]);
  const MouseResult at = GetMouse();
  EXPECT_EQ((std::array<int, 2>{at.x, at.y}), AtomOnScreen(c[0]));
}

TEST_F(ToolPickTest, EscapeLeavesTheTool) {
  Row(3);
  const auto c = Labelled(3);
  Script(ClickAtom(c[0]) + "key Esc\n");
  std::array<int, 3> atoms{};
  EXPECT_FALSE(PickDistinctAtoms("Click two atoms !", 2, atoms));
  EXPECT_EQ(atoms, (std::array<int, 3>{}));
}

TEST_F(ToolPickTest, TooFewReachableAtomsEndTheToolWithoutWaiting) {
  // An empty script: a tool that waited for a click would end with InputClosed.
  struct Case {
    std::vector<GenAtom> atoms;
    int hidden;  // atom number taken away by clip mode, 0 for none
    int need;
    int reachable;
  } cases[] = {
      {{}, 0, 2, 0},
      {{Atom(0.5f, 0.5f, 0.5f, 6)}, 0, 2, 1},
      {{Atom(0.5f, 0.5f, 0.5f, 6), Atom(0.5f, 0.75f, 0.5f, 6)}, 1, 2, 1},
      // One behind the other on the same pixel: only the nearer one can be clicked.
      {{Atom(0.3f, 0.5f, 0.5f, 6), Atom(0.7f, 0.5f, 0.5f, 6)}, 0, 2, 1},
      {{Atom(0.5f, 0.5f, 0.5f, 6), Atom(0.5f, 0.75f, 0.5f, 6), Atom(0.2f, 0.75f, 0.5f, 6)},
       0,
       3,
       2},
  };
  for (const Case& c : cases) {
    SetAtoms(c.atoms);
    Draw();
    if (c.hidden != 0) {
      Model().atomTable.shown[static_cast<size_t>(c.hidden)] = 0;
      Draw();
    }
    EXPECT_EQ(PickableAtoms(3), c.reachable);
    Script("");
    std::array<int, 3> atoms{};
    EXPECT_NO_THROW(EXPECT_FALSE(PickDistinctAtoms("Click two atoms !", c.need, atoms)));
  }
}

TEST_F(ToolPickTest, MeasureCommandsWaitForNothingWhenTooFewAtomsAreShown) {
  Row(2);
  Model().atomTable.shown[1] = 0;
  Draw();
  Script("");
  EXPECT_NO_THROW(MeasureDistance());
  EXPECT_NO_THROW(MeasureAngle());
}

TEST_F(ToolPickTest, MeasureDistanceShowsItsTextInTheStatusField) {
  Row(3);
  const auto c = Labelled(3);
  Script(ClickAtom(c[0]) + ClickAtom(c[2]));
  MeasureDistance();
  // The message field (360, 25)-(635, 45): yellow text centred between x 360 and 635 at y 32.
  const std::string text = "C1-C3 : 5.000  Angstroem";
  const int n = static_cast<int>(text.size());
  EXPECT_EQ(ScreenText(361 + CentreOffset(360, 635, n, 8), 32, n, 14), text);
}

}  // namespace
}  // namespace zire
