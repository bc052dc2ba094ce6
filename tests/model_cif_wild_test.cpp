// CIF files as they are found in databases and journals: space-group names with decorations
// and setting suffixes, the axes taken from the cell, sites without labels or without
// coordinates, and sites with only anisotropic displacements. The groups are checked against
// gemmi's own settings, the structures against published data.
#include <gtest/gtest.h>

#include <cmath>
#include <gemmi/symmetry.hpp>  // the expected groups, from each setting's Hall symbol
#include <gemmi/unitcell.hpp>  // U_eq of a general cell, computed independently of the reader
#include <string>

#include "model/cell.h"
#include "model/cif.h"
#include "model/model.h"
#include "model/spacegroup.h"
#include "model_fixture.h"
#include "shell/open.h"  // LoadSpaceGroup

namespace zire {
namespace {

namespace fs = std::filesystem;

constexpr double kEightPiSquared = 78.95683520871486;

// The group of a gemmi setting ("R 3 c:H"), as the reader closes it.
std::vector<SymOp> GroupOf(const std::string& xhm) {
  const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_name(xhm);
  EXPECT_NE(sg, nullptr) << xhm;
  std::vector<SymOp> ops;
  if (!sg) return ops;
  for (const gemmi::Op& op : sg->operations()) {
    SymOp s;
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 3; ++j) s.rot[3 * i + j] = op.rot[i][j] / gemmi::Op::DEN;
      s.tran[i] = ((op.tran[i] % kSymDen) + kSymDen) % kSymDen;
    }
    ops.push_back(s);
  }
  return CloseGroup(ops);
}

const char* const kHexagonalCell =
    "_cell_length_a 5.148\n_cell_length_b 5.148\n_cell_length_c 13.863\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 120\n";
const char* const kRhombohedralCell =
    "_cell_length_a 5.494\n_cell_length_b 5.494\n_cell_length_c 5.494\n"
    "_cell_angle_alpha 55.87\n_cell_angle_beta 55.87\n_cell_angle_gamma 55.87\n";
const char* const kTetragonalCell =
    "_cell_length_a 6\n_cell_length_b 6\n_cell_length_c 4\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";
const char* const kMonoclinicCell =
    "_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 104\n_cell_angle_gamma 90\n";
const char* const kCubicCell =
    "_cell_length_a 8\n_cell_length_b 8\n_cell_length_c 8\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n";

class CifWildTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    UseBundled("system/zq.sgr");
    UseBundled("system/zq.fft");
  }
  fs::path Cif(const std::string& text) {
    Put("t.cif", "data_t\n" + text);
    return dir.path / "t.cif";
  }
  CifStructure Read(const std::string& text, std::string* failure = nullptr) {
    CifStructure s;
    std::string f = FailureOf([&] { s = ReadCif(Cif(text)); });
    if (failure) {
      *failure = f;
    } else {
      EXPECT_EQ(f, "");
    }
    return s;
  }
};

const std::string kOneSite =
    "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
    "Si1 0.1 0.2 0.3\n";

struct NameCase {
  const char* name;
  const char* cell;
  const char* expected;  // gemmi's setting
};

TEST_F(CifWildTest, SpaceGroupNamesWithDecorationsAndSuffixes) {
  const NameCase cases[] = {
      // the axes of a rhombohedral lattice follow the cell when the name says otherwise
      {"'R 3 c {rhombohedral axes}'", kHexagonalCell, "R 3 c:H"},
      {"'R 3 c {rhombohedral axes}'", kRhombohedralCell, "R 3 c:R"},
      {"'R 3 c {hexagonal axes}'", kRhombohedralCell, "R 3 c:R"},
      {"'R 3 c'", kRhombohedralCell, "R 3 c:R"},
      {"'R -3 m H'", kHexagonalCell, "R -3 m:H"},
      {"'R -3 m :R'", kHexagonalCell, "R -3 m:H"},
      {"'R -3 m:R'", kRhombohedralCell, "R -3 m:R"},
      // setting suffixes and short names
      {"'P 21/c'", kMonoclinicCell, "P 1 21/c 1"},
      {"'P 2~1~/c'", kMonoclinicCell, "P 1 21/c 1"},
      {"'P 4/n :2'", kTetragonalCell, "P 4/n:2"},
      {"'P 4/n Z'", kTetragonalCell, "P 4/n:2"},
      {"'P 4/n S'", kTetragonalCell, "P 4/n:1"},
      {"'P 4/n'", kTetragonalCell, "P 4/n:1"},
      {"'F d -3 m (origin choice 2)'", kCubicCell, "F d -3 m:2"},
      {"'F d -3 m :1'", kCubicCell, "F d -3 m:1"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.cell == kHexagonalCell ? "hexagonal" : "other"));
    CifStructure s =
        Read(c.cell + ("_symmetry_space_group_name_H-M " + std::string(c.name) + "\n" + kOneSite));
    EXPECT_EQ(s.group, GroupOf(c.expected));
  }
  // A number alone: the axes follow the cell as well.
  CifStructure s = Read(kRhombohedralCell + std::string("_space_group_IT_number 161\n") + kOneSite);
  EXPECT_EQ(s.group, GroupOf("R 3 c:R"));
  s = Read(kHexagonalCell + std::string("_space_group_IT_number 161\n") + kOneSite);
  EXPECT_EQ(s.group, GroupOf("R 3 c:H"));
}

