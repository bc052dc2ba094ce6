// Generation of the cell: distinct sites, centring and inversion, translations within the
// range, capacities, atomic weights and the cell statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/generate.h"
#include "model_fixture.h"

namespace zire {
namespace {

using test::Lines;

const std::string kSmallFft = Lines({
    "form factors for the tests",
    "#1 H           1.008",
    "0.49 10.5 0.32 26.1 0.14 3.14 0.04 57.8 0.003",
    "#8 O          15.999",
    "3.04 13.3 2.29 5.70 1.55 0.32 0.87 32.9",
    "0.25",  // the coefficients may spread over lines
    "#11 Na        22.990",
    "4.76 3.29 3.17 8.84 1.27 0.31 1.11 129.4 0.68",
    "#17 Cl        35.45",
    "11.46 0.01 7.20 1.17 6.26 18.52 1.65 47.78 -9.56",
    "#6 C          no weight here",
    "2.31 20.8 1.02 10.2 1.59 0.57 0.87 51.7 0.22",
});

struct Atom {
  const char* label;
  int element;
  float x, y, z;
};

class GenerateTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Put("system/zq.fft", kSmallFft);
    SetCell(10, 10, 10, 90, 90, 90);
  }
  void SetCell(float a, float b, float c, float alpha, float beta, float gamma) {
    CellParams& cell = Model().cell;
    cell.a = a, cell.b = b, cell.c = c, cell.alpha = alpha, cell.beta = beta, cell.gamma = gamma;
    cell.volume = CellVolume(a, b, c, alpha, beta, gamma);
  }
  // The operator lines as the table search leaves them.
  void SetSymmetry(const std::vector<std::string>& ops, int centric = 0, int latticeCode = 1) {
    Model().sgOperators = ops;
    Model().sgBlock.nops = static_cast<uint8_t>(ops.size());
    Model().sgBlock.centric = static_cast<uint8_t>(centric);
    Model().sgBlock.fields[kLatticeCodeField] = static_cast<uint8_t>(latticeCode);
    SetupCentring();
  }
  // Atoms in file order; the list keeps them newest first.
  void SetAtoms(const std::vector<Atom>& atoms) {
    AsymAtomList& list = Model().asymAtoms;
    list.clear();
    int16_t index = 0;
    for (const Atom& a : atoms) {
      list.insert(list.begin(),
                  AsymAtom{++index, a.x, a.y, a.z, a.label, static_cast<uint8_t>(a.element), 0.5f});
    }
    Model().cell.natom = index;
  }
  void Generate() {
    std::string failure = FailureOf([] { OrFail(GenerateCell()); });
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "zq.tmp"));  // no scratch file
  }
  static int Count(float x, float y, float z) {
    int n = 0;
    for (const GenAtom& a : Model().genAtoms) {
      n += std::fabs(a.x - x) < 1e-5 && std::fabs(a.y - y) < 1e-5 && std::fabs(a.z - z) < 1e-5;
    }
    return n;
  }
};

TEST_F(GenerateTest, OneAtomInP1GivesTheEightCornersNewestFirst) {
  SetSymmetry({"X,Y,Z"});
  SetAtoms({{"H1", 1, 0, 0, 0}});
  Generate();
  const GenAtomList& list = Model().genAtoms;
  ASSERT_EQ(list.size(), 8u);
  // Site first (index 1), then the copies with tx outermost and tz innermost.
  const std::array<std::array<float, 3>, 8> expected = {
      {{1, 1, 1}, {1, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 1, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].index, static_cast<int16_t>(8 - i));
    EXPECT_EQ((std::array<float, 3>{list[i].x, list[i].y, list[i].z}), expected[i]) << i;
    EXPECT_EQ(list[i].label, "H1");
    EXPECT_EQ(list[i].b_factor, 0.5f);
  }
  EXPECT_EQ(Model().cell.ncell, 1);
  EXPECT_FLOAT_EQ(Model().cell.mass, 1.008f);
  EXPECT_NEAR(Model().cell.density, 1.008 / 0.6022169 / 1000, 1e-9);
  EXPECT_TRUE(Model().warnings.empty());
}

