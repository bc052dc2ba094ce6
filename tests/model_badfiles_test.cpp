// Bad input files: each ends with its message, never with a crash or a partial model.
#include <gtest/gtest.h>

#include <random>

#include "model/cell.h"
#include "model/spacegroup.h"
#include "model_fixture.h"
#include "shell/open.h"  // LoadSpaceGroup

namespace zire {
namespace {

using test::Lines;

class BadFileTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    UseBundled("system/zq.sgr");
    UseBundled("system/zq.fft");
  }
  std::string Load(const std::string& text) {
    Put("CELL/B.CEL", text);
    Model().cellFileName = "B.CEL";
    return FailureOf([] {
      OrFail(LoadCellFile());
      OrFail(LoadSpaceGroup());
    });
  }
};

const std::string kGood =
    Lines({"CELL 4.9 4.9 5.4 90 90 120", "NATOM 2", "Si  14 0.4697 0 0.666667 0.0",
           "O    8 0.4135 0.2669 0.785767", "RGNR 154"});

TEST_F(BadFileTest, EachBadCellFileGivesItsMessage) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "input file error: 'rgnr' not found!"},
      {"CELL 5 5", "input file error: 'rgnr' not found!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 2", "Si 14 0.1 0.2"}),
       "CELL\\B.CEL line 4: NATOM is 2, but the file has only 1 atom line!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "H1  1 0 0 0"}),
       "input file error: 'rgnr' not found!"},
      {Lines({"CELL 5 5 five 90 90 90", "NATOM 0", "RGNR 1"}), "CELL\\B.CEL line 1: not a number!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 1.5", "RGNR 1"}),
       "CELL\\B.CEL line 2: not a whole number!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "H1  H 0 0 0", "RGNR 1"}),
       "CELL\\B.CEL line 3: not a whole number!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "H1  300 0 0 0", "RGNR 1"}),
       "CELL\\B.CEL line 3: number out of range!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 99999", "RGNR 1"}),
       "CELL\\B.CEL line 3: NATOM is 99999, but the file has only 0 atom lines!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 20000001", "RGNR 1"}),
       "CELL\\B.CEL line 2: number out of range!"},
      // More atoms announced than there are: the space-group line is not read as an atom.
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 30000", "H1  1 0 0 0", "RGNR 1"}),
       "CELL\\B.CEL line 4: NATOM is 30000, but the file has only 1 atom line!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM 32767", "H1  1 0 0 0", "rgnr 1"}),
       "CELL\\B.CEL line 4: NATOM is 32767, but the file has only 1 atom line!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM -3", "H1  1 0 0 0", "RGNR 1"}),
       "CELL\\B.CEL line 2: NATOM is -3: an atom count cannot be negative!"},
      {Lines({"CELL 5 5 5 90 90 90", "NATOM -5", "RGNR 1"}),
       "CELL\\B.CEL line 2: NATOM is -5: an atom count cannot be negative!"},
      {Lines({"CELL 1e40 5 5 90 90 90", "NATOM 0", "RGNR 1"}),
       "CELL\\B.CEL line 1: number too large!"},
      {std::string("\x7f"
                   "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00>\x00",
                   20),
       "CELL\\B.CEL line 1: not a number!"},
  };
  for (const auto& [text, failure] : cases) {
    ResetModel();
    EXPECT_EQ(Load(text), failure) << text;
    EXPECT_EQ(Model().cell.sgnr, 0) << text;  // nothing of the bad file is kept
    EXPECT_TRUE(Model().asymAtoms.empty());
  }
  // An atom whose label holds "GNR" is still an atom: it has the values of one.
  EXPECT_EQ(Load(Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "GNR1 1 0 0 0", "RGNR 1"})), "");
  ASSERT_EQ(Model().asymAtoms.size(), 1u);
  EXPECT_EQ(Model().asymAtoms[0].label, "GNR1");
}

TEST_F(BadFileTest, MissingTablesAndEntries) {
  std::filesystem::remove(dir.path / "system" / "zq.sgr");
  EXPECT_EQ(Load(kGood), "file: ZQ.SGR  does not exist!");
  UseBundled("system/zq.sgr");
  std::filesystem::remove(dir.path / "system" / "zq.fft");
  EXPECT_EQ(Load(kGood), "File ZQ.FFT does not exist!");
  // A table without the entry of oxygen: the load goes on with weight 0 and says so.
  Put("system/zq.fft", Lines({"#14 Si  28.086", "0 0 0 0 0 0 0 0 0"}));
  EXPECT_EQ(Load(kGood), "");
  EXPECT_EQ(Model().cell.ncell, 9);
  EXPECT_FLOAT_EQ(Model().cell.mass, 3 * 28.086f);
  EXPECT_EQ(Model().warnings, std::vector<std::string>{"ZQ.FFT: no atomic weight for element 8!"});
}

TEST_F(BadFileTest, DamagedCellFilesNeverCrash) {
  // Cut and overwritten copies of a good file: every load either succeeds or fails with a
  // message (the sanitizer build checks that nothing else goes wrong).
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    std::string text = kGood;
    text.resize(random() % (text.size() + 1));
    for (int k = static_cast<int>(random() % 4); k > 0 && !text.empty(); --k) {
      text[random() % text.size()] = static_cast<char>(random() % 256);
    }
    ResetModel();
    std::string failure;
    try {
      failure = Load(text);
    } catch (...) {
      ADD_FAILURE() << "unexpected exception for " << text;
    }
    if (failure.empty()) {
      EXPECT_GE(Model().cell.sgnr, 1);
      EXPECT_LE(Model().cell.sgnr, 230);
      EXPECT_LE(Model().genAtoms.size(), 2222u);
    }
  }
}

}  // namespace
}  // namespace zire
