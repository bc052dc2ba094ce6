// The view transform: orthogonalisation, the atom table in view units, corners and axis
// vectors, rotation steps, the projection with rounding and perspective, the redraw, the view
// reset and its start-up, and the cells that cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "device/failure.h"
#include "device/files.h"
#include "render/redraw.h"        // Redraw
#include "shell/view_commands.h"  // ResetView, InitView
#include "support/test_support.h"
#include "view_fixture.h"

namespace zire {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Dot(const ViewPoint& u, const ViewPoint& v) {
  return double{u[0]} * v[0] + double{u[1]} * v[1] + double{u[2]} * v[2];
}
double Norm(const ViewPoint& u) {
  return std::sqrt(Dot(u, u));
}
double AngleDegrees(const ViewPoint& u, const ViewPoint& v) {
  return std::acos(Dot(u, v) / (Norm(u) * Norm(v))) * 180.0 / kPi;
}
ViewPoint AsPoint(Cartesian c) {
  return {c.x, c.y, c.z};
}

void ExpectNear(const ViewPoint& got, const ViewPoint& want, double tolerance) {
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "component " << k;
}

using ViewTransformTest = test::ViewTest;

TEST_F(ViewTransformTest, CentreOfACubicCellIsTheViewOriginAndProjectsToTheCentre) {
  SetCell(10, 10, 10, 90, 90, 90);
  SetAtoms({Atom(0.5f, 0.5f, 0.5f)});
  BuildAtomTable();
  ExpectNear(Pos(1), {0, 0, 0}, 0);
  View().ShiftX = 7;
  View().ShiftY = -3;
  ProjectedPoint p = ProjectPoint(Pos(1), 10, 0);
  EXPECT_EQ(p.X, 276 + 7);
  EXPECT_EQ(p.Y, 194 - 3);
  EXPECT_TRUE(p.visible);
}

// One view unit is an Angstrom times 20 / c, whatever c is.
TEST_F(ViewTransformTest, AtomsOnTheCellFacesLieTenUnitsOutAlongTheirAxes) {
  for (float c : {10.0f, 5.0f, 2.5f}) {
    SCOPED_TRACE(c);
    SetCell(c, c, c, 90, 90, 90);
    SetAtoms({Atom(0.5f, 1.0f, 0.5f), Atom(1.0f, 0.5f, 0.5f), Atom(0.5f, 0.5f, 1.0f)});
    BuildAtomTable();
    ExpectNear(Pos(1), {0, 10, 0}, 1e-5);   // b: to the right
    ExpectNear(Pos(2), {-10, 0, 0}, 1e-5);  // a: towards the viewer
    ExpectNear(Pos(3), {0, 0, 10}, 1e-5);   // c: up
    ProjectedPoint right = ProjectPoint(Pos(1), 10, 0);
    EXPECT_EQ(right.X, 376);  // 100 pixels right of the centre at zoom 10
    EXPECT_EQ(right.Y, 194);
    ProjectedPoint up = ProjectPoint(Pos(3), 10, 0);
    EXPECT_EQ(up.X, 276);
    EXPECT_EQ(up.Y, 94);
  }
}

struct CellCase {
  const char* name;
  float a, b, c, alpha, beta, gamma;
};

// The Cartesian axes have the lattice constants as lengths and the cell angles between them.
TEST_F(ViewTransformTest, OrthogonalisationKeepsLengthsAndAngles) {
  const CellCase cases[] = {{"cubic", 4, 4, 4, 90, 90, 90},
                            {"hexagonal", 4.9f, 4.9f, 5.4f, 90, 90, 120},
                            {"rhombohedral", 5, 5, 5, 60, 60, 60},
                            {"monoclinic", 9.7f, 8.9f, 5.2f, 90, 105.8f, 90},
                            {"triclinic", 5, 6, 7, 80, 95, 105}};
  for (const CellCase& k : cases) {
    SCOPED_TRACE(k.name);
    SetCell(k.a, k.b, k.c, k.alpha, k.beta, k.gamma);
    ViewPoint A = AsPoint(FractionalToCartesian({1, 0, 0}));
    ViewPoint B = AsPoint(FractionalToCartesian({0, 1, 0}));
    ViewPoint C = AsPoint(FractionalToCartesian({0, 0, 1}));
    EXPECT_NEAR(Norm(A), k.a, 1e-4);
    EXPECT_NEAR(Norm(B), k.b, 1e-4);
    EXPECT_NEAR(Norm(C), k.c, 1e-4);
    EXPECT_NEAR(AngleDegrees(B, C), k.alpha, 1e-3);
    EXPECT_NEAR(AngleDegrees(A, C), k.beta, 1e-3);
    EXPECT_NEAR(AngleDegrees(A, B), k.gamma, 1e-3);
    ExpectNear(C, {0, 0, k.c}, 1e-5);  // c along the third axis, b in the second and third
    EXPECT_EQ(B[0], 0.0f);
  }
}

TEST_F(ViewTransformTest, HexagonalAxesLieInTheScreenPlaneOrTowardsTheViewer) {
  const float a = 4.9f, c = 5.4f;
  SetCell(a, a, c, 90, 90, 120);
  ExpectNear(AsPoint(FractionalToCartesian({1, 0, 0})), {a * std::sqrt(3.0f) / 2, -a / 2, 0}, 1e-5);
  ExpectNear(AsPoint(FractionalToCartesian({0, 1, 0})), {0, a, 0}, 1e-5);
  SetAtoms({Atom(0, 0, 0)});
  BuildAtomTable();
  const CellFrame& f = Frame();
  ExpectNear(f.axis[1], {-a * std::sqrt(3.0f) / 2, -a / 2, 0}, 1e-5);  // first component negated
  ExpectNear(f.axis[2], {0, a, 0}, 1e-5);
  ExpectNear(f.axis[3], {0, 0, c}, 1e-5);
  EXPECT_LT(f.axis[1][0], 0);  // a points towards the viewer
  EXPECT_NEAR(AngleDegrees(f.axis[1], f.axis[2]), 120, 1e-3);
  EXPECT_FLOAT_EQ(f.axisScale, c / 20);  // c is the longest axis; the vectors are not scaled
}

TEST_F(ViewTransformTest, RhombohedralViewVectorsHaveEqualLengthsAndSixtyDegrees) {
  SetCell(5, 5, 5, 60, 60, 60);
  SetAtoms({Atom(0, 0, 0)});
  BuildAtomTable();
  const CellFrame& f = Frame();
  for (size_t k = 1; k <= 3; ++k) EXPECT_NEAR(Norm(f.axis[k]), 5, 1e-5);
  EXPECT_NEAR(AngleDegrees(f.axis[1], f.axis[2]), 60, 1e-3);
  EXPECT_NEAR(AngleDegrees(f.axis[1], f.axis[3]), 60, 1e-3);
  EXPECT_NEAR(AngleDegrees(f.axis[2], f.axis[3]), 60, 1e-3);
  EXPECT_NEAR(f.axisScale, 0.25, 1e-6);
}

TEST_F(ViewTransformTest, BuildCopiesTheGeneratedAtomsNewestFirstWithCornersInOrder) {
  SetCell(10, 10, 10, 90, 90, 90);
  SetAtoms({Atom(0.9f, 0.8f, 0.7f, 11, "Na"), Atom(0.25f, 0.5f, 1, 14, "Si1"),
            Atom(0.1f, 0.2f, 0.3f, 8, "O1")});
  BuildAtomTable();
  const AtomTable& t = Model().atomTable;
  ASSERT_EQ(t.count, 3);
  EXPECT_TRUE(t.built);
  EXPECT_EQ(AtomLabel(1), "Na");  // the list's first record, the newest generated atom
  EXPECT_EQ(AtomLabel(3), "O1");
  EXPECT_EQ(t.element[2], 14);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(t.order[static_cast<size_t>(i)], i);
    EXPECT_EQ(t.shown[static_cast<size_t>(i)], 1);
  }
  Fractional f = AtomFractional(2);
  EXPECT_EQ(f.x, 0.25f);
  EXPECT_EQ(f.y, 0.5f);
  EXPECT_EQ(f.z, 1.0f);
  EXPECT_EQ(AtomFractional(4).x, 0.0f);  // no such atom
  ExpectNear(Pos(2), {5, 0, 10}, 1e-5);
  // Corners (-,-,-) (+,-,-) (+,+,-) (-,+,-) (-,-,+) (+,-,+) (+,+,+) (-,+,+) of x, y, z;
  // x is depth with its sign turned.
  const float signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  for (size_t k = 1; k <= 8; ++k) {
    const CellCorner& corner = Frame().corners[k];
    EXPECT_EQ(corner.number, static_cast<int>(k));
    const float* s = signs[k - 1];
    ExpectNear(corner.pos, {-10.0f * s[0], 10.0f * s[1], 10.0f * s[2]}, 1e-5);
  }
  // A built table is kept as it is; a cleared flag brings back the start orientation.
  RotateView(3, 2, 40);
  BuildAtomTable();
  EXPECT_NE(Pos(2)[0], 5.0f);
  Model().atomTable.built = false;
  BuildAtomTable();
  ExpectNear(Pos(2), {5, 0, 10}, 1e-5);
}

