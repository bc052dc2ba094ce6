// Every input that fuzzing found (fuzz/regressions/<target>/) replayed through the same entry
// points as the fuzz targets, so that what was fixed stays fixed; the corpora are replayed as
// well. Under the sanitizer build, any fault in a reader shows here. The findings of the
// robustness work are checked for the refusal they must give.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/files.h"
#include "fuzz/targets.h"
#include "model/model.h"
#include "shell/state.h"  // ResetState
#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzz = fs::path(ZIRE_SOURCE_DIR) / "fuzz";

class FuzzReplayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetWorkDir(".");
    ResetState();
  }
  // Runs every file under `folder`/<target>/ through its target; the number of files.
  static int ReplayAll(const fs::path& folder) {
    int replayed = 0;
    for (const fuzz::Target& target : fuzz::Targets()) {
      const fs::path dir = folder / target.name;
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        target.run(test::ReadText(entry.path()));
        ++replayed;
      }
    }
    return replayed;
  }
};

TEST_F(FuzzReplayTest, EveryRegressionInputIsTakenOrRefused) {
  EXPECT_GT(ReplayAll(kFuzz / "regressions"), 0);
}

TEST_F(FuzzReplayTest, EveryCorpusInputIsTakenOrRefused) {
  EXPECT_GT(ReplayAll(kFuzz / "corpus"), 0);
}

struct Finding {
  const char* target;
  const char* file;
  const char* outcome;
};

TEST_F(FuzzReplayTest, FindingsAreRefusedWithTheirLine) {
  const Finding findings[] = {
      {"cell", "natom-negative",
       "CELL\\F.CEL line 2: NATOM is -5: an atom count cannot be negative!"},
      {"cell", "natom-more-than-atom-lines",
       "CELL\\F.CEL line 4: NATOM is 32767, but the file has only 1 atom line!"},
      {"cell", "word-where-a-number-belongs", "CELL\\F.CEL line 3: not a number!"},
      {"xyz", "negative-count", "XYZ\\F.XYZ line 3: the atom count -4 cannot be negative!"},
      {"xyz", "count-larger-than-atom-lines",
       "XYZ\\F.XYZ line 2: the count is 3, but the file has only 1 atom line!"},
      {"cif", "r3c-named-rhombohedral-in-a-hexagonal-cell", ""},
      // A count of millions in a file of a few lines: refused without first setting aside
      // room for millions of atoms.
      {"cell", "millions-announced-one-given",
       "CELL\\F.CEL line 4: NATOM is 20000000, but the file has only 1 atom line!"},
      {"xyz", "millions-announced-one-given",
       "XYZ\\F.XYZ line 2: the count is 19999999, but the file has only 1 atom line!"},
      // Numbers that once read as something else: -5 as 5, a setting -2 as 254, nan as 0.
      {"cell", "spacegroup-negative", "CELL\\F.CEL: spacegroup number out of range!"},
      {"cell", "setting-negative", "CELL\\F.CEL: spacegroup setting out of range!"},
      {"cell", "b-factor-nan",
       "CELL\\F.CEL line 3: atom 'Si1 ' has B nan: B must be finite, from -10 to 1000 A^2!"},
      {"cif", "b-iso-far-below-zero",
       "F.cif: site O1: _atom_site_B_iso_or_equiv gives B = -1e+09: B must be finite, from -10 to "
       "1000 A^2!"},
      // Every line refused (the last, empty, is none): no wheel of billions of notches, no
      // negated INT_MIN, no wait of days.
      {"script", "numbers-beyond-their-bounds", "xxxx."},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.file);
    const fs::path file = kFuzz / "regressions" / f.target / f.file;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fuzz::TargetNamed(f.target)(test::ReadText(file)), f.outcome);
  }
}

}  // namespace
}  // namespace zire