TEST_F(GenerateTest, FaceCentredSodiumGivesFourSitesAndFourteenAtoms) {
  SetCell(5.64f, 5.64f, 5.64f, 90, 90, 90);
  SetSymmetry({"X,Y,Z", "-X,-Y,Z", "-X,Y,-Z", "X,-Y,-Z"}, 1, 7);
  SetAtoms({{"Na", 11, 0, 0, 0}});
  Generate();
  EXPECT_EQ(Model().genAtoms.size(), 14u);
  EXPECT_EQ(Model().cell.ncell, 4);
  // The four sites come first in generation order.
  const GenAtomList& list = Model().genAtoms;
  auto byIndex = [&list](int i) { return list[list.size() - static_cast<size_t>(i)]; };
  EXPECT_EQ(byIndex(1).x, 0.0f);
  EXPECT_FLOAT_EQ(Model().cell.mass, 4 * 22.990f);
}

TEST_F(GenerateTest, CentricGroupWithBodyCentring) {
  SetSymmetry({"X,Y,Z"}, 1, 13);
  SetAtoms({{"O", 8, 0.1f, 0.2f, 0.3f}});
  Generate();
  EXPECT_EQ(Model().cell.ncell, 4);
  for (auto [x, y, z] : {std::array<float, 3>{0.1f, 0.2f, 0.3f},
                         {0.6f, 0.7f, 0.8f},
                         {0.9f, 0.8f, 0.7f},
                         {0.4f, 0.3f, 0.2f}}) {
    EXPECT_EQ(Count(x, y, z), 1) << x << " " << y << " " << z;
  }
  // In generation order: p, p + t, -p, -p + t.
  const GenAtomList& list = Model().genAtoms;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_FLOAT_EQ(list[3].x, 0.1f);
  EXPECT_FLOAT_EQ(list[2].x, 0.6f);
  EXPECT_FLOAT_EQ(list[1].x, 0.9f);
  EXPECT_FLOAT_EQ(list[0].x, 0.4f);
}

TEST_F(GenerateTest, CoincidingAtomsKeepTheLowerIndex) {
  SetSymmetry({"X,Y,Z"});
  SetAtoms(
      {{"A", 8, 0.5f, 0.5f, 0.5f}, {"B", 1, 0.5005f, 0.4995f, 0.5f}, {"C", 1, 0.5f, 0.5f, 0.502f}});
  Generate();
  ASSERT_EQ(Model().genAtoms.size(), 2u);
  EXPECT_EQ(Model().genAtoms[1].label, "A");
  EXPECT_EQ(Model().genAtoms[0].label, "C");
}

TEST_F(GenerateTest, IsNewSiteComparesAcrossTheCellEdges) {
  CellSites sites;
  sites.entries.push_back(CellSite{{0.9995f, 0.5f, 0.0002f}, "X", 1, 0});
  sites.entries.push_back(CellSite{{0.25f, 0.25f, 0.25f}, "Y", 1, 0});
  const std::pair<Fractional, bool> cases[] = {
      {{0.0003f, 0.5f, 0.0002f}, false},  // 0.9995 and 0.0003 are 0.0008 apart
      {{0.9995f, 0.5f, 0.9999f}, false},   {{0.0008f, 0.5f, 0.0002f}, true},  // 0.0013 apart
      {{0.9995f, 0.5011f, 0.0002f}, true}, {{0.2509f, 0.2491f, 0.2509f}, false},
      {{0.2511f, 0.25f, 0.25f}, true},     {{0.75f, 0.75f, 0.75f}, true},
  };
  for (auto [p, isNew] : cases) {
    EXPECT_EQ(IsNewSite(sites, p, sites.entries.size()), isNew) << p.x << " " << p.y << " " << p.z;
  }
  // Only the first `count` entries are compared.
  EXPECT_TRUE(IsNewSite(sites, {0.25f, 0.25f, 0.25f}, 1));
  EXPECT_TRUE(IsNewSite(sites, {0.9995f, 0.5f, 0.0002f}, 0));
}

TEST_F(GenerateTest, ImagesAcrossTheEdgeAreOneSite) {
  // The second atom's images, 0.0003 and 0.5003, coincide with the first atom's images 0.9997
  // and 0.4997 across the edge and beside it.
  SetSymmetry({"X,Y,Z", "X+1/2,Y,Z"});
  SetAtoms({{"O", 8, 0.4997f, 0.25f, 0.25f}, {"H", 1, 0.0003f, 0.25f, 0.25f}});
  Generate();
  EXPECT_EQ(Model().cell.ncell, 2);
  for (const GenAtom& a : Model().genAtoms) EXPECT_EQ(a.label, "O");
}