TEST_F(ViewTransformTest, RotationStepsTurnTheWayTheTableSays) {
  struct Case {
    int code;
    ViewPoint from, to;
  };
  // Positive 90-degree steps (sense 2): right turns up, up turns to the viewer, right away.
  const Case cases[] = {{1, {0, 1, 0}, {0, 0, 1}},
                        {2, {0, 0, 1}, {-1, 0, 0}},
                        {3, {0, 1, 0}, {1, 0, 0}},
                        {1, {5, 0, 0}, {5, 0, 0}}};
  SetCell(20, 20, 20, 90, 90, 90);  // one view unit per Angstrom
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    ResetFrame();
    ResizeAtomTable(Model().atomTable, 1);
    Model().atomTable.pos[1] = k.from;
    RotateView(k.code, 2, 90);
    ExpectNear(Pos(1), k.to, 1e-6);
    RotateView(k.code, 1, 90);  // sense 1 turns back
    ExpectNear(Pos(1), k.from, 1e-6);
  }
  Model().atomTable.pos[1] = {1, 2, 3};
  RotateView(0, 2, 90);
  RotateView(9, 1, 90);
  ExpectNear(Pos(1), {1, 2, 3}, 0);
}

TEST_F(ViewTransformTest, FourQuarterTurnsAndATurnBackRestoreEverything) {
  SetCell(4.9f, 4.9f, 5.4f, 90, 90, 120);
  SetAtoms({Atom(0.47f, 0, 0.67f), Atom(0.41f, 0.27f, 0.79f), Atom(1, 1, 1)});
  BuildAtomTable();
  const AtomTable start = Model().atomTable;
  const CellFrame startFrame = Frame();
  auto expectStart = [&](double tolerance) {
    for (size_t i = 1; i <= 3; ++i) ExpectNear(Pos(static_cast<int>(i)), start.pos[i], tolerance);
    for (size_t k = 1; k <= 8; ++k)
      ExpectNear(Frame().corners[k].pos, startFrame.corners[k].pos, tolerance);
    for (size_t k = 1; k <= 3; ++k) ExpectNear(Frame().axis[k], startFrame.axis[k], tolerance);
  };
  for (int code = 1; code <= 3; ++code) {
    for (int sense : {1, 2}) {
      SCOPED_TRACE(code * 10 + sense);
      for (int step = 0; step < 4; ++step) RotateView(code, sense, 90);
      expectStart(1e-4);
      RotateView(code, 1, 15);
      EXPECT_GT(std::fabs(Pos(2)[code == 1 ? 1 : 0] - start.pos[2][code == 1 ? 1 : 0]), 0.1);
      RotateView(code, 2, 15);
      expectStart(1e-4);
    }
  }
}

