// The cell file: reading it into CellParams, AsymAtomList and SgSetting; volume and system.
#include <gtest/gtest.h>

#include <cmath>

#include "model/cell.h"
#include "model_fixture.h"

namespace zire {
namespace {

using test::Lines;

class CellFileTest : public test::ModelTest {
 protected:
  // Loads `text` as CELL\T.CEL; returns the failure message, empty on success.
  std::string Load(const std::string& text) {
    Put("CELL/T.CEL", text);
    Model().cellFileName = "T.CEL";
    return FailureOf([] { OrFail(LoadCellFile()); });
  }
};

TEST_F(CellFileTest, NewStructureFileLoadsOneHydrogenAtom) {
  ASSERT_EQ(Load("CELL    1  1  1  90  90  90\r\nNATOM    1\r\natom   1   0   0   0\r\nRGNR   1"),
            "");
  const ModelState& m = Model();
  EXPECT_EQ(m.cell.a, 1.0f);
  EXPECT_EQ(m.cell.gamma, 90.0f);
  EXPECT_EQ(m.cell.natom, 1);
  EXPECT_EQ(m.cell.sgnr, 1);
  EXPECT_EQ(m.cell.crystal_system, 1);
  EXPECT_NEAR(m.cell.volume, 1.0f, 1e-6);
  EXPECT_EQ(m.sgSetting, 1);
  ASSERT_EQ(m.asymAtoms.size(), 1u);
  const AsymAtom& a = m.asymAtoms[0];
  EXPECT_EQ(a.label, "atom");
  EXPECT_EQ(a.element, 1);
  EXPECT_EQ(a.index, 1);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(a.b_factor, 0.0f);
}

TEST_F(CellFileTest, AtomsAreKeptNewestFirstWithTheirLabelColumns) {
  ASSERT_EQ(Load(Lines({"CELL 5.64 5.64 5.64 90 90 90", "NATOM 3", "Na      11 0 0 0",
                        "Cl  17 0.5 0.5 0.5  1.25", "O1  8 0.1 0.2 0.3 1.5 x", "RGNR 225"})),
            "");
  const AsymAtomList& atoms = Model().asymAtoms;
  ASSERT_EQ(atoms.size(), 3u);
  EXPECT_EQ(atoms[0].index, 3);
  EXPECT_EQ(atoms[0].label, "O1  ");
  EXPECT_EQ(atoms[0].b_factor, 0.0f);  // "1.5 x" is not one number
  EXPECT_EQ(atoms[1].label, "Cl  ");
  EXPECT_EQ(atoms[1].element, 17);
  EXPECT_EQ(atoms[1].b_factor, 1.25f);
  EXPECT_EQ(atoms[2].label, "Na  ");  // two characters and two blanks
  EXPECT_EQ(atoms[2].element, 11);
  EXPECT_EQ(atoms[2].index, 1);
  EXPECT_EQ(atoms[2].b_factor, 0.0f);
  EXPECT_EQ(Model().cell.crystal_system, 6);
}

TEST_F(CellFileTest, CellNumbersMaySpreadOverSeveralLines) {
  // The count line is the line after the one that holds the sixth number; LF alone works too.
  ASSERT_EQ(Load("CELL 4.0\n 5.0\n6.0 90 90\n 120  anything\nNATOM 0\nRGNR 168\n"), "");
  const CellParams& c = Model().cell;
  EXPECT_EQ(c.b, 5.0f);
  EXPECT_EQ(c.c, 6.0f);
  EXPECT_EQ(c.gamma, 120.0f);
  EXPECT_EQ(c.natom, 0);
  EXPECT_TRUE(Model().asymAtoms.empty());  // the space-group line is the third line
  EXPECT_EQ(c.sgnr, 168);
  EXPECT_EQ(c.crystal_system, 5);
}

TEST_F(CellFileTest, SpaceGroupLineVariants) {
  struct Case {
    std::string line;
    std::string failure;
    int sgnr;
    int setting;
  };
  const Case cases[] = {
      {"RGNR   14", "", 14, 1},
      {"RGNR -14", "spacegroup number out of range!", 0, 0},     // not read as 14
      {"RGNR 14/-2", "spacegroup setting out of range!", 0, 0},  // not read as 254
      {"RGNR 14/0", "spacegroup setting out of range!", 0, 0},
      {"RGNR 14/x", "spacegroup setting out of range!", 0, 0},
      {"RGNR 14 ", "", 14, 1},  // a trailing blank no longer turns the number into 0
      {"RGNR 12/3", "", 12, 3},
      {"RGNR 12 / 3 ", "", 12, 3},
      {"RGNR 12/10", "", 12, 10},
      {"RGNR 12/105", "", 12, 10},  // the setting has at most two characters
      {"rgnr 230", "", 230, 1},
      {"Rgnr 7", "", 7, 1},
      {" GNR 2", "", 2, 1},
      {"xGNR 3", "", 3, 1},
      {"RGNR 231", "spacegroup number out of range!", 0, 0},
      {"RGNR 0", "spacegroup number out of range!", 0, 0},
      {"RGNR", "spacegroup number out of range!", 0, 0},
      {"RGNR 14 x", "spacegroup number out of range!", 0, 0},
      {"RGNR 99999999999999999999", "spacegroup number out of range!", 0, 0},
      {"RGnr 14", "input file error: 'rgnr' not found!", 0, 0},
      {"SG   14", "input file error: 'rgnr' not found!", 0, 0},
      {"  GN 14", "input file error: 'rgnr' not found!", 0, 0},
  };
  for (const Case& c : cases) {
    ResetModel();
    std::string failure = Load(Lines({"CELL 1 1 1 90 90 90", "NATOM 0", c.line}));
    EXPECT_EQ(failure, c.failure) << c.line;
    if (!c.failure.empty()) continue;
    EXPECT_EQ(Model().cell.sgnr, c.sgnr) << c.line;
    EXPECT_EQ(Model().sgSetting, c.setting) << c.line;
  }
}

TEST_F(CellFileTest, ABNoDisplacementHasIsRefusedWithTheAtomNamed) {
  // The B field is read as one number: text that is no number stays 0, as it always was; a
  // number outside -10 .. 1000 (or one that names no finite value) is refused.
  struct Case {
    std::string b;
    std::string failure;
    float value;
  };
  const std::string rule = "B must be finite, from -10 to 1000 A^2!";
  const Case cases[] = {
      {"1.5", "", 1.5f},
      {"-10", "", -10.0f},
      {"1000", "", 1000.0f},
      {"", "", 0.0f},
      {"0.5 1.0", "", 0.0f},  // two numbers: no one number, 0
      {"nan", "CELL\\T.CEL line 3: atom 'Si1 ' has B nan: " + rule, 0},
      {"-INF", "CELL\\T.CEL line 3: atom 'Si1 ' has B -INF: " + rule, 0},
      {"1e9", "CELL\\T.CEL line 3: atom 'Si1 ' has B 1e9: " + rule, 0},
      {"1e99", "CELL\\T.CEL line 3: atom 'Si1 ' has B 1e99: " + rule, 0},
      {"-10.5", "CELL\\T.CEL line 3: atom 'Si1 ' has B -10.5: " + rule, 0},
  };
  for (const Case& c : cases) {
    ResetModel();
    Model().cellFileName = "T.CEL";
    const std::string failure =
        Load(Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "Si1 14 0 0 0 " + c.b, "RGNR 1"}));
    EXPECT_EQ(failure, c.failure) << c.b;
    if (c.failure.empty()) {
      ASSERT_EQ(Model().asymAtoms.size(), 1u);
      EXPECT_EQ(Model().asymAtoms[0].b_factor, c.value) << c.b;
    }
  }
}

