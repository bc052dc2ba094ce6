// The report file: its name, every line of its layout, and writing it safely.
#include "report/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/spacegroup.h"
#include "model_fixture.h"
#include "shell/open.h"  // LoadSpaceGroup

namespace zire {
namespace {

using test::Lines;

TEST(ReportFormats, FixedPointAndIntegers) {
  struct Case {
    float value;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {766, 6, 3, "766.000"},   {1.5f, 6, 3, " 1.500"},         {-1, 6, 4, "-1.0000"},
      {0, 5, 2, " 0.00"},       {-0.0f, 6, 4, "0.0000"},        {0.99996f, 6, 4, "1.0000"},
      {12.011f, 5, 2, "12.01"}, {1e10f, 4, 1, "10000000000.0"}, {2.6458f, 8, 4, "  2.6458"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatF(c.value, c.width, c.decimals), c.text) << c.text;
  EXPECT_EQ(FormatI(8, 3), "  8");
  EXPECT_EQ(FormatI(-5, 3), " -5");
  EXPECT_EQ(FormatI(12345, 3), "12345");
  EXPECT_EQ(FormatI(230), "230");
  EXPECT_EQ(FormatI(0), "0");
}

TEST(ReportFileName, UpToTheFirstDot) {
  EXPECT_EQ(ReportFileName("NACL.CEL"), "REPORT\\NACL.out");
  EXPECT_EQ(ReportFileName("quartz.cel"), "REPORT\\quartz.out");
  EXPECT_EQ(ReportFileName("A.B.CEL"), "REPORT\\A.out");
  EXPECT_EQ(ReportFileName("NODOT"), "REPORT\\out");
  EXPECT_EQ(ReportFileName(""), "REPORT\\out");
}

class ReportTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SetFixedClock(DateTime{2004, 3, 7, 0, 9, 5, 0, 0});
    Put("system/zq.sgr", Lines({"#1 P 1", "   1   0   0   1  P 1", " 1 1 1 0 0 0 1", "X,Y,Z"}));
    Put("system/zq.fft",
        Lines({"#1 H  1.008", "0 0 0 0 0 0 0 0 0", "#6 C  none", "0 0 0 0 0 0 0 0 0"}));
    Elements().entry[1].radius = 0.3f;
  }
  void TearDown() override {
    ClearFixedClock();
    ModelTest::TearDown();
  }
  std::string Load(const std::string& name, const std::string& cell) {
    Put("CELL/" + name, cell);
    Model().cellFileName = name;
    return FailureOf([] {
      OrFail(LoadCellFile());
      OrFail(LoadSpaceGroup());
    });
  }
};

const std::string kStars(74, '*');
const std::string kRule(74, '-');

TEST_F(ReportTest, OneAtomInP1LineByLine) {
  ASSERT_EQ(Load("ONE.CEL", Lines({"CELL 1 1 1 90 90 90", "NATOM 1", "H1   1 0 0 0", "RGNR 1"})),
            "");
  std::string expected = Lines({
      kStars,
      "REPORT ON CELL CONTENTS FOR : ONE.CEL     " + kStars,
      "(09:05/7.3.2004)",
      "",
      "Spacegroup              :   1 ->   P 1",
      "Crystal System          :   TRICLINIC",
      "Lattice Constants  [A]  :    1.000\t 1.000\t 1.000",
      "Angles           [deg]  :   90.000\t90.000\t90.000",
      "Cell Volume      [A^3]  :     1.0000",
      "Rel. Mass of Unit Cell  :     1.0080",
      "Density       [g/cm^3]  :     1.6738",
      "Atoms per Unit Cell     :   1",
      "",
      "ATOMS IN ASYMMETRIC UNIT",
      kRule,
      "H1  \t 1\t  x=0.0000\ty=0.0000\tz=0.0000",
      "",
      "",
      "DATA ON ALL GENERATED ATOMS",
      kRule,
      " No   At.No.   Label       X           Y           Z     Weight  Radius   ",
      kRule,
      "",
      "  8      1      H1  \t1.0000\t    1.0000\t1.0000\t  1.01\t 0.300",
      "  7      1      H1  \t1.0000\t    1.0000\t0.0000\t  1.01\t 0.300",
      "  6      1      H1  \t1.0000\t    0.0000\t1.0000\t  1.01\t 0.300",
      "  5      1      H1  \t1.0000\t    0.0000\t0.0000\t  1.01\t 0.300",
      "  4      1      H1  \t0.0000\t    1.0000\t1.0000\t  1.01\t 0.300",
      "  3      1      H1  \t0.0000\t    1.0000\t0.0000\t  1.01\t 0.300",
      "  2      1      H1  \t0.0000\t    0.0000\t1.0000\t  1.01\t 0.300",
      "  1      1      H1  \t0.0000\t    0.0000\t0.0000\t  1.01\t 0.300",
  });
  EXPECT_EQ(test::ReadText(dir.path / "REPORT" / "ONE.out"), expected);
}

TEST_F(ReportTest, AtomsNewestFirstNegativeCoordinatesAndUnreadableWeights) {
  Model().cellRange = {-1, 0, 0, 1, 0, 1};
  ASSERT_EQ(Load("two.cel", Lines({"CELL 2 3 4 90 90 90", "NATOM 2", "H1   1 0 0.5 0.25",
                                   "C2   6 0.75 0 0", "RGNR 1"})),
            "");
  std::string report = test::ReadText(dir.path / "REPORT" / "two.out");
  // The asymmetric unit, last atom of the file first.
  EXPECT_NE(report.find(kRule + "\r\nC2  \t 6\t  x=0.7500\ty=0.0000\tz=0.0000\r\n"
                                "H1  \t 1\t  x=0.0000\ty=0.5000\tz=0.2500\r\n\r\n\r\n"),
            std::string::npos);
  // The copy at x = -1 takes seven characters in its six-character field; carbon has no
  // readable weight in the table and prints 0.00.
  EXPECT_NE(
      report.find("\r\n  4      6      C2  \t-0.2500\t    0.0000\t0.0000\t  0.00\t 0.000\r\n"),
      std::string::npos);
  EXPECT_NE(
      report.find("\r\n  2      1      H1  \t-1.0000\t    0.5000\t0.2500\t  1.01\t 0.300\r\n"),
      std::string::npos);
  EXPECT_NE(report.find("Lattice Constants  [A]  :    2.000\t 3.000\t 4.000\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("Atoms per Unit Cell     :   2\r\n"), std::string::npos);
  // Every line ends with CR LF and no other carriage return is written.
  size_t crs = std::count(report.begin(), report.end(), '\r');
  size_t lfs = std::count(report.begin(), report.end(), '\n');
  EXPECT_EQ(crs, lfs);
  EXPECT_EQ(report.find("\r\n\r\n\r\n\r\n"), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

TEST_F(ReportTest, AReportOfManyPiecesIsWrittenWholeAndInOrder) {
  // 20 x 20 x 10 copies of one atom: some 280 000 characters, written piece by piece.
  Model().cellRange = {0, 20, 0, 20, 0, 10};
  ASSERT_EQ(
      Load("MANY.CEL", Lines({"CELL 1 1 1 90 90 90", "NATOM 1", "H1   1 0.5 0.5 0.5", "RGNR 1"})),
      "");
  const std::string report = test::ReadText(dir.path / "REPORT" / "MANY.out");
  EXPECT_GT(report.size(), 250'000u);
  EXPECT_EQ(report, ReportText());
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = report.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(report.substr(at, end - at));
  }
  const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with(" No   At.No.");
  });
  ASSERT_NE(head, lines.end());
  const std::vector<std::string> atoms(head + 3, lines.end());
  ASSERT_EQ(atoms.size(), 4000u);
  for (size_t k = 0; k < atoms.size(); ++k) {
    const std::string number = std::to_string(atoms.size() - k);  // newest first
    const std::string start = std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number +
                              "      1      H1  \t";
    EXPECT_TRUE(atoms[k].starts_with(start)) << atoms[k];
    EXPECT_TRUE(atoms[k].ends_with(".5000\t  1.01\t 0.300")) << atoms[k];
    EXPECT_EQ(std::count(atoms[k].begin(), atoms[k].end(), '\t'), 5) << atoms[k];
  }
  EXPECT_TRUE(report.ends_with(atoms.back() + "\r\n"));  // nothing after the last line
}

TEST_F(ReportTest, MissingReportFolderIsCreated) {
  std::filesystem::remove_all(dir.path / "REPORT");
  ASSERT_EQ(Load("ONE.CEL", Lines({"CELL 1 1 1 90 90 90", "NATOM 1", "H1   1 0 0 0", "RGNR 1"})),
            "");
  EXPECT_TRUE(std::filesystem::exists(dir.path / "REPORT" / "ONE.out"));
  EXPECT_TRUE(Model().warnings.empty());
}

TEST_F(ReportTest, ExistingReportOfAnySpellingIsReplaced) {
  Put("REPORT/one.OUT", "old");
  ASSERT_EQ(Load("ONE.CEL", Lines({"CELL 1 1 1 90 90 90", "NATOM 1", "H1   1 0 0 0", "RGNR 1"})),
            "");
  EXPECT_EQ(test::ReadText(dir.path / "REPORT" / "one.OUT").substr(0, 74), kStars);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "REPORT" / "ONE.out"));
}

TEST_F(ReportTest, AFailedWriteLeavesNothingHalfWrittenAndSaysSo) {
  // The report's name is taken by a folder: the file cannot replace it.
  std::filesystem::create_directories(dir.path / "REPORT" / "ONE.out" / "inside");
  ASSERT_EQ(Load("ONE.CEL", Lines({"CELL 1 1 1 90 90 90", "NATOM 1", "H1   1 0 0 0", "RGNR 1"})),
            "");
  EXPECT_EQ(Model().warnings,
            std::vector<std::string>{"Report REPORT\\ONE.out cannot be written!"});
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "REPORT" / "ONE.out" / "inside"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path / "REPORT")) {
    EXPECT_EQ(entry.path().filename(), "ONE.out");  // no temporary file left behind
  }
  EXPECT_EQ(Model().cell.ncell, 1);  // the structure itself is there
}

TEST_F(ReportTest, TimeStampFromTheClock) {
  EXPECT_EQ(ReportTimeStamp(), "(09:05/7.3.2004)");
  SetFixedClock(DateTime{1999, 12, 31, 5, 23, 59, 0, 0});
  EXPECT_EQ(ReportTimeStamp(), "(23:59/31.12.1999)");
  SetFixedClock(DateTime{2010, 10, 1, 5, 0, 0, 30, 0});
  EXPECT_EQ(ReportTimeStamp(), "(00:00/1.10.2010)");
}

}  // namespace
}  // namespace zire
