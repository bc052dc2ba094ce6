// CIF files: reading with gemmi, symmetry operations and their group, the table setting that
// a group belongs to (checked against gemmi's Hall symbols), the cell file written from a CIF,
// and CIF files of published structures that open like the bundled cell files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gemmi/symmetry.hpp>  // independent operations of every setting from its Hall symbol
#include <map>

#include "model/cell.h"
#include "model/cif.h"
#include "model/cif_symmetry.h"  // GroupOfName, GroupOfNumber
#include "model/generate.h"
#include "model/reader.h"  // TextReader
#include "model/spacegroup.h"
#include "model_fixture.h"
#include "shell/open.h"       // LoadSpaceGroup
#include "shell/startup.h"    // CifPathFor
#include "ui/file_chooser.h"  // ListCellFiles

namespace zire {
namespace {

namespace fs = std::filesystem;

fs::path Fixture(const std::string& name) {
  return fs::path(ZIRE_SOURCE_DIR) / "tests/data/cif" / name;
}

std::vector<SymOp> OpsOfHall(const std::string& hall) {
  std::vector<SymOp> ops;
  for (const gemmi::Op& op : gemmi::symops_from_hall(hall.c_str())) {
    SymOp s;
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 3; ++j) s.rot[3 * i + j] = op.rot[i][j] / gemmi::Op::DEN;
      s.tran[i] = ((op.tran[i] % kSymDen) + kSymDen) % kSymDen;
    }
    ops.push_back(s);
  }
  std::sort(ops.begin(), ops.end());
  return ops;
}

double CellDistance(double a, double b) {
  double d = std::fabs(a - b);
  d -= std::floor(d);
  return std::min(d, 1 - d);
}

struct Position {
  int element;
  double x, y, z;
};

// The generated positions inside the cell, moved by `shift`.
std::vector<Position> CellPositions(double shift = 0, double shiftY = 0, double shiftZ = 0) {
  std::vector<Position> out;
  for (const GenAtom& a : Model().genAtoms) {
    if (a.x < 0 || a.x >= 1 || a.y < 0 || a.y >= 1 || a.z < 0 || a.z >= 1) continue;
    out.push_back({a.element, a.x + shift, a.y + shiftY, a.z + shiftZ});
  }
  return out;
}

// Every position of `a` has one of `b` with the same element within 1e-4, across cell edges,
// and the counts agree.
::testing::AssertionResult SamePositions(const std::vector<Position>& a,
                                         const std::vector<Position>& b) {
  if (a.size() != b.size()) {
    return ::testing::AssertionFailure() << a.size() << " positions against " << b.size();
  }
  for (const Position& p : a) {
    int found = 0;
    for (const Position& q : b) {
      found += p.element == q.element && CellDistance(p.x, q.x) < 1e-4 &&
               CellDistance(p.y, q.y) < 1e-4 && CellDistance(p.z, q.z) < 1e-4;
    }
    if (found != 1) {
      return ::testing::AssertionFailure()
             << "position " << p.x << " " << p.y << " " << p.z << " found " << found << " times";
    }
  }
  return ::testing::AssertionSuccess();
}

class CifTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    UseBundled("system/zq.sgr");
    UseBundled("system/zq.fft");
  }
  // Loads a cell file of CELL\ as the shell does.
  void Load(const std::string& cellFile) {
    ResetModel();
    Model().cellFileName = cellFile;
    ASSERT_EQ(FailureOf([] {
                OrFail(LoadCellFile());
                OrFail(LoadSpaceGroup());
              }),
              "");
  }
  // Writes a CIF into the working directory and returns its path.
  fs::path Cif(const std::string& name, const std::string& text) {
    Put(name, text);
    return dir.path / name;
  }
  std::string ConvertFailure(const fs::path& cif) {
    return FailureOf([&] { OrFail(ConvertCif(cif)); });
  }
};

// A small CIF: a 5 A cubic cell, the atom loop of `atoms` (with its header), and `extra`.
std::string SmallCif(const std::string& atoms, const std::string& extra = "") {
  return "data_test\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
         "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n" +
         extra + atoms;
}

// --- structures of the bundled cells ------------------------------------------------------

