// Files that cannot be used, through the real program: a bad cell file from the list leaves
// the session going; a CIF never replaces another cell file; the editor writes only files
// that load; a structure larger than any fixed table is generated, reported and drawn whole.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr int kEditorEntry = 3;

class RobustE2eTest : public E2eTest {};

TEST_F(RobustE2eTest, BadCellFileFromTheListShowsItsMessageAndTheSessionGoesOn) {
  // A word where a number belongs: the message names the file and the line, the structure
  // shown stays, the next clicks work, and the exit box still writes the settings.
  Cell("0BAD.CEL", "CELL 5 5 5 90 90 90\r\nNATOM 1\r\nSi  14 ABC 0 0\r\nRGNR 1\r\n");
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  const std::string message = "CELL\\0BAD.CEL line 3: not a number!";
  RunRefused(Shot("before") + kOpenCel + Click(60, 97) + Shot("message") + Click(600, 400) +
                 Shot("after") + kRotate3 + Shot("turned") + kSwatch + kExitBox,
             "rot", "zire: CELL/0BAD.CEL line 3: not a number!\n");
  EXPECT_EQ(WaitingBoxText(Screen("message"), message), message);
  Image before = Screen("before");
  EXPECT_EQ(Differences(before, Screen("after")), 0);
  EXPECT_EQ(ReadText(Screen("after"), 70, 32, 13, 7), "file: ROT.CEL");
  EXPECT_GT(Differences(before, Screen("turned")), 0);
  const std::string settings = test::ReadText(work / "system" / "zqstrc.cfg");
  EXPECT_NE(settings.find("\r\n9   papercolor\r\n"), std::string::npos);
}

TEST_F(RobustE2eTest, ABlockBeyondAnyStructureIsRefusedAndTheCellStays) {
  // Two atoms in 241 x 241 x 241 cells: 28 million atoms, refused before any is made.
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  const std::string message = "Too many atoms! More than 20000000 in the block of cells.";
  RunRefused(Shot("before") + kRange + Answer("-120 -120 -120") + Answer("120 120 120") +
                 Shot("message") + Click(600, 400) + Shot("after"),
             "rot", "zire: CELL/ROT.CEL: " + message + "\n");
  EXPECT_EQ(WaitingBoxText(Screen("message"), message), message);
  EXPECT_EQ(Differences(Screen("before"), Screen("after")), 0);
}