TEST_F(ViewTransformTest, ProjectionRoundsHalvesToEvenAndAddsShiftsAndOffset) {
  struct Case {
    float p2, p3;
    int offset, X, Y;
  };
  const Case cases[] = {{2.5f, 0, 0, 278, 194},   {3.5f, 0, 0, 280, 194},
                        {-2.5f, 0, 0, 274, 194},  {0, 2.5f, 0, 276, 192},
                        {0, -3.5f, 0, 276, 198},  {1.4f, 1.6f, 130, 407, 192},
                        {0.5f, 0, -130, 146, 194}};
  for (const Case& k : cases) {
    ProjectedPoint p = ProjectPoint({7, k.p2, k.p3}, 1, k.offset);
    EXPECT_EQ(p.X, k.X) << k.p2;
    EXPECT_EQ(p.Y, k.Y) << k.p3;
  }
}

TEST_F(ViewTransformTest, PerspectiveSpreadsNearPointsAndHidesPointsAtOrBehindTheEye) {
  View().PerspectiveOn = true;  // m = 45 * 3 = 135
  struct Case {
    float depth;
    bool visible;
    int X;
  };
  const Case cases[] = {
      {-35, true, 276 + 135},  // 135 / 100: nearer points spread out
      {135, true, 276 + 50},   // 135 / 270: farther points shrink
      {0, true, 276 + 100},   {-134.99999f, true, 276 + kPixelLimit},  // enormous but bounded
      {-135, false, 0},       {-1e30f, false, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.depth);
    ProjectedPoint p = ProjectPoint({k.depth, 10, 0}, 10, 0);
    EXPECT_EQ(p.visible, k.visible);
    if (k.visible) {
      EXPECT_EQ(p.X, k.X);
    }
  }
  CurrentSettings().PerspectiveFactor = 0;  // the eye at the origin: no division by zero
  EXPECT_FALSE(ProjectPoint({0, 10, 0}, 10, 0).visible);
  ProjectedPoint far = ProjectPoint({5, 10, 10}, 10, 0);
  EXPECT_TRUE(far.visible);
  EXPECT_EQ(far.X, 276);
  View().PerspectiveOn = false;
  EXPECT_TRUE(ProjectPoint({-1e30f, 10, 0}, 10, 0).visible);  // no eye without perspective
  EXPECT_FALSE(ProjectPoint({0, std::nanf(""), 0}, 10, 0).visible);
}

