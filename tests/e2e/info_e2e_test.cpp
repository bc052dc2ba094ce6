// `zire --info FILE`: the structure's facts as one JSON object, agreeing with the report file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// The text after `"key": ` up to the next comma or closing brace.
std::string Field(const std::string& json, const std::string& key) {
  const std::string tag = "\"" + key + "\": ";
  const size_t at = json.find(tag);
  if (at == std::string::npos) return "";
  const size_t from = at + tag.size();
  return json.substr(
      from, json.find_first_of(",}", json[from] == '[' ? json.find(']', from) : from) - from);
}

// The number after `label` on its line of the report.
std::string ReportValue(const std::string& report, const std::string& label) {
  const size_t at = report.find(label);
  if (at == std::string::npos) return "";
  std::istringstream rest(report.substr(report.find(':', at) + 1));
  std::string value;
  rest >> value;
  return value;
}

TEST(InfoTest, EveryBundledCellAgreesWithItsReport) {
  test::TempDir dir;
  std::ifstream table(fs::path(ZIRE_SOURCE_DIR) / "tests/data/cells_expected.tsv");
  std::string line;
  std::getline(table, line);  // the column names
  int cells = 0;
  while (std::getline(table, line)) {
    const std::string file = line.substr(0, line.find('\t'));
    const test::RunResult run = test::RunZire({"--info", file, "--workdir", dir.path.string()});
    ASSERT_EQ(run.status, 0) << file << ": " << run.err;
    ASSERT_GE(run.out.size(), 2u) << file;
    EXPECT_EQ(run.out.front(), '{') << file;
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n") << file;
    EXPECT_EQ(Field(run.out, "file"), "\"" + file + "\"");
    const std::string stem = file.substr(0, file.find('.'));
    const std::string report = test::ReadText(dir.path / "REPORT" / (stem + ".out"));
    EXPECT_EQ(Field(run.out, "atoms_per_cell"), ReportValue(report, "Atoms per Unit Cell")) << file;
    EXPECT_NEAR(std::stod(Field(run.out, "density")), std::stod(ReportValue(report, "Density")),
                0.00005)
        << file;
    ++cells;
  }
  EXPECT_GT(cells, 10);
}

TEST(InfoTest, TheRangeCountsTheAtomsShownAndAFileThatCannotBeUsedGivesNoObject) {
  test::TempDir dir;
  const std::string work = dir.path.string();
  const test::RunResult one = test::RunZire({"--info", "NACL", "--workdir", work});
  const test::RunResult block =
      test::RunZire({"--info", "NACL", "--range", "0", "0", "0", "2", "2", "2", "--workdir", work});
  EXPECT_EQ(Field(one.out, "atoms_shown"), "27");
  EXPECT_EQ(Field(block.out, "atoms_shown"), "125");  // 5 x 5 x 5 sites of the doubled block
  EXPECT_EQ(Field(block.out, "atoms_per_cell"), "8");
  EXPECT_EQ(Field(block.out, "cell"), "[5.6402, 5.6402, 5.6402, 90, 90, 90]");
  EXPECT_EQ(Field(block.out, "spacegroup"), "225");

  const test::RunResult missing = test::RunZire({"--info", "NOSUCH", "--workdir", work});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "zire: CELL/NOSUCH.CEL: file does not exist!\n");
  // An element without a weight: the run says so and ends with status 1, and a refused run
  // prints no facts (its density would be wrong).
  for (const char* element : {"0", "200"}) {
    test::WriteText(
        dir.path / "CELL" / "ODD.CEL",
        "CELL 5 5 5 90 90 90\r\nNATOM 1\r\nX   " + std::string(element) + " 0 0 0 0\r\nRGNR 1\r\n");
    const test::RunResult odd = test::RunZire({"--info", "ODD", "--workdir", work});
    EXPECT_EQ(odd.status, 1) << element;
    EXPECT_EQ(odd.out, "") << element;
    EXPECT_EQ(odd.err,
              "zire: ZQ.FFT: no atomic weight for element " + std::string(element) + "!\n");
  }
}

// An output that cannot take the object is a failure, not a success with nothing written.
TEST(InfoTest, AnOutputThatCannotTakeTheObjectEndsWithStatusOne) {
  test::TempDir dir;
  const std::string command = "'" + std::string(ZIRE_BINARY) + "' --info NACL --workdir '" +
                              dir.path.string() + "' >/dev/full 2>'" + (dir.path / "err").string() +
                              "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(test::ReadText(dir.path / "err"),
            "zire: the facts cannot be written to standard output: No space left on device\n");
}

}  // namespace
}  // namespace zire
