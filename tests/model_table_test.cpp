// The bundled space-group table and cells, checked against gemmi: every setting generates its
// whole orbit, and every sample cell its expected atom count and density.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <gemmi/symmetry.hpp>  // independent symmetry operations from the Hall symbols
#include <set>
#include <sstream>

#include "model/cell.h"
#include "model/generate.h"
#include "model/spacegroup.h"
#include "model_fixture.h"
#include "shell/open.h"  // LoadSpaceGroup

namespace zire {
namespace {

using test::Lines;

// A point whose images are at least 0.04 apart in every setting of gemmi's table.
constexpr std::array<double, 3> kGeneralPoint = {0.1209, 0.3327, 0.7215};

// One table entry as the test itself parses it: `sgnr` and `setting` pick the block to load, and
// `hall` goes to gemmi as the independent reference.
struct TableBlock {
  int sgnr = 0;
  int setting = 0;
  std::string hall;
};

// Headers and parameter lines of the bundled table, read plainly.
std::vector<TableBlock> BundledBlocks() {
  std::ifstream in(std::filesystem::path(ZIRE_SOURCE_DIR) / "data/system/zq.sgr");
  std::vector<TableBlock> blocks;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '#') continue;
    TableBlock block;
    block.sgnr = std::stoi(line.substr(1));
    size_t hall = line.find("Hall: ");
    if (hall != std::string::npos) block.hall = line.substr(hall + 6);
    // std::getline leaves the '\r' of a CRLF line end in place, and it must not reach gemmi as
    // part of the symbol.
    while (!block.hall.empty() && (block.hall.back() == '\r' || block.hall.back() == ' ')) {
      block.hall.pop_back();
    }
    // The line right after the header begins with the setting; reading it here also makes the loop
    // resume behind it.
    std::getline(in, line);
    block.setting = std::stoi(line);
    blocks.push_back(block);
  }
  return blocks;
}

// Distance on an axis that repeats with period 1, from 0 to 0.5. For 0.0000003 and 0.9999997 the
// difference is 0.9999994, and the minimum takes the short way round, 0.0000006.
double WrappedDistance(double a, double b) {
  double d = std::fabs(a - b);
  d -= std::floor(d);
  return std::min(d, 1 - d);
}

class TableTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    UseBundled("system/zq.sgr");
    UseBundled("system/zq.fft");
  }
};

TEST_F(TableTest, EverySettingGeneratesTheWholeOrbitOfAGeneralPosition) {
  std::vector<TableBlock> blocks = BundledBlocks();
  // An ASSERT, because with an unreadable table the loop below would not check a single setting.
  ASSERT_GE(blocks.size(), 530u);
  std::set<int> numbers;
  for (const TableBlock& block : blocks) {
    SCOPED_TRACE(std::to_string(block.sgnr) + "/" + std::to_string(block.setting) + " " +
                 block.hall);
    numbers.insert(block.sgnr);
    ResetModel();
    Model().cell =
        CellParams{10, 10, 10, 90, 90, 90, 1, 0, 0, static_cast<int16_t>(block.sgnr), 1000, 0, 0};
    Model().sgSetting = static_cast<uint8_t>(block.setting);
    Model().asymAtoms = {AsymAtom{1, static_cast<float>(kGeneralPoint[0]),
                                  static_cast<float>(kGeneralPoint[1]),
                                  static_cast<float>(kGeneralPoint[2]), "C1", 6, 0}};
    // WrappedDistance takes atoms a whole cell apart for the same point, so a boundary copy in the
    // list would raise `found` to 2.
    Model().cellRange = {0.01f, 0.99f, 0.01f, 0.99f, 0.01f, 0.99f};  // no copies
    ASSERT_EQ(FailureOf([] {
                OrFail(ReadSpaceGroupBlock());
                SetupCentring();
                OrFail(GenerateCell());
              }),
              "");
    const SgBlock& b = Model().sgBlock;
    // The stored operations double when the block is centric and repeat for the origin and each
    // centring vector: 24 operations, centric, with 3 vectors give 24 * 2 * 4 = 192.
    const int operations = b.nops * (b.centric == 1 ? 2 : 1) * (1 + Model().centring.count);
    EXPECT_EQ(Model().cell.ncell, operations);

    gemmi::GroupOps ops = gemmi::symops_from_hall(block.hall.c_str());
    EXPECT_EQ(Model().cell.ncell, ops.order());
    // Equal counts alone would also pass with wrong positions, so each image must be found exactly
    // once. The tolerance 1e-4 absorbs float rounding and stays far below the 0.04 between images.
    for (const gemmi::Op& op : ops) {  // every image of gemmi's operations is generated
      std::array<double, 3> image = op.apply_to_xyz(kGeneralPoint);
      int found = 0;
      for (const GenAtom& a : Model().genAtoms) {
        found += WrappedDistance(a.x, image[0]) < 1e-4 && WrappedDistance(a.y, image[1]) < 1e-4 &&
                 WrappedDistance(a.z, image[2]) < 1e-4;
      }
      EXPECT_EQ(found, 1) << op.triplet();
    }
  }
  EXPECT_EQ(numbers.size(), 230u);
}