TEST_F(GenerateTest, TranslationBounds) {
  struct Case {
    float min, max;
    int low, high;
  };
  const Case cases[] = {
      {0, 1, -1, 2},        {0, 2, -1, 3},  {0.2f, 0.8f, 0, 1}, {-1, 1, -2, 2},
      {-0.5f, 0.5f, -1, 1}, {-2, 0, -3, 1}, {1, 1, 0, 2},
  };
  for (const Case& c : cases) {
    TranslationBounds b = TranslationBoundsOf(c.min, c.max);
    EXPECT_EQ(b.low, c.low) << c.min << ".." << c.max;
    EXPECT_EQ(b.high, c.high) << c.min << ".." << c.max;
  }
}

TEST_F(GenerateTest, RangesOfCells) {
  SetSymmetry({"X,Y,Z"});
  SetAtoms({{"H", 1, 0, 0.5f, 0.5f}});
  struct Case {
    CellRange range;
    size_t atoms;
  };
  const Case cases[] = {
      {{0, 1, 0, 1, 0, 1}, 2},        // the faces at x 0 and 1
      {{0, 2, 0, 1, 0, 1}, 3},        // and the face at 2
      {{0.2f, 0.8f, 0, 1, 0, 1}, 1},  // the cell's own position only (outside: kept)
      {{0.2f, 0.8f, 0.2f, 0.8f, 0.2f, 0.8f}, 1},
      {{-1, 1, -1, 1, -1, 1}, 3 * 2 * 2},
      {{1, 1, 0.5f, 0.5f, 0.5f, 0.5f}, 2},  // the site itself and the copy at x 1
      {{0.9995f, 1, 0, 1, 0, 1}, 2},        // the allowance of 0.001 at the bounds
  };
  for (const Case& c : cases) {
    Model().cellRange = c.range;
    SetSymmetry({"X,Y,Z"});
    Generate();
    EXPECT_EQ(Model().genAtoms.size(), c.atoms) << c.range.xmin << ".." << c.range.xmax;
    EXPECT_EQ(Model().cell.ncell, 1);
  }
  Model().cellRange = {0, 2, 0, 1, 0, 1};
  SetSymmetry({"X,Y,Z"});
  Generate();
  EXPECT_EQ(Count(1, 0.5f, 0.5f), 1);
  EXPECT_EQ(Count(2, 0.5f, 0.5f), 1);
}

TEST_F(GenerateTest, PositionsNearTheEdgeCountOncePerCell) {
  // 1 - 2^-24 is the largest float below 1; its copy one cell down lies just below 0.
  const float nearOne = std::nextafter(1.0f, 0.0f);
  SetSymmetry({"X,Y,Z"});
  SetAtoms({{"H", 1, nearOne, 0.5f, 0.5f}});
  Generate();
  ASSERT_EQ(Model().genAtoms.size(), 2u);
  EXPECT_EQ(Model().genAtoms[0].x, nearOne - 1.0f);  // taken within the allowance
  EXPECT_EQ(Model().cell.ncell, 1);
  // An image at -1e-9 becomes 1 - 1e-9, which is 1.0 as a 32-bit float and so 0.
  SetSymmetry({"X,Y,Z"});
  SetAtoms({{"H", 1, -1e-9f, 0.5f, 0.5f}});
  Generate();
  EXPECT_EQ(Model().genAtoms.back().x, 0.0f);
  EXPECT_FALSE(std::signbit(Model().genAtoms.back().x));
  EXPECT_EQ(Model().cell.ncell, 1);
}

TEST_F(GenerateTest, EmptyAsymmetricUnitOrBlock) {
  SetSymmetry({"X,Y,Z"});
  SetAtoms({});
  Generate();
  EXPECT_TRUE(Model().genAtoms.empty());
  SetSymmetry({});
  SetAtoms({{"H", 1, 0.1f, 0.1f, 0.1f}});
  Generate();
  EXPECT_TRUE(Model().genAtoms.empty());
  EXPECT_EQ(Model().cell.ncell, 0);
  EXPECT_EQ(Model().cell.mass, 0.0f);
  EXPECT_EQ(Model().cell.density, 0.0f);
}