TEST_F(ViewTransformTest, RedrawRebuildsWithoutTurningAndDepthTurnsKeepTheOrder) {
  SetCell(10, 10, 10, 90, 90, 90);
  SetAtoms({Atom(0.2f, 0.1f, 0.3f, 1, "A"), Atom(0.8f, 0.6f, 0.2f, 1, "B"),
            Atom(0.4f, 0.9f, 0.7f, 1, "C"), Atom(0.6f, 0.3f, 0.9f, 1, "D")});
  Redraw(9, 0, 0);
  const AtomTable built = Model().atomTable;
  std::vector<std::string> builtLabels(1);
  for (int i = 1; i <= built.count; ++i) builtLabels.push_back(AtomLabel(i));
  for (int i = 1; i < built.count; ++i)
    EXPECT_GE(built.pos[static_cast<size_t>(i)][0], built.pos[static_cast<size_t>(i + 1)][0]);
  Redraw(9, 0, 0);
  for (size_t i = 1; i <= 4; ++i) ExpectNear(Model().atomTable.pos[i], built.pos[i], 0);

  Redraw(1, 0, 1);  // -15 degrees about the depth axis
  const AtomTable& t = Model().atomTable;
  const double c = std::cos(15 * 0.01745329252), s = std::sin(15 * 0.01745329252);
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(AtomLabel(static_cast<int>(i)), builtLabels[i]);  // not re-sorted
    EXPECT_EQ(t.pos[i][0], built.pos[i][0]);
    EXPECT_NEAR(t.pos[i][1], c * built.pos[i][1] + s * built.pos[i][2], 1e-5);
    EXPECT_NEAR(t.pos[i][2], -s * built.pos[i][1] + c * built.pos[i][2], 1e-5);
  }
  Redraw(3, 0, 2);  // a turn about the vertical changes depth and sorts again
  for (int i = 1; i < t.count; ++i)
    EXPECT_GE(t.pos[static_cast<size_t>(i)][0], t.pos[static_cast<size_t>(i + 1)][0]);
}