TEST_F(TableTest, BundledCellsGiveTheirExpectedContents) {
  std::ifstream in(std::filesystem::path(ZIRE_SOURCE_DIR) / "tests/data/cells_expected.tsv");
  std::string line;
  std::getline(in, line);  // column names
  int cells = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string file;
    int ncell = 0;
    double density = 0;
    // A line without the three leading fields, such as a blank one, is skipped and not counted.
    if (!(fields >> file >> ncell >> density)) continue;
    SCOPED_TRACE(file);
    ++cells;
    ResetModel();
    UseBundled("CELL/" + file);
    Model().cellFileName = file;
    ASSERT_EQ(FailureOf([] {
                // The cell file goes first, since its RGNR line names the space group that the
                // second load looks up.
                OrFail(LoadCellFile());
                OrFail(LoadSpaceGroup());
              }),
              "");
    EXPECT_EQ(Model().cell.ncell, ncell);
    EXPECT_NEAR(Model().cell.density, density, density * 0.001);
    EXPECT_TRUE(Model().warnings.empty());
    // The + 1 keeps the point, so "QUARTZ.CEL" gives "QUARTZ.out".
    EXPECT_TRUE(std::filesystem::exists(dir.path / "REPORT" /
                                        (file.substr(0, file.find('.') + 1) + "out")));
  }
  EXPECT_GE(cells, 12);
}

// Silicon sits on a special position with 3 sites and oxygen on a general one with 6, hence 9.
// Images that differ only by the rounding of 0.666667 must merge, or silicon would be counted too
// often and the density would rise.
TEST_F(TableTest, QuartzWithThirdsAsDecimalsHasNineAtomsPerCell) {
  // Si at 0.4697, 0, 0.666667 in P3221: images at z 0.0000003 and 0.9999997 are one site.
  Put("CELL/QUARTZ.CEL", Lines({"CELL  4.91600  4.91600  5.40540  90.000  90.000  120.000",
                                "NATOM    2", "Si    14  0.469700  0.000000  0.666667  0.0",
                                "O      8  0.413500  0.266900  0.785767  0.0", "RGNR  154"}));
  Model().cellFileName = "QUARTZ.CEL";
  ASSERT_EQ(FailureOf([] {
              OrFail(LoadCellFile());
              OrFail(LoadSpaceGroup());
            }),
            "");
  EXPECT_EQ(Model().cell.ncell, 9);
  EXPECT_NEAR(Model().cell.density, 2.65, 0.005);
  int silicon = 0;
  for (const GenAtom& a : Model().genAtoms) {
    // The half-open range counts a site on a cell face once: its copy at 1 is left out.
    silicon += a.element == 14 && a.x >= 0 && a.x < 1 && a.y >= 0 && a.y < 1 && a.z >= 0 && a.z < 1;
  }
  EXPECT_EQ(silicon, 3);
}

TEST_F(TableTest, SodiumChlorideInFm3m) {
  Put("CELL/NA.CEL",
      Lines({"CELL 5.64 5.64 5.64 90 90 90", "NATOM 1", "Na  11 0 0 0", "RGNR 225"}));
  Model().cellFileName = "NA.CEL";
  ASSERT_EQ(FailureOf([] {
              OrFail(LoadCellFile());
              OrFail(LoadSpaceGroup());
            }),
            "");
  // `ncell` counts the sites of one cell, the origin and its three face-centring images, while
  // `genAtoms` also holds their copies on the cell's boundary.
  EXPECT_EQ(Model().cell.ncell, 4);
  EXPECT_EQ(Model().genAtoms.size(), 14u);  // 8 corners and 6 face centres
}

TEST_F(TableTest, MissingSettingThroughTheWholeLoad) {
  // The number after the slash is the setting, and the failure text must name both numbers.
  Put("CELL/P1.CEL", Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "C   6 0.1 0.2 0.3", "RGNR 1/7"}));
  Model().cellFileName = "P1.CEL";
  EXPECT_EQ(FailureOf([] {
              OrFail(LoadCellFile());
              OrFail(LoadSpaceGroup());
            }),
            "spacegroup 1 setting 7 not in ZQ.SGR!");
}

}  // namespace
}  // namespace zire
