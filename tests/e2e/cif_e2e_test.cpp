// CIF files through the real program: named on the command line of a rendering run and of a
// scripted run, and chosen from the "*.cel" list; what the screen shows and which cell files
// the working folder holds afterwards. Bad CIF files give their message and change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

fs::path Fixture(const std::string& name) {
  return fs::path(ZIRE_SOURCE_DIR) / "tests/data/cif" / name;
}

bool InMessageField(int x, int y) {
  return x >= 360 && x <= 635 && y >= 25 && y <= 45;
}

std::string Binary() {
  std::string bytes;
  for (int i = 0; i < 1024; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  return bytes;
}

class CifE2eTest : public E2eTest {};

TEST_F(CifE2eTest, RenderingRunOpensACifGivenByItsPath) {
  // quartz.cif from anywhere opens as QUARTZ.CEL, converted in memory: the bundled cell file
  // of that name stays as it is and nothing is added to CELL/; the report is written under the
  // CIF's name. The picture is the one of the bundled cell file: only the message field
  // differs.
  const fs::path cifWork = dir.path / "cif", celWork = dir.path / "cel";
  const fs::path cifPng = dir.path / "cif.png", celPng = dir.path / "cel.png";
  RunResult run = RunZire(
      {"--render", cifPng.string(), "--workdir", cifWork.string(), Fixture("quartz.cif").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  run = RunZire({"--render", celPng.string(), "--workdir", celWork.string(), "quartz"});
  ASSERT_EQ(run.status, 0) << run.err;

  EXPECT_EQ(test::ReadText(cifWork / "CELL" / "QUARTZ.CEL"),
            test::ReadText(fs::path(ZIRE_SOURCE_DIR) / "data/CELL/QUARTZ.CEL"));
  for (const auto& entry : fs::directory_iterator(cifWork / "CELL")) {
    EXPECT_TRUE(fs::exists(fs::path(ZIRE_SOURCE_DIR) / "data/CELL" / entry.path().filename()))
        << entry.path();
  }
  EXPECT_NE(test::ReadText(cifWork / "REPORT" / "QUARTZ.out").find("TRIGONAL"), std::string::npos);
  Image cif, cel;
  ASSERT_TRUE(ReadPng(cifPng, cif));
  ASSERT_TRUE(ReadPng(celPng, cel));
  EXPECT_EQ(ReadText(cif, 70, 32, 16, 7), "file: QUARTZ.CEL");
  EXPECT_EQ(StatusFieldText(cif, "from CIF, spacegroup 154"), "from CIF, spacegroup 154");
  int outside = 0, inside = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (InClockField(x, y)) continue;
      bool same = ColourAt(cif, x, y) == ColourAt(cel, x, y) || ColourAt(cif, x, y) == 15 ||
                  ColourAt(cel, x, y) == 15;  // the random highlight speckle
      (InMessageField(x, y) ? inside : outside) += !same;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 0);
}

TEST_F(CifE2eTest, RenderingRunRefusesABadCif) {
  test::WriteText(dir.path / "bad.cif", Binary());
  const fs::path png = dir.path / "bad.png";
  RunResult run = RunZire(
      {"--render", png.string(), "--workdir", work.string(), (dir.path / "bad.cif").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zire: bad.cif: not a CIF file (line 1)!\n");
  EXPECT_FALSE(fs::exists(png));
  EXPECT_FALSE(fs::exists(work / "CELL" / "BAD.CEL"));
}

TEST_F(CifE2eTest, CelButtonListsAndOpensCifFiles) {
  // A CIF in CELL/ is listed with the cell files (first here, its name sorting first); in a
  // setting the table lacks it is opened in space group 1 and the status field says so.
  fs::copy_file(Fixture("clinoen_shifted.cif"), work / "CELL" / "0shift.cif");
  Run(kOpenCel + Shot("chooser") + Click(60, 97) + Shot("loaded"));
  EXPECT_EQ(ReadText(Screen("chooser"), 50, 95, 10, 7), "0shift.cif");
  Image loaded = Screen("loaded");
  EXPECT_EQ(ReadText(loaded, 70, 32, 16, 7), "file: 0SHIFT.CEL");
  EXPECT_EQ(StatusFieldText(loaded, "setting not in table: P 1 used"),
            "setting not in table: P 1 used");
  EXPECT_EQ(AtomsField(loaded), "atoms: 40 ");
  const std::string cell = test::ReadText(work / "CELL" / "0SHIFT.CEL");
  EXPECT_NE(cell.find("NATOM   40\r\n"), std::string::npos);
  EXPECT_NE(cell.find("\r\nRGNR  1\r\n"), std::string::npos);
}

TEST_F(CifE2eTest, BadCifFromTheListLeavesTheStructureAsItWas) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  test::WriteText(work / "CELL" / "0bad.cif", Binary());
  const std::string message = "0bad.cif: not a CIF file (line 1)!";
  RunRefused(
      Shot("before") + kOpenCel + Click(60, 97) + Shot("message") + Click(600, 400) + Shot("after"),
      "rot", "zire: " + message + "\n");
  Image before = Screen("before");
  EXPECT_EQ(ReadText(before, 70, 32, 13, 7), "file: ROT.CEL");
  EXPECT_EQ(WaitingBoxText(Screen("message"), message), message);
  EXPECT_EQ(Differences(before, Screen("after")), 0);
  EXPECT_FALSE(fs::exists(work / "CELL" / "0BAD.CEL"));
}

TEST_F(CifE2eTest, BadCifOnTheCommandLineLeavesNothingOpen) {
  // The message, then the program goes on with nothing open: commands are refused.
  test::WriteText(dir.path / "cut.cif", "data_x\n_cell_length_a 5\n_title\n;\nnever ended\n");
  const std::string message = "cut.cif: not a CIF file (line 6)!";
  RunRefused(Shot("message") + Click(600, 400) + Shot("after") + kRotate1 + Shot("refused"),
             (dir.path / "cut.cif").string(), "zire: " + message + "\n");
  EXPECT_EQ(WaitingBoxText(Screen("message"), message), message);
  Image after = Screen("after");
  EXPECT_EQ(ReadText(after, 70, 32, 6, 7), "file: ");
  EXPECT_EQ(ColourAt(after, kCentreX, kCentreY), 8);  // the empty picture area
  EXPECT_EQ(Differences(after, Screen("refused")), 0);
}

}  // namespace
}  // namespace zire