TEST_F(ViewTransformTest, CellsThatCannotBeOrthogonalisedAreNamed) {
  struct Case {
    CellCase cell;
    const char* fault;  // a piece of the message; empty for a usable cell
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {{"cubic", 4, 4, 4, 90, 90, 90}, ""},
      {{"flat", 4, 4, 4, 120, 120, 120}, ""},  // volume 0, but every point has a place
      {{"obtuse gamma", 4, 4, 4, 90, 90, 200}, ""},
      {{"c zero", 4, 4, 0, 90, 90, 90}, "c must be greater than 0"},
      {{"c negative", 4, 4, -3, 90, 90, 90}, "c must be greater than 0"},
      {{"a zero", 0, 4, 4, 90, 90, 90}, "a and b must be greater than 0"},
      {{"alpha 0", 4, 4, 4, 0, 90, 90}, "alpha must not be 0 or 180"},
      {{"alpha 180", 4, 4, 4, 180, 90, 90}, "alpha must not be 0 or 180"},
      {{"no cell", 4, 4, 4, 130, 130, 130}, "these angles form no cell"},
      {{"no cell 2", 4, 4, 4, 60, 60, 150}, "these angles form no cell"},
      {{"not a number", 4, nan, 4, 90, 90, 90}, "no number"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cell.name);
    const CellCase& c = k.cell;
    SetCell(c.a, c.b, c.c, c.alpha, c.beta, c.gamma);
    std::string fault = CellShapeFault(Model().cell);
    if (*k.fault == '\0') {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(k.fault), std::string::npos) << fault;
    }
  }
}

TEST_F(ViewTransformTest, BuildRefusesACellWithoutShapeAndLeavesTheTableEmpty) {
  SetCell(4, 4, 4, 90, 90, 90);
  SetAtoms({Atom(0.1f, 0.1f, 0.1f), Atom(0.2f, 0.2f, 0.2f)});
  BuildAtomTable();
  ASSERT_EQ(Model().atomTable.count, 2);
  SetCell(4, 4, 4, 0, 90, 90);
  Model().atomTable.built = false;
  std::string message;
  try {
    BuildAtomTable();
  } catch (const Failure& f) {
    message = f.message;
  }
  EXPECT_EQ(message, "cell error: alpha must not be 0 or 180 degrees!");
  EXPECT_EQ(Model().atomTable.count, 0);
  EXPECT_FALSE(Model().atomTable.built);
}