TEST_F(CifWildTest, LithiumNiobateNamedForRhombohedralAxesInAHexagonalCell) {
  // LiNbO3, R3c in hexagonal axes: S. C. Abrahams, J. M. Reddy, J. L. Bernstein, J. Phys. Chem.
  // Solids 27, 997 (1966). Six formula units in the cell; density 4.63 g/cm3.
  Put("CELL/linbo3.cif",
      "data_LiNbO3\n_chemical_formula_sum 'Li Nb O3'\n_cell_length_a 5.14829\n"
      "_cell_length_b 5.14829\n_cell_length_c 13.8631\n_cell_angle_alpha 90\n"
      "_cell_angle_beta 90\n_cell_angle_gamma 120\n"
      "_symmetry_space_group_name_H-M 'R 3 c {rhombohedral axes}'\n"
      "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
      "_atom_site_fract_y\n_atom_site_fract_z\n"
      "Nb1 Nb 0 0 0\nLi1 Li 0 0 0.2829\nO1 O 0.0492 0.3446 0.0647\n");
  CifConversion converted;
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(dir.path / "CELL/linbo3.cif")); }), "");
  EXPECT_FALSE(converted.inSpaceGroup1);
  Model().cellFileName = converted.cellFileName;
  ASSERT_EQ(FailureOf([] {
              OrFail(LoadCellFile());
              OrFail(LoadSpaceGroup());
            }),
            "");
  EXPECT_EQ(Model().cell.sgnr, 161);
  EXPECT_EQ(Model().cell.ncell, 30);
  EXPECT_NEAR(Model().cell.density, 4.63, 0.01);
}

TEST_F(CifWildTest, SitesWithoutLabelsOrCoordinates) {
  // No label column: each site is named by its element and its place in the list. A label of
  // "?" is no label either. A site whose coordinates are all unknown is passed over; one with
  // some of them cannot be placed and is refused.
  CifStructure s = Read(std::string(kCubicCell) +
                        "loop_\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                        "_atom_site_fract_z\nSi4+ 0 0 0\nO2- ? ? ?\nO2- 0.5 0.5 0.5\n");
  ASSERT_EQ(s.sites.size(), 2u);
  EXPECT_EQ(s.sites[0].label, "Si1");
  EXPECT_EQ(s.sites[0].element, 14);
  EXPECT_EQ(s.sites[1].label, "O3");
  EXPECT_EQ(s.sites[1].element, 8);
  s = Read(std::string(kCubicCell) +
           "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
           "_atom_site_fract_y\n_atom_site_fract_z\nFe1 Fe 0 0 0\n? Fe 0.25 0.25 0.25\n"
           ". Cu . . .\n");
  ASSERT_EQ(s.sites.size(), 2u);
  EXPECT_EQ(s.sites[1].label, "Fe2");

  std::string failure;
  Read(std::string(kCubicCell) +
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "C1 ? ? ?\nC2 ? ? ?\n",
       &failure);
  EXPECT_EQ(failure, "t.cif: no atom sites with coordinates!");
  Read(std::string(kCubicCell) +
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "C1 0.1 ? 0.3\n",
       &failure);
  EXPECT_EQ(failure, "t.cif: site C1 has no coordinates!");
  Read(std::string(kCubicCell) +
           "loop_\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n0 0 0\n",
       &failure);
  EXPECT_EQ(failure, "t.cif: site 1 has neither a label nor a type symbol!");
}

TEST_F(CifWildTest, OnlyAnisotropicDisplacementsGiveBFromUeq) {
  // B = 8 pi^2 U_eq. In the cubic cell U_eq is the mean of U11, U22, U33; in the monoclinic
  // cell the cross term U13 counts as well, as gemmi's unit cell computes it. An isotropic
  // value, where given, is taken as it is; B_ij are U_ij times 8 pi^2.
  const std::string sites =
      "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
      "_atom_site_U_iso_or_equiv\nFe1 0 0 0 ?\nO1 0.5 0.5 0.5 0.02\nO2 0.2 0.3 0.4 .\n";
  const std::string aniso =
      "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
      "_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n_atom_site_aniso_U_13\n"
      "_atom_site_aniso_U_23\nFe1 0.010(1) 0.012 0.014 0.001 0.008 0.002\n"
      "O1 0.05 0.05 0.05 0 0 0\n";
  CifStructure s = Read(kCubicCell + sites + aniso);
  ASSERT_EQ(s.sites.size(), 3u);
  EXPECT_NEAR(s.sites[0].b, kEightPiSquared * 0.012, 1e-9);
  EXPECT_NEAR(s.sites[1].b, kEightPiSquared * 0.02, 1e-9);  // the isotropic value given
  EXPECT_EQ(s.sites[2].b, 0);                               // nothing given at all

  s = Read(kMonoclinicCell + sites + aniso);
  const gemmi::UnitCell cell(5, 6, 7, 90, 104, 90);
  const double ueq =
      cell.calculate_u_eq(gemmi::SMat33<double>{0.010, 0.012, 0.014, 0.001, 0.008, 0.002});
  EXPECT_NEAR(s.sites[0].b, kEightPiSquared * ueq, 1e-9);
  EXPECT_GT(std::fabs(ueq - 0.012), 1e-4);  // the cross term matters here

  const std::string bAniso =
      "loop_\n_atom_site_aniso_label\n_atom_site_aniso_B_11\n_atom_site_aniso_B_22\n"
      "_atom_site_aniso_B_33\n_atom_site_aniso_B_12\n_atom_site_aniso_B_13\n"
      "_atom_site_aniso_B_23\nFe1 0.8 0.9 1.0 0 0 0\n";
  s = Read(kCubicCell + sites + bAniso);
  EXPECT_NEAR(s.sites[0].b, 0.9, 1e-9);
}

}  // namespace
}  // namespace zire