struct SameStructureCase {
  const char* cif;
  const char* cell;
  int sgnr, setting;
};

TEST_F(CifTest, PublishedStructuresOpenAsTheirCellFiles) {
  // Symmetry from a Hermann-Mauguin symbol, an operation loop, a Hall symbol, the older
  // operation tag: the same cell contents, density and generated positions as the cell file.
  const SameStructureCase cases[] = {
      {"nacl.cif", "NACL.CEL", 225, 1},        {"quartz.cif", "QUARTZ.CEL", 154, 1},
      {"rutile.cif", "RUTILE.CEL", 136, 1},    {"calcite.cif", "CALCITE.CEL", 167, 1},
      {"diopside.cif", "DIOPSIDE.CEL", 15, 1},
  };
  for (const SameStructureCase& c : cases) {
    SCOPED_TRACE(c.cif);
    CifConversion converted;
    ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(Fixture(c.cif))); }), "");
    EXPECT_EQ(converted.cellFileName, c.cell);  // the CIF's name upper-cased
    EXPECT_FALSE(converted.inSpaceGroup1);
    EXPECT_TRUE(converted.written);
    Load(converted.cellFileName);
    EXPECT_EQ(Model().cell.sgnr, c.sgnr);
    EXPECT_EQ(Model().sgSetting, c.setting);
    const CellParams fromCif = Model().cell;
    const std::vector<Position> cifPositions = CellPositions();
    const size_t cifAtoms = Model().genAtoms.size();

    fs::rename(dir.path / "CELL" / c.cell, dir.path / "CELL" / "FROMCIF.CEL");
    UseBundled(std::string("CELL/") + c.cell);
    Load(c.cell);
    EXPECT_EQ(fromCif.ncell, Model().cell.ncell);
    EXPECT_NEAR(fromCif.density, Model().cell.density, 1e-4 * Model().cell.density);
    EXPECT_EQ(cifAtoms, Model().genAtoms.size());
    EXPECT_TRUE(SamePositions(cifPositions, CellPositions()));
  }
}

TEST_F(CifTest, NonStandardSettingsOfTheTableAreMatched) {
  // Diamond in origin choice 1: setting 227/1, every position 1/8 above origin choice 2.
  CifConversion converted;
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(Fixture("diamond_oc1.cif"))); }), "");
  EXPECT_EQ(converted.note, "from CIF, spacegroup 227");
  Load(converted.cellFileName);
  EXPECT_EQ(Model().cell.sgnr, 227);
  EXPECT_EQ(Model().sgSetting, 1);
  const CellParams oc1 = Model().cell;
  const std::vector<Position> shifted = CellPositions(-0.125, -0.125, -0.125);
  UseBundled("CELL/DIAMOND.CEL");
  Load("DIAMOND.CEL");
  EXPECT_EQ(Model().sgSetting, 2);
  EXPECT_EQ(oc1.ncell, 8);
  EXPECT_NEAR(oc1.density, Model().cell.density, 1e-4);
  EXPECT_TRUE(SamePositions(shifted, CellPositions()));

  // Clinoenstatite in P 1 21/n 1: setting 14/2, the 40 atoms and density of P 1 21/c 1.
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(Fixture("clinoen_p21n.cif"))); }), "");
  EXPECT_EQ(converted.note, "from CIF, spacegroup 14/2");
  Load(converted.cellFileName);
  EXPECT_EQ(Model().cell.sgnr, 14);
  EXPECT_EQ(Model().sgSetting, 2);
  const CellParams p21n = Model().cell;
  UseBundled("CELL/CLINOEN.CEL");
  Load("CLINOEN.CEL");
  EXPECT_EQ(p21n.ncell, 40);
  EXPECT_EQ(p21n.ncell, Model().cell.ncell);
  EXPECT_NEAR(p21n.density, Model().cell.density, 1e-3);
}