TEST_F(GenerateTest, NothingIsCutHoweverLarge) {
  // 1600 distinct positions: every one is a site of the cell.
  std::vector<Atom> many;
  for (int i = 0; i < 1600; ++i) {
    many.push_back(
        {"H", 1, static_cast<float>(i % 40) / 40.0f, static_cast<float>(i / 40) / 40.0f, 0.5f});
  }
  SetSymmetry({"X,Y,Z"});
  SetAtoms(many);
  Model().cellRange = {0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f};  // no copies
  Generate();
  EXPECT_EQ(Model().genAtoms.size(), 1600u);
  EXPECT_EQ(Model().cell.ncell, 1600);
  EXPECT_TRUE(Model().warnings.empty());

  // 300 sites in a range of 3 x 3 x 3 cells: on each axis a coordinate of 0 has four copies
  // (0 .. 3), any other three, and every copy is listed.
  many.resize(300);
  SetSymmetry({"X,Y,Z"});
  SetAtoms(many);
  Model().cellRange = {0, 3, 0, 3, 0, 3};
  Generate();
  const GenAtomList& list = Model().genAtoms;
  size_t expected = 0;
  for (const Atom& a : many) {
    auto copies = [](float v) { return v <= 0.001f ? 4 : 3; };  // 0 + 3 is inside the range
    expected += static_cast<size_t>(copies(a.x) * copies(a.y) * copies(a.z));
  }
  ASSERT_EQ(list.size(), expected);
  EXPECT_EQ(list.front().index, static_cast<int32_t>(expected));
  EXPECT_EQ(list.back().index, 1);
  EXPECT_EQ(Model().cell.ncell, 300);
  EXPECT_NEAR(Model().cell.mass, 300 * 1.008, 0.01);  // a float sum
  EXPECT_EQ(Count(many[299].x + 2, many[299].y + 2, many[299].z + 2), 1);
  EXPECT_TRUE(Model().warnings.empty());
}

TEST_F(GenerateTest, ABlockBeyondAnyStructureIsRefusedBeforeItIsMade) {
  // Two sites in 253 x 253 x 253 cells: 32 million atoms, more than kMaxAtoms. The count is
  // known before anything is made, so the refusal comes at once and nothing is listed.
  SetSymmetry({"X,Y,Z"});
  SetAtoms({{"H", 1, 0.1f, 0.1f, 0.1f}, {"H", 1, 0.6f, 0.6f, 0.6f}});
  Model().cellRange = {-126, 126, -126, 126, -126, 126};
  EXPECT_EQ(FailureOf([] { OrFail(GenerateCell()); }),
            "Too many atoms! More than 20000000 in the block of cells.");
  EXPECT_TRUE(Model().genAtoms.empty());
  SetSymmetry({"X,Y,Z"});
  Model().cellRange = {0, 2, 0, 2, 0, 2};
  Generate();
  EXPECT_EQ(Model().genAtoms.size(), 2u * 8);
}

TEST_F(GenerateTest, TheSiteGridFindsWhatComparingWithEverySiteFinds) {
  // Random positions, many near the cell edges and near each other: the grid's answer is the
  // linear search's answer, position for position.
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> anywhere(0.0f, 1.0f);
  std::uniform_real_distribution<float> nudge(-0.0015f, 0.0015f);
  CellSites grid, plain;
  auto near = [](const Fractional& a, const Fractional& b) {
    auto close = [](float u, float v) {
      double d = std::fabs(static_cast<double>(u) - v);
      return std::min(d, 1.0 - d) < kSiteTolerance;
    };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
  };
  int found = 0;
  for (int i = 0; i < 20000; ++i) {
    Fractional p{anywhere(random), anywhere(random), anywhere(random)};
    if (i % 3 == 0 && !plain.entries.empty()) {  // beside an earlier site
      const Fractional& q = plain.entries[random() % plain.entries.size()].p;
      p = ReduceToCell(q.x + nudge(random), q.y + nudge(random), q.z + nudge(random));
    }
    if (i % 7 == 0) p.x = i % 2 ? 0.9995f : 0.0004f;  // at an edge
    bool expected = true;
    for (const CellSite& s : plain.entries) expected = expected && !near(s.p, p);
    ASSERT_EQ(IsNewSite(grid, p, grid.entries.size()), expected) << p.x << " " << p.y << " " << p.z;
    if (expected) {
      AddSite(grid, CellSite{p, "X", 1, 0});
      plain.entries.push_back(CellSite{p, "X", 1, 0});
    } else {
      ++found;
    }
  }
  EXPECT_GT(found, 1000);  // the nudged positions were found as well as the new ones
}

TEST_F(GenerateTest, RangeBeyondTheTranslationLimitFallsBackToOneCell) {
  SetSymmetry({"X,Y,Z"});
  SetAtoms({{"H", 1, 0, 0, 0}});
  Model().cellRange = {0, 1, 0, 1e9f, 0, 1};
  Generate();
  EXPECT_EQ(Model().genAtoms.size(), 8u);
  EXPECT_EQ(Model().warnings, std::vector<std::string>{"Cell range too large! Range 0..1 used."});
}