TEST_F(RobustE2eTest, ARenderingWhoseReportCannotBeWrittenSaysSo) {
  // The picture is drawn and written, but not everything asked for was done: status 1.
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  test::WriteText(work / "REPORT", "a file where the folder belongs");
  const fs::path png = dir.path / "rot.png";
  RunResult run = RunZire({"--render", png.string(), "--workdir", work.string(), "rot"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zire: Report REPORT/ROT.out cannot be written!\n");
  EXPECT_TRUE(fs::exists(png));
  EXPECT_EQ(test::ReadText(work / "REPORT"), "a file where the folder belongs");
}

TEST_F(RobustE2eTest, ACifInASessionIsSavedUnderAFreeName) {
  // The bundled QUARTZ.CEL is another file: quartz.cif goes to QUARTZ1.CEL, and the status
  // field says so. Opened again, the file that holds the same structure is used.
  const fs::path cif = fs::path(ZIRE_SOURCE_DIR) / "tests/data/cif/quartz.cif";
  Run(Shot("first"), cif.string());
  const std::string bundled = test::ReadText(fs::path(ZIRE_SOURCE_DIR) / "data/CELL/QUARTZ.CEL");
  EXPECT_EQ(test::ReadText(work / "CELL" / "QUARTZ.CEL"), bundled);
  const std::string saved = test::ReadText(work / "CELL" / "QUARTZ1.CEL");
  EXPECT_NE(saved.find("from quartz.cif"), std::string::npos);
  Image first = Screen("first");
  EXPECT_EQ(ReadText(first, 70, 32, 17, 7), "file: QUARTZ1.CEL");
  EXPECT_EQ(StatusFieldText(first, "saved as QUARTZ1.CEL"), "saved as QUARTZ1.CEL");

  Run(Shot("second"), cif.string());
  EXPECT_EQ(test::ReadText(work / "CELL" / "QUARTZ1.CEL"), saved);
  EXPECT_FALSE(fs::exists(work / "CELL" / "QUARTZ2.CEL"));
  EXPECT_EQ(ReadText(Screen("second"), 70, 32, 17, 7), "file: QUARTZ1.CEL");
}

TEST_F(RobustE2eTest, TheEditorWritesOnlyAFileThatLoads) {
  // "ABC" as an atom's x: "save as" names the field, writes nothing and keeps the buffer; with
  // the field corrected the same "save as" writes a file that loads.
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  const std::string table = Click(300, 300, "right");
  const std::string xOfAtom1 = Click(27 + 200 + 50, 140 + 5);
  const std::string saveAs = Click(370, 445), cancel = Click(570, 65);
  const std::string message = "atom 1: x is not a number: not saved";
  const std::string refusal = "zire: CELL/BROKEN.CEL: " + message + "\n";
  RunRefused(Panel(kEditorEntry) + table + xOfAtom1 + Answer("ABC") + table + saveAs +
                 Answer("BROKEN") + Shot("refused") + Click(600, 400) + Shot("kept"),
             "rot", refusal);
  EXPECT_EQ(WaitingBoxText(Screen("refused"), message), message);
  EXPECT_FALSE(fs::exists(work / "CELL" / "BROKEN.CEL"));
  EXPECT_EQ(ReadText(Screen("kept"), 227, 140, 3, 7), "ABC");  // the buffer stays

  RunRefused(Panel(kEditorEntry) + table + xOfAtom1 + Answer("ABC") + table + saveAs +
                 Answer("BROKEN") + Click(600, 400) + table + xOfAtom1 + Answer("0.25") + table +
                 saveAs + Answer("BROKEN") + cancel,
             "rot", refusal);
  const std::string written = test::ReadText(work / "CELL" / "BROKEN.CEL");
  EXPECT_NE(written.find("C    6  0.25  0.5  0.5"), std::string::npos) << written;
  Run(Shot("loaded"), "broken");
  EXPECT_EQ(ReadText(Screen("loaded"), 70, 32, 16, 7), "file: BROKEN.CEL");
}

// A synthetic framework in F d -3 m with thirteen sites on general positions (4 Si, 9 O):
// 13 x 192 = 2496 atoms in a cell of 35.1 A, more than the 2304 of the largest zeolite
// cells. No coordinate is a multiple of 1/8, so no image lies on a cell face.
std::string LargeFramework() {
  const char* sites[13] = {"Si1  14  0.0612  0.1237  0.2219", "Si2  14  0.1733  0.0291  0.3147",
                           "Si3  14  0.2911  0.1588  0.0433", "Si4  14  0.0379  0.2741  0.1692",
                           "O1    8  0.0871  0.1603  0.2562", "O2    8  0.1428  0.0549  0.2784",
                           "O3    8  0.2317  0.1026  0.0871", "O4    8  0.0516  0.2232  0.1339",
                           "O5    8  0.3097  0.2113  0.0612", "O6    8  0.1964  0.0817  0.3402",
                           "O7    8  0.0223  0.3118  0.2054", "O8    8  0.2659  0.1941  0.1178",
                           "O9    8  0.1187  0.2874  0.0296"};
  std::string text = "CELL  35.1 35.1 35.1 90 90 90\r\nNATOM   13\r\n";
  for (const char* site : sites) text += std::string(site) + "  1.0\r\n";
  return text + "RGNR  227\r\n";
}

TEST_F(RobustE2eTest, AStructureLargerThanAnyFixedTableIsWhole) {
  Cell("ZEO.CEL", LargeFramework());
  const fs::path png = dir.path / "zeo.png";
  RunResult run = RunZire({"--render", png.string(), "--workdir", work.string(), "zeo"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string report = test::ReadText(work / "REPORT" / "ZEO.out");
  EXPECT_NE(report.find("Atoms per Unit Cell     :   2496\r\n"), std::string::npos);
  // Density from the weights of the bundled table (gemmi's): Si 28.0855, O 15.9994.
  const double mass = 768 * 28.0855 + 1728 * 15.9994;
  const double density = mass / 0.6022169 / std::pow(35.1, 3);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Density       [g/cm^3]  :   %8.4f", density);
  EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report.substr(0, 900);
  Image shown;
  ASSERT_TRUE(ReadPng(png, shown));
  EXPECT_EQ(ReadText(shown, 245, 32, 12, 7), "atoms: 2496 ");

  // The block 0..4, 0..4, 0..3: every site with its 4 x 4 x 3 copies.
  Run(kRange + Answer("0 0 0") + Answer("4 4 3") + Shot("block"), "zeo");
  EXPECT_EQ(ReadText(Screen("block"), 245, 32, 13, 7), "atoms: 119808");
}

}  // namespace
}  // namespace zire