TEST_F(ViewTransformTest, TheTableHoldsEveryAtomWithoutAMessage) {
  // 30 000 atoms, far more than a 16-bit number of atoms: every one in list order, and
  // nothing waits for a click (the script would otherwise see the box in its shot).
  test::TempDir dir;
  const std::filesystem::path shot = dir.path / "table.png";
  test::WriteText(dir.path / "script", "shot " + shot.string() + "\n");
  ASSERT_TRUE(StartHeadless(dir.path / "script", nullptr));
  InitMouse();
  SetCell(10, 10, 10, 90, 90, 90);
  constexpr int kCount = 30000;
  std::vector<GenAtom> atoms;
  for (int i = 0; i < kCount; ++i) {
    atoms.push_back(Atom(static_cast<float>(i) / kCount, 0.5f, 0.5f, 1, std::to_string(i)));
  }
  SetAtoms(atoms);
  BuildAtomTable();
  const AtomTable& t = Model().atomTable;
  ASSERT_EQ(t.count, kCount);
  EXPECT_EQ(AtomLabel(1), "0");
  EXPECT_EQ(AtomLabel(kCount), std::to_string(kCount - 1));
  EXPECT_EQ(t.order[kCount], kCount);
  EXPECT_FLOAT_EQ(AtomFractional(kCount).x, static_cast<float>(kCount - 1) / kCount);
  EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(ViewTransformTest, ResetViewSetsItsFieldsAndLeavesTheOthers) {
  ViewState& v = View();
  v = ViewState{2, 7, 3, 9, 11, -12, true, true, 8, 40, false, true, 5, 6};
  Bonds().bondsHidden = true;
  Model().xyzFileName = "A.XYZ";
  Model().cellRange = CellRange{-1, 2, 0, 3, 0, 1};
  CurrentSettings().RotationAngle = 33;
  ResetView();
  EXPECT_EQ(v.Zoom, 10.0f);
  EXPECT_EQ(v.ZoomFactor, 1.4f);
  EXPECT_EQ(v.ShiftStep, 50.0f);
  EXPECT_EQ(v.ShiftX, 0);
  EXPECT_EQ(v.ShiftY, 0);
  EXPECT_FALSE(v.PerspectiveOn);
  EXPECT_FALSE(v.StereoOn);
  EXPECT_EQ(v.StereoSeparation, 130);
  EXPECT_TRUE(v.ShowCellBox);
  EXPECT_FALSE(Bonds().bondsHidden);
  EXPECT_EQ(Model().xyzFileName, "");
  EXPECT_EQ(Model().cellRange.xmin, 0.0f);
  EXPECT_EQ(Model().cellRange.ymax, 1.0f);
  // Unchanged: the stereo zoom and angle, the armed page, the fit extents, the settings.
  EXPECT_EQ(v.StereoZoom, 7.0f);
  EXPECT_EQ(v.StereoAngle, 8.0f);
  EXPECT_TRUE(v.PostScriptArmed);
  EXPECT_EQ(v.fitExtentX, 5);
  EXPECT_EQ(CurrentSettings().RotationAngle, 33.0f);
}

TEST_F(ViewTransformTest, InitViewReadsTheConfigurationThenResets) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path / "system");
  SettingsFile file;
  file.color.fill(9);
  file.radius.fill(1.25f);
  file.settings.RotationAngle = 20;
  file.settings.PaperColor = 1;
  test::WriteText(dir.path / "system" / "zqstrc.cfg", SettingsText(file));
  SetWorkDir(dir.path);
  View().Zoom = 99;
  InitView();
  SetWorkDir(".");
  EXPECT_EQ(CurrentSettings().RotationAngle, 20.0f);
  EXPECT_EQ(CurrentSettings().PaperColor, 1);
  EXPECT_EQ(Elements().entry[26].radius, 1.25f);
  EXPECT_EQ(Elements().entry[26].row, 4);  // the periodic-table places are filled too
  EXPECT_EQ(View().Zoom, 10.0f);
}

TEST_F(ViewTransformTest, StereoStartHalvesTheZoomDrawsAndWaits) {
  SetCell(10, 10, 10, 90, 90, 90);
  SetAtoms({Atom(0.5f, 0.5f, 0.5f, 26)});
  SetElement(26, 14, 1);
  View().Zoom = 12;
  View().StereoAngle = 7;
  View().StereoOn = true;
  const int64_t before = MonotonicMs();
  StartStereo();
  EXPECT_EQ(View().StereoZoom, 6.0f);
  EXPECT_EQ(View().StereoAngle, 3.0f);
  EXPECT_GE(MonotonicMs() - before, 1000);
  // Both halves of the pair show the atom, 130 pixels either side of the centre.
  EXPECT_EQ(ScreenPixelOfPicture(276 + 130, 194), 14);
  EXPECT_EQ(ScreenPixelOfPicture(276 - 130, 194), 14);
}

}  // namespace
}  // namespace zire