TEST_F(CifTest, SettingMissingFromTheTableFallsBackToSpaceGroup1) {
  // P 1 21/c 1 with its centre of symmetry at 0,1/4,1/4: no block of the table.
  CifConversion converted;
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(Fixture("clinoen_shifted.cif"))); }), "");
  EXPECT_TRUE(converted.inSpaceGroup1);
  EXPECT_EQ(converted.note, "setting not in table: P 1 used");
  const std::string text = test::ReadText(dir.path / "CELL" / "CLINOEN_SHIFTED.CEL");
  EXPECT_NE(text.find("NATOM   40\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nRGNR  1\r\n"), std::string::npos);
  EXPECT_NE(text.find("has no setting in ZQ.SGR: space group 1 with all 40 positions"),
            std::string::npos);
  Load(converted.cellFileName);
  EXPECT_EQ(Model().cell.sgnr, 1);
  EXPECT_EQ(Model().cell.natom, 40);
  const CellParams p1 = Model().cell;
  const std::vector<Position> moved = CellPositions(0, 0.25, 0.25);
  UseBundled("CELL/CLINOEN.CEL");
  Load("CLINOEN.CEL");
  EXPECT_EQ(p1.ncell, Model().cell.ncell);
  EXPECT_NEAR(p1.density, Model().cell.density, 1e-4 * Model().cell.density);
  EXPECT_TRUE(SamePositions(moved, CellPositions()));
}

TEST_F(CifTest, EverySettingOfTheTableIsFoundFromItsHallSymbol) {
  // The operations gemmi makes of each block's Hall symbol lead back to that block, or to an
  // earlier block of the same number with the same operations (the table has a few such
  // pairs, such as 64/4 and 64/7, whose names differ but whose operations do not).
  std::ifstream in(fs::path(ZIRE_SOURCE_DIR) / "data/system/zq.sgr");
  std::map<std::pair<int, int>, std::vector<SymOp>> seen;
  int blocks = 0, aliases = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '#') continue;
    size_t hall = line.find("Hall: ");
    ASSERT_NE(hall, std::string::npos) << line;
    std::string symbol = line.substr(hall + 6);
    while (!symbol.empty() && (symbol.back() == '\r' || symbol.back() == ' ')) symbol.pop_back();
    std::string parameters;
    std::getline(in, parameters);
    SCOPED_TRACE(line);
    const int sgnr = std::stoi(line.substr(1)), setting = std::stoi(parameters);
    const std::vector<SymOp> ops = OpsOfHall(symbol);
    seen[{sgnr, setting}] = ops;
    std::optional<TableSetting> found = FindTableSetting(ops);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sgnr, sgnr);
    if (found->setting != setting) {
      ++aliases;
      EXPECT_LT(found->setting, setting);
      EXPECT_EQ((seen[{found->sgnr, found->setting}]), ops);
    }
    ++blocks;
  }
  EXPECT_GE(blocks, 530);
  EXPECT_LE(aliases, 4);
  EXPECT_FALSE(FindTableSetting(OpsOfHall("-P 2ybc (x,y+1/4,z+1/4)")));
  EXPECT_FALSE(FindTableSetting(OpsOfHall("P 4 (x+1/8,y,z)")));
}

// --- reading -------------------------------------------------------------------------------

TEST_F(CifTest, SitesTakeTheirElementCoordinatesAndB) {
  // Uncertainties removed; B from B_iso, else 8 pi^2 U_iso, else 0; the element from the type
  // symbol, else from the label.
  fs::path cif =
      Cif("sites.cif", SmallCif("loop_\n_atom_site_label\n_atom_site_type_symbol\n"
                                "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                                "_atom_site_B_iso_or_equiv\n_atom_site_U_iso_or_equiv\n"
                                "Fe1 Fe2+ 0.1234(5) -0.25 1.5(12) 1.5(1) ?\n"
                                "O1 ? 0.5 0.5 0.5 ? 0.0100(3)\n"
                                "Ca2 . 0.1 0.2 0.3 . .\n"
                                "'Si 1' Si4+ .7 .8 .9 ? ?\n"));
  CifStructure s;
  ASSERT_EQ(FailureOf([&] { s = ReadCif(cif); }), "");
  EXPECT_EQ(s.block, "test");
  EXPECT_EQ(s.cell, (std::array<double, 6>{5, 5, 5, 90, 90, 90}));
  ASSERT_EQ(s.sites.size(), 4u);
  EXPECT_EQ(s.sites[0].label, "Fe1");
  EXPECT_EQ(s.sites[0].element, 26);
  EXPECT_DOUBLE_EQ(s.sites[0].x, 0.1234);
  EXPECT_DOUBLE_EQ(s.sites[0].y, -0.25);
  EXPECT_DOUBLE_EQ(s.sites[0].z, 1.5);
  EXPECT_DOUBLE_EQ(s.sites[0].b, 1.5);
  EXPECT_EQ(s.sites[1].element, 8);
  EXPECT_NEAR(s.sites[1].b, 8 * M_PI * M_PI * 0.01, 1e-12);
  EXPECT_EQ(s.sites[2].element, 20);
  EXPECT_EQ(s.sites[2].b, 0);
  EXPECT_EQ(s.sites[3].label, "Si1");  // no blank inside a label of the cell file
  EXPECT_EQ(s.sites[3].element, 14);
  EXPECT_FALSE(s.symmetryGiven);  // no symmetry at all: P 1
  EXPECT_EQ(s.group.size(), 1u);
}