TEST_F(CellFileTest, FailuresLeaveTheModelAsItWas) {
  ASSERT_EQ(Load(Lines({"CELL 2 2 2 90 90 90", "NATOM 1", "Fe  26 0 0 0", "RGNR 229"})), "");
  EXPECT_EQ(Load(Lines({"CELL 3 3 3 90 90 90", "NATOM 1", "Cu  29 0 0 0", "RGNR 999"})),
            "spacegroup number out of range!");
  EXPECT_EQ(Model().cell.a, 2.0f);
  ASSERT_EQ(Model().asymAtoms.size(), 1u);
  EXPECT_EQ(Model().asymAtoms[0].element, 26);
  Model().cellFileName = "MISSING.CEL";
  EXPECT_EQ(FailureOf([] { OrFail(LoadCellFile()); }), "file does not exist!");
  Model().cellFileName = "";  // "CELL" is a folder, not a cell file
  EXPECT_EQ(FailureOf([] { OrFail(LoadCellFile()); }), "file does not exist!");
  Put("CELL/T.CEL", Lines({"CELL 2 2 2 90 90 90", "NATOM 0", "RGNR 229"}));
  Model().cellFileName = "t.cel";  // names are matched ignoring case
  EXPECT_EQ(FailureOf([] { OrFail(LoadCellFile()); }), "");
}

TEST(CellVolume, GeneralAndSpecialCells) {
  EXPECT_NEAR(CellVolume(1, 1, 1, 90, 90, 90), 1.0, 1e-6);
  // Hexagonal: a^2 c sqrt(3)/2.
  EXPECT_NEAR(CellVolume(4.916f, 4.916f, 5.4054f, 90, 90, 120),
              4.916 * 4.916 * 5.4054 * std::sqrt(3.0) / 2, 1e-3);
  // Triclinic, from the formula with independent numbers.
  const double ca = std::cos(80 * M_PI / 180), cb = std::cos(70 * M_PI / 180),
               cg = std::cos(100 * M_PI / 180);
  const double v = 3 * 4 * 5 * std::sqrt(1 + 2 * ca * cb * cg - ca * ca - cb * cb - cg * cg);
  EXPECT_NEAR(CellVolume(3, 4, 5, 80, 70, 100), v, 1e-3);
  EXPECT_EQ(CellVolume(1, 1, 1, 0, 0, 0), 0.0f);  // angles that make no cell: 0, not NaN
  EXPECT_EQ(CellVolume(1, 1, 1, 120, 120, 120), 0.0f);
}

TEST(CrystalSystem, CodesAndNames) {
  const std::pair<int, const char*> cases[] = {
      {1, "TRICLINIC"},     {2, "TRICLINIC"},     {3, "MONOCLINIC"},  {15, "MONOCLINIC"},
      {16, "ORTHORHOMBIC"}, {74, "ORTHORHOMBIC"}, {75, "TETRAGONAL"}, {142, "TETRAGONAL"},
      {143, "TRIGONAL"},    {167, "TRIGONAL"},    {168, "HEXAGONAL"}, {194, "HEXAGONAL"},
      {195, "CUBIC"},       {230, "CUBIC"},
  };
  const int codes[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 6, 6};
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto [sgnr, name] = cases[i];
    EXPECT_EQ(CrystalSystemOf(sgnr), codes[i]) << sgnr;
    EXPECT_EQ(CrystalSystemName(sgnr, CrystalSystemOf(sgnr)), name) << sgnr;
  }
  EXPECT_EQ(CrystalSystemOf(0), 0);
  EXPECT_EQ(CrystalSystemOf(231), 0);
}

}  // namespace
}  // namespace zire
