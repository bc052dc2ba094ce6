// `zire --render DIR/ FILE...`: one process draws each file as a run of its own would.
#include <gtest/gtest.h>

#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// The unknown name stands second of four, so the pictures of the two files after it prove that the
// batch went on past the failure.
TEST(BatchTest, EachFileIsDrawnAsAloneAndABrokenOneDoesNotStopTheOthers) {
  test::TempDir dir;
  const std::string work = (dir.path / "work").string();
  const fs::path out = dir.path / "out";
  const fs::path cif = fs::path(ZIRE_SOURCE_DIR) / "tests/data/cif/calcite.cif";
  // The test never creates the output folder, so the run has to. The slash is added because a
  // path's string() has none at its end.
  const test::RunResult batch = test::RunZire({"--render", out.string() + "/", "--workdir", work,
                                               "NACL", "NOSUCH", cif.string(), "QUARTZ"});
  // One failed file makes the status 1 although three were drawn. The error text is matched whole,
  // so the good files may add nothing to it.
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, "");
  EXPECT_EQ(batch.err, "zire: CELL/NOSUCH.CEL: file does not exist!\n");
  EXPECT_FALSE(fs::exists(out / "NOSUCH.png"));

  // Pairs each argument with its picture's name: the folder and extension drop away, so the full
  // path of calcite.cif gives out/calcite.png.
  for (const auto& [file, stem] : std::vector<std::pair<std::string, std::string>>{
           {"NACL", "NACL"}, {cif.string(), "calcite"}, {"QUARTZ", "QUARTZ"}}) {
    const fs::path alone = dir.path / (stem + "-alone.png");
    const test::RunResult run =
        test::RunZire({"--render", alone.string(), "--workdir", work, file});
    ASSERT_EQ(run.status, 0) << run.err;
    test::Image a, b;
    ASSERT_TRUE(test::ReadPng(alone, a)) << stem;
    ASSERT_TRUE(test::ReadPng(out / (stem + ".png"), b)) << stem;
    EXPECT_EQ(test::Differences(a, b), 0) << stem;
  }
}

}  // namespace
}  // namespace zire