TEST_F(CifTest, DisorderedAndPartlyOccupiedSitesAreAllKept) {
  fs::path cif =
      Cif("mixed.cif", SmallCif("loop_\n_atom_site_label\n_atom_site_type_symbol\n"
                                "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                                "_atom_site_occupancy\n_atom_site_disorder_group\n"
                                "Mg1 Mg 0.1 0.2 0.3 0.6 .\nFe1 Fe 0.1 0.2 0.3 0.4 .\n"
                                "O1A O 0.4 0.4 0.4 0.5 1\nO1B O 0.42 0.41 0.4 0.5 2\n",
                                "_symmetry_space_group_name_H-M 'P -1'\n"));
  ASSERT_EQ(ConvertFailure(cif), "");
  Load("MIXED.CEL");
  EXPECT_EQ(Model().cell.natom, 4);
  EXPECT_EQ(Model().cell.sgnr, 2);
  // Mg and Fe share their position: the generation keeps the first, as for any cell file.
  EXPECT_EQ(Model().cell.ncell, 6);
}

struct OperationCase {
  const char* text;
  bool valid;
  std::array<int, 9> rot;
  std::array<int, 3> tran;
};

TEST(CifOperationTest, TripletsAreReadAsOperations) {
  const OperationCase cases[] = {
      {"x,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}},
      {"-y, x-y, z+2/3", true, {0, -1, 0, 1, -1, 0, 0, 0, 1}, {0, 0, 16}},
      {"-X+1/2,Y,-Z-1/4", true, {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {12, 0, 18}},
      {"x+0.5,y-0.3333,1/2-z", true, {1, 0, 0, 0, 1, 0, 0, 0, -1}, {12, 16, 12}},
      {"x+3/2,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {12, 0, 0}},
      {"x,y", false, {}, {}},
      {"x,x,z", false, {}, {}},      // no rotation
      {"x+1/5,y,z", false, {}, {}},  // not in 24ths
      {"x+0.3,y,z", false, {}, {}},  // not in 24ths
      {"x+12345678901,y,z", false, {}, {}},
      {"x,y,z+q", false, {}, {}},
      {"", false, {}, {}},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<SymOp> op = ParseSymOp(c.text);
    ASSERT_EQ(op.has_value(), c.valid);
    if (!op) continue;
    EXPECT_EQ(op->rot, c.rot);
    EXPECT_EQ(op->tran, c.tran);
  }
}

TEST(CifOperationTest, GeneratorsCloseToTheirGroup) {
  auto ops = [](std::initializer_list<const char*> texts) {
    std::vector<SymOp> list;
    for (const char* t : texts) list.push_back(*ParseSymOp(t));
    return list;
  };
  EXPECT_EQ(CloseGroup(ops({"-x,y+1/2,-z+1/2", "-x,-y,-z"})), OpsOfHall("-P 2ybc"));
  EXPECT_EQ(CloseGroup(ops({"-y,x-y,z+2/3", "y,x,-z"})), OpsOfHall("P 32 2\""));
  EXPECT_EQ(CloseGroup(ops({"x,y,z"})).size(), 1u);
  EXPECT_TRUE(CloseGroup(ops({"x+y,y,z"})).empty());  // a shear: no finite group
  EXPECT_EQ(CloseGroup(ops({"x+1/2,y,z", "x,y+1/3,z", "x,y,z+1/4", "-x,-y,-z"})).size(), 48u);
}

// A named group is taken without closing it: every group a name or a number gives, in both
// axes of the rhombohedral lattices, is closed already and in CloseGroup's order. (A name of
// gemmi's table that the reader does not take, "C 2 2 21a)", gives no group to take.)
TEST(CifOperationTest, EveryNamedGroupIsWholeAndInOrderAlready) {
  const std::array<double, 6> cubic{5, 5, 5, 90, 90, 90}, rhombohedral{5, 5, 5, 80, 80, 80};
  for (const std::array<double, 6>& cell : {cubic, rhombohedral}) {
    for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main) {
      const std::optional<NamedGroup> group = GroupOfName(sg.xhm(), cell);
      if (group) {
        EXPECT_EQ(CloseGroup(group->ops), group->ops) << sg.xhm();
      }
    }
    for (int number = 1; number <= 230; ++number) {
      const std::optional<NamedGroup> group = GroupOfNumber(number, cell);
      ASSERT_TRUE(group) << number;
      EXPECT_EQ(CloseGroup(group->ops), group->ops) << number;
    }
  }
}

// The table is searched block by block up to where its text ends: a last block cut short in
// its operator lines ends the search, and the blocks before it are still found.
TEST(CifOperationTest, ATableCutShortIsSearchedUpToItsEnd) {
  const std::string p1bar = "#2 P -1\r\n   1   0   1   1  P -1\r\n 0 0 0 0 0 0 1\r\nX,Y,Z\r\n";
  const std::string cut = "#4 P 21\r\n   1   0   0   2  P 1 21 1\r\n 0 0 0 0 0 0 1\r\nX,Y,Z";
  const std::vector<SymOp> inverted = CloseGroup({*ParseSymOp("-x,-y,-z")});
  auto search = [&](const std::string& table) {
    TextReader in;
    in.name = "ZQ.SGR";
    in.text = table;
    return FindTableSetting(in, inverted);
  };
  const std::optional<TableSetting> found = search(p1bar + cut);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->sgnr, 2);
  EXPECT_EQ(found->setting, 1);
  EXPECT_FALSE(search(cut));
  EXPECT_FALSE(search(cut.substr(0, cut.find("\r\n 0"))));  // cut before its field line
}

// Closing under every product of two operations, until nothing new appears: the plain way,
// to hold the generator-based closure against.
std::vector<SymOp> ClosedUnderAllPairs(const std::vector<SymOp>& ops) {
  std::vector<SymOp> group{*ParseSymOp("x,y,z")};
  for (const SymOp& op : ops) {
    if (std::find(group.begin(), group.end(), op) == group.end()) group.push_back(op);
  }
  const size_t listed = group.size();
  for (size_t i = 0; i < group.size(); ++i) {
    for (size_t j = 0; j <= i; ++j) {
      for (const auto& [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
        SymOp c;
        for (size_t r = 0; r < 3; ++r) {
          int t = group[a].tran[r];
          for (size_t k = 0; k < 3; ++k) {
            int v = 0;
            for (size_t m = 0; m < 3; ++m) v += group[a].rot[3 * r + m] * group[b].rot[3 * m + k];
            if (std::abs(v) > 2) return {};
            c.rot[3 * r + k] = v;
            t += group[a].rot[3 * r + k] * group[b].tran[k];
          }
          c.tran[r] = ((t % kSymDen) + kSymDen) % kSymDen;
        }
        if (std::find(group.begin(), group.end(), c) != group.end()) continue;
        group.push_back(c);
        if (group.size() > std::max<size_t>(listed, 192)) return {};
      }
    }
  }
  std::sort(group.begin(), group.end());
  return group;
}

TEST(CifOperationTest, ClosureAgreesWithClosingUnderAllPairs) {
  std::vector<std::vector<SymOp>> inputs;
  for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main) {
    std::vector<SymOp> ops = OpsOfHall(sg.hall);
    std::reverse(ops.begin(), ops.end());
    inputs.push_back(ops);  // a whole group, listed
    inputs.emplace_back(ops.begin(), ops.begin() + std::min<size_t>(ops.size(), 3));  // a part
  }
  auto ops = [](std::initializer_list<const char*> texts) {
    std::vector<SymOp> list;
    for (const char* t : texts) list.push_back(*ParseSymOp(t));
    return list;
  };
  inputs.push_back(ops({"x+y,y,z"}));                   // a shear: no finite group
  inputs.push_back(ops({"-y,x,z", "x+y,y,z"}));         // a shear among rotations
  inputs.push_back(ops({"x+1/24,y,z", "x,y+1/24,z"}));  // 576 translations: too many
  std::vector<SymOp> translations;  // the same 576, listed: a closed set is kept
  for (int i = 0; i < kSymDen; ++i) {
    for (int j = 0; j < kSymDen; ++j)
      translations.push_back({{1, 0, 0, 0, 1, 0, 0, 0, 1}, {i, j, 0}});
  }
  inputs.push_back(translations);
  translations.pop_back();  // not closed without its last: products must add it, past 192
  inputs.push_back(translations);
  for (const std::vector<SymOp>& input : inputs) {
    EXPECT_EQ(CloseGroup(input), ClosedUnderAllPairs(input)) << input.size() << " operations";
  }
  EXPECT_EQ(CloseGroup(inputs[inputs.size() - 2]).size(), 576u);
  EXPECT_TRUE(CloseGroup(inputs.back()).empty());
}

struct ElementCase {
  const char* symbol;
  int z;
};

TEST(CifElementTest, SymbolsAndLabelsNameTheirElement) {
  const ElementCase cases[] = {{"Si4+", 14}, {"O2-", 8},  {"Ca1", 20}, {"CA", 20},  {"OW3", 8},
                               {"C", 6},     {"Cl1", 17}, {"D", 1},    {"Sg", 106}, {"Bh", 0},
                               {"Xx", 0},    {"Q1", 0},   {"1O", 0},   {"", 0}};
  for (const ElementCase& c : cases) EXPECT_EQ(ElementOfSymbol(c.symbol), c.z) << c.symbol;
}

struct LabelCase {
  std::vector<std::string> labels, expected;
};

TEST(CifLabelTest, LongLabelsAreShortenedAndStayApart) {
  const LabelCase cases[] = {
      {{"O1", "Si2", "Mg1A"}, {"O1", "Si2", "Mg1A"}},
      {{"Si1_a", "Si1_b"}, {"Si1a", "Si1b"}},
      {{"O1011", "O1012", "O10"}, {"O011", "O012", "O10"}},
      {{"Ca1A", "Ca1AB"}, {"Ca1A", "CaAB"}},
      {{"Oxygen1", "Oxygen1"}, {"Oxyg", "Oxyg"}},  // one label in the CIF, one here
      {{"H12AB", "H12AC", "H2AB"}, {"H12A", "H2AC", "H2AB"}},
  };
  for (const LabelCase& c : cases) EXPECT_EQ(ShortLabels(c.labels), c.expected);

  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back("Carbon" + std::to_string(i));
  std::vector<std::string> shortened = ShortLabels(many);
  std::sort(shortened.begin(), shortened.end());
  EXPECT_EQ(std::unique(shortened.begin(), shortened.end()), shortened.end());
  for (const std::string& label : shortened) EXPECT_LE(label.size(), 4u);
}

// --- files ---------------------------------------------------------------------------------

struct BadCifCase {
  const char* name;
  std::string text;
  const char* message;
};

TEST_F(CifTest, BadFilesNameTheFileAndTheProblem) {
  const std::string atoms =
      "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
  std::string binary;
  for (int i = 0; i < 2048; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  const std::string quartz = test::ReadText(Fixture("quartz.cif"));
  const BadCifCase cases[] = {
      {"empty.cif", "", "empty.cif: not a CIF file (no data block)!"},
      {"binary.cif", binary, "binary.cif: not a CIF file (line 1)!"},
      {"cell.cif", "CELL 5 5 5 90 90 90\r\nNATOM 1\r\nC 6 0 0 0\r\nRGNR 1\r\n",
       "cell.cif: not a CIF file (line 1)!"},
      {"cut.cif", quartz.substr(0, quartz.find("'-x+y, -x,") + 4),
       "cut.cif: not a CIF file (line 19)!"},
      {"text.cif", SmallCif("_publ_section_title\n;\nA study of", ""),
       "text.cif: not a CIF file (line 10)!"},
      {"nocell.cif", "data_x\n" + atoms + "C1 0 0 0\n", "nocell.cif: no cell constants!"},
      {"halfcell.cif", "data_x\n_cell_length_a 5\n" + atoms + "C1 0 0 0\n",
       "halfcell.cif: no cell constants!"},
      {"badcell.cif",
       "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 0\n"
       "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n" +
           atoms + "C1 0 0 0\n",
       "badcell.cif: bad cell constants!"},
      {"noatoms.cif", SmallCif(""), "noatoms.cif: no atom sites!"},
      {"nocoord.cif", SmallCif("loop_\n_atom_site_label\n_atom_site_type_symbol\nC1 C\nO1 O\n"),
       "nocoord.cif: atom sites without fractional coordinates!"},
      {"halfcoord.cif",
       SmallCif("loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_z\nC1 0 0\n"),
       "halfcoord.cif: atom sites without fractional coordinates!"},
      {"unknown.cif", SmallCif(atoms + "C1 0 0 0\nXx1 0.5 0.5 0.5\n"),
       "unknown.cif: unknown element 'Xx1' (site Xx1)!"},
      {"type.cif",
       SmallCif("loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                "_atom_site_fract_y\n_atom_site_fract_z\nA1 Q 0 0 0\n"),
       "type.cif: unknown element 'Q' (site A1)!"},
      {"missing.cif", SmallCif(atoms + "C1 0.1 ? 0\n"), "missing.cif: site C1 has no coordinates!"},
      {"op.cif", SmallCif(atoms + "C1 0 0 0\n", "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\nx,y\n"),
       "op.cif: bad symmetry operation 'x,y'!"},
      {"shear.cif", SmallCif(atoms + "C1 0 0 0\n", "loop_\n_symmetry_equiv_pos_as_xyz\nx+y,y,z\n"),
       "shear.cif: symmetry operations make no space group!"},
      {"hall.cif", SmallCif(atoms + "C1 0 0 0\n", "_space_group_name_Hall 'Q 9'\n"),
       "hall.cif: unknown Hall symbol 'Q 9'!"},
      {"hm.cif", SmallCif(atoms + "C1 0 0 0\n", "_symmetry_space_group_name_H-M 'P 7'\n"),
       "hm.cif: unknown space group 'P 7'!"},
      // A B that no displacement has, named with the item it came from.
      {"b.cif",
       SmallCif("loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                "_atom_site_fract_z\n_atom_site_B_iso_or_equiv\nC1 0 0 0 1.2\nO1 .5 .5 .5 -1e9\n"),
       "b.cif: site O1: _atom_site_B_iso_or_equiv gives B = -1e+09: B must be finite, from -10 "
       "to 1000 A^2!"},
      {"u.cif",
       SmallCif("loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\nC1 0 0 0 20\n"),
       "u.cif: site C1: _atom_site_U_iso_or_equiv gives B = 1579.14: B must be finite, from -10 "
       "to 1000 A^2!"},
  };
  for (const BadCifCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertFailure(Cif(c.name, c.text)), c.message);
  }
  EXPECT_TRUE(fs::is_empty(dir.path / "CELL"));  // nothing written for a bad file
  // A file cut anywhere is read as far as it goes or refused with a message.
  for (size_t length = 0; length < quartz.size(); length += 5) {
    std::string message = ConvertFailure(Cif("part.cif", quartz.substr(0, length)));
    EXPECT_TRUE(message.empty() || message.starts_with("part.cif: ")) << length << message;
  }
  EXPECT_EQ(ConvertFailure(dir.path / "none.cif"), "none.cif: file does not exist!");
  EXPECT_EQ(ConvertFailure(dir.path / "CELL"), "CELL: file does not exist!");
}

TEST_F(CifTest, TheCellFileReadsBackAsWritten) {
  ASSERT_EQ(ConvertFailure(Fixture("quartz.cif")), "");
  const std::string text = test::ReadText(dir.path / "CELL" / "QUARTZ.CEL");
  EXPECT_EQ(text.substr(0, text.find("Converted")),
            test::Lines({"CELL    4.91600   4.91600   5.40540   90.0000   90.0000  120.0000",
                         "NATOM    2", "Si    14   0.469700   0.000000   0.666667    0.0000",
                         "O      8   0.413500   0.266900   0.785767    0.0000", "RGNR  154"}));
  EXPECT_NE(text.find("Converted by Zire from quartz.cif, data_quartz.\r\n"), std::string::npos);
  EXPECT_NE(text.find("Compound: Quartz\r\n"), std::string::npos);
  EXPECT_NE(text.find("Symmetry P 32 2 1 is table setting 154 (P 32 2 1)."), std::string::npos)
      << text;
}

TEST_F(CifTest, NoOtherFileIsEverReplaced) {
  // QUARTZ.CEL holds another structure: the conversion takes the next free name, and says so.
  Put("CELL/quartz.cel", "my own quartz\r\n");
  CifConversion converted;
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(Fixture("quartz.cif"))); }), "");
  EXPECT_EQ(converted.cellFileName, "QUARTZ1.CEL");
  EXPECT_EQ(converted.note, "saved as QUARTZ1.CEL");
  EXPECT_TRUE(converted.written);
  EXPECT_EQ(test::ReadText(dir.path / "CELL" / "quartz.cel"), "my own quartz\r\n");
  const std::string written = test::ReadText(dir.path / "CELL" / "QUARTZ1.CEL");
  EXPECT_EQ(written, converted.cellText);

  // The same contents again: the file that holds them is used, nothing is written.
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(Fixture("quartz.cif"))); }), "");
  EXPECT_EQ(converted.cellFileName, "QUARTZ1.CEL");
  EXPECT_FALSE(converted.written);
  // That one edited too: the next name. A folder in the way is passed over as well.
  Put("CELL/QUARTZ1.CEL", "edited\r\n");
  fs::create_directories(dir.path / "CELL" / "QUARTZ2.CEL");
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCif(Fixture("quartz.cif"))); }), "");
  EXPECT_EQ(converted.cellFileName, "QUARTZ3.CEL");
  EXPECT_EQ(test::ReadText(dir.path / "CELL" / "QUARTZ1.CEL"), "edited\r\n");
  EXPECT_EQ(test::ReadText(dir.path / "CELL" / "QUARTZ3.CEL"), written);
  EXPECT_EQ(test::ReadText(dir.path / "CELL" / "quartz.cel"), "my own quartz\r\n");

  // In memory: named the same way, nothing written at all.
  fs::remove_all(dir.path / "CELL");
  ASSERT_EQ(FailureOf([&] { converted = OrFail(ConvertCifInMemory(Fixture("quartz.cif"))); }), "");
  EXPECT_EQ(converted.cellFileName, "QUARTZ.CEL");
  EXPECT_EQ(converted.cellText, written);
  EXPECT_FALSE(fs::exists(dir.path / "CELL"));
}

TEST_F(CifTest, CifFilesAreFoundWhereTheUserOpensThem) {
  for (const char* name : {"CELL/A.CEL", "CELL/b.cif", "CELL/C.CIF", "CELL/.hidden.cif",
                           "CELL/d.txt", "CELL/e.cifx"}) {
    Put(name, "x");
  }
  EXPECT_EQ(ListCellFiles(), (std::vector<std::string>{"A.CEL", "C.CIF", "b.cif"}));

  EXPECT_EQ(CifPathFor("quartz"), std::nullopt);
  EXPECT_EQ(CifPathFor("quartz.cel"), std::nullopt);
  EXPECT_EQ(CifPathFor("B.CIF"), dir.path / "CELL" / "b.cif");  // found in CELL\, any case
  EXPECT_EQ(CifPathFor("some/where/x.Cif"), fs::path("some/where/x.Cif"));
  EXPECT_EQ(CifPathFor("/abs/x.cif"), fs::path("/abs/x.cif"));
  EXPECT_EQ(CellNameForCif("/abs/am-quartz.v2.cif"), "AM-QUARTZ.V2.CEL");
}

}  // namespace
}  // namespace zire