TEST_F(GenerateTest, FormFactorTableGivesTheWeightsOfTheElementsPresent) {
  Elements().entry[26].AtomicWeight = 55.0f;  // not in the structure: left as it was
  SetAtoms({{"O", 8, 0, 0, 0},
            {"Na", 11, 0, 0, 0},
            {"C", 6, 0, 0, 0},
            {"Cl", 17, 0, 0, 0},
            {"Xx", 92, 0, 0, 0},
            {"O2", 8, 0, 0, 0},
            {"Zz", 0, 0, 0, 0}});
  Elements().entry[92].AtomicWeight = 238.0f;  // present but without an entry: 0
  ASSERT_EQ(FailureOf([] { ReadFormFactorTable(); }), "");
  EXPECT_FLOAT_EQ(AtomicWeightOf(8), 15.999f);
  EXPECT_FLOAT_EQ(AtomicWeightOf(11), 22.990f);
  EXPECT_FLOAT_EQ(AtomicWeightOf(17), 35.45f);
  EXPECT_EQ(AtomicWeightOf(6), 0.0f);  // an entry without a readable weight
  EXPECT_EQ(AtomicWeightOf(92), 0.0f);
  EXPECT_EQ(AtomicWeightOf(26), 55.0f);
  EXPECT_EQ(AtomicWeightOf(1), 0.0f);
  // The list runs newest first: element 0 is met before 92.
  EXPECT_EQ(Model().warnings,
            (std::vector<std::string>{"ZQ.FFT: no atomic weight for element 0!",
                                      "ZQ.FFT: no atomic weight for element 92!"}));
}

TEST_F(GenerateTest, BrokenFormFactorTables) {
  SetAtoms({{"O", 8, 0, 0, 0}});
  const std::pair<std::string, std::string> cases[] = {
      {Lines({"#8 O 15.999", "3.04 13.3 x"}), "ZQ.FFT line 2: not a number!"},
      {std::string("#8 O 15.999\r\n\x00\x01\x02", 16), "ZQ.FFT line 2: not a number!"},
      {"#8 O 15.999", ""},  // the coefficients missing at the end of the file read as 0
  };
  for (const auto& [table, failure] : cases) {
    Put("system/zq.fft", table);
    EXPECT_EQ(FailureOf([] { ReadFormFactorTable(); }), failure);
  }
  std::filesystem::remove(dir.path / "system" / "zq.fft");
  EXPECT_EQ(FailureOf([] { ReadFormFactorTable(); }), "File ZQ.FFT does not exist!");
}

TEST_F(GenerateTest, StatisticsCountTheAtomsInsideTheCell) {
  Elements().entry[1].AtomicWeight = 1.5f;
  Elements().entry[8].AtomicWeight = 16.0f;
  GenAtomList& list = Model().genAtoms;
  list = {{6, 1.0f, 0.5f, 0.5f, "H", 1, 0},
          {5, 0.999f, 0, 0, "O", 8, 0},
          {4, -1e-7f, 0.5f, 0.5f, "H", 1, 0},
          {3, 0, 0, 0, "H", 1, 0},
          {2, 0.5f, 0.5f, 0.5f, "Q", 200, 0}};
  SetCell(2, 2, 2, 90, 90, 90);
  CellStatistics();
  EXPECT_EQ(Model().cell.ncell, 3);
  EXPECT_FLOAT_EQ(Model().cell.mass, 17.5f);
  EXPECT_NEAR(Model().cell.density, 17.5 / 0.6022169 / 8, 1e-6);
  Model().cell.volume = 0;  // no cell: no density rather than infinity
  CellStatistics();
  EXPECT_EQ(Model().cell.density, 0.0f);
}

// A generated atom's label is held in place: blanks kept, at most 15 characters.
TEST(InlineLabelTest, KeepsItsTextUpToFifteenCharacters) {
  const struct {
    std::string text, kept;
  } cases[] = {{"", ""},
               {"O1", "O1"},
               {"Na  ", "Na  "},
               {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
               {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"}};
  for (const auto& c : cases) {
    const InlineLabel label(c.text);
    EXPECT_EQ(label, c.kept);
    EXPECT_EQ(std::string(label), c.kept);
    EXPECT_EQ(label.empty(), c.kept.empty());
  }
}

}  // namespace
}  // namespace zire
