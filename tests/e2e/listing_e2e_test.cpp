// The "cell info" listing through the main loop, run headless: the cell data of a structure
// read back from the screen and checked against the report file, the label page, and an
// imported XYZ structure that has no label page.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr int kCellInfoEntry = 4;
const std::string kMinus = Click(475, 397), kPlus = Click(495, 397);
const std::string kClose = Click(480, 397, "right");

const std::string kRockSalt =
    "CELL  5.64 5.64 5.64 90 90 90\r\nNATOM    2\r\nNa   11  0.0  0.0  0.0  0.0\r\n"
    "Cl   17  0.5  0.5  0.5  0.0\r\nRGNR  225\r\n";

// 25 atoms "A1".."A25" in space group 1, carbon and iron taking turns (atom 1 carbon).
std::string TwentyFiveAtoms() {
  std::string text = "CELL  10 10 10 90 90 90\r\nNATOM   25\r\n";
  for (int i = 1; i <= 25; ++i) {
    std::string label = ("A" + std::to_string(i) + "   ").substr(0, 4);
    std::string z = i % 2 == 1 ? "  6" : " 26";
    std::string x = std::to_string(0.03 * i).substr(0, 5);
    text += label + z + "  " + x + "  0.5  0.5  0.0\r\n";
  }
  return text + "RGNR    1\r\n";
}

// A value of page 1 on the screen (light cyan at x 350), for the row at structure-window y.
std::string ValueAt(const Image& image, int y, int length) {
  return ReadText(image, 350, y + 25, length, 11);
}

// The text after a report caption ("Rel. Mass of Unit Cell  :   233.7712").
std::string ReportValue(const std::string& report, const std::string& caption) {
  size_t at = report.find(caption);
  if (at == std::string::npos) return "";
  size_t start = at + caption.size();
  return report.substr(start, report.find('\r', start) - start);
}

class ListingE2eTest : public test::E2eTest {};

TEST_F(ListingE2eTest, PageOneShowsTheCellDataOfTheReport) {
  Cell("SALT.CEL", kRockSalt);
  Run(Shot("before") + Panel(kCellInfoEntry) + Shot("page1") + kMinus + Shot("minus") + kClose +
          Shot("closed"),
      "salt");
  const std::string report = test::ReadText(work / "REPORT" / "SALT.out");
  ASSERT_FALSE(report.empty());
  Image page = Screen("page1");
  EXPECT_EQ(ReadText(page, 184, 125, 34, 13), "LIST ON CELL CONTENTS FOR SALT.CEL");
  // "225 -> " and the symbol in the report, "225 ->" and the symbol on the screen.
  const std::string symbol = ReportValue(report, "Spacegroup              :   225 -> ");
  ASSERT_FALSE(symbol.empty());
  EXPECT_EQ(ValueAt(page, 120, 6 + static_cast<int>(symbol.size())), "225 ->" + symbol);
  EXPECT_EQ(ReadText(page, 130, 145, 26, 10), "Spacegroup              : ");
  EXPECT_EQ(ValueAt(page, 135, 5), "CUBIC");
  EXPECT_EQ(ReadText(page, 130, 175, 26, 10), "Lattice Constants  [\x8F]    ");
  for (int y : {165, 180, 195}) EXPECT_EQ(ValueAt(page, y, 6), "5.640 ") << y;
  for (int y : {225, 240, 255}) EXPECT_EQ(ValueAt(page, y, 7), "90.000 ") << y;
  EXPECT_EQ(ValueAt(page, 285, 8), "179.406 ");  // 5.64 cubed
  EXPECT_EQ(ValueAt(page, 330, 2), "8 ");        // four Na and four Cl in the cell
  // Mass and density as the report has them, to the three decimals the listing shows.
  const double mass = std::stod(ReportValue(report, "Rel. Mass of Unit Cell  :   "));
  const double density = std::stod(ReportValue(report, "Density       [g/cm^3]  :   "));
  EXPECT_NEAR(std::stod(ValueAt(page, 300, 7)), mass, 0.0011);
  EXPECT_NEAR(std::stod(ValueAt(page, 315, 5)), density, 0.0011);
  EXPECT_NEAR(mass, 4 * (22.990 + 35.453), 0.01);
  // "-" on page 1 does nothing; the right button puts the picture back.
  EXPECT_EQ(Differences(page, Screen("minus")), 0);
  EXPECT_EQ(Differences(Screen("before"), Screen("closed")), 0);
}

TEST_F(ListingE2eTest, PageTwoListsTwentyFiveLabelsInTwoColumns) {
  Cell("TWENTYFIVE.CEL", TwentyFiveAtoms());
  Run(Panel(kCellInfoEntry) + Shot("page1") + kPlus + Shot("page2") + kMinus + Shot("back") +
          kClose,
      "twentyfive");
  Image page1 = Screen("page1");
  // Fourteen characters of file name: the title shows the first ten.
  EXPECT_EQ(ReadText(page1, 176, 125, 36, 13), "LIST ON CELL CONTENTS FOR TWENTYFIVE");
  Image page2 = Screen("page2");
  // Newest first: the column at x 140 holds A25 down to A6, the one at x 190 A5 down to A1.
  for (int k = 0; k < 25; ++k) {
    const int atom = 25 - k;
    const int x = 140 + 50 * (k / 20), y = 146 + 11 * (k % 20) + 25;
    EXPECT_EQ(ReadText(page2, x, y, 3, atom % 2 == 1 ? kCarbon : kIron),
              ("A" + std::to_string(atom) + " ").substr(0, 3))
        << k;
  }
  EXPECT_EQ(Count(page2, 240, 146 + 25, 511, 365 + 25, kCarbon), 0);  // no third column
  EXPECT_EQ(Count(page2, 350, 145, 511, 362, 11), 0);                 // page 1's values are gone
  EXPECT_EQ(Differences(page1, Screen("back")), 0);
}

TEST_F(ListingE2eTest, AnImportedXyzStructureShowsPageOneOnly) {
  Cell("TWENTYFIVE.CEL", TwentyFiveAtoms());
  test::WriteText(work / "XYZ" / "PAIR.xyz",
                  "  0.5000  0.5000  0.5000   6  C\r\n  0.5000  0.7500  0.5000  26  Fe\r\n"
                  "[natom a b c alpha beta gamma]\r\n2  10.000  10.000  10.000  90.000  90.000  "
                  "90.000\r\n");
  Run(kOpenXyz + Click(60, 95) + Panel(kCellInfoEntry) + Shot("xyz") + kPlus + Shot("plus") +
          kClose +
          // Opening the cell file again ("*.cel", no new choice) brings the label page back.
          kOpenCel + Click(600, 400) + Panel(kCellInfoEntry) + kPlus + Shot("cell") + kClose,
      "twentyfive");
  Image xyz = Screen("xyz");
  EXPECT_EQ(ReadText(xyz, 184, 125, 34, 13), "LIST ON CELL CONTENTS FOR PAIR.xyz");
  EXPECT_EQ(ValueAt(xyz, 120, 4), "1 ->");
  EXPECT_EQ(ValueAt(xyz, 135, 9), "TRICLINIC");
  EXPECT_EQ(ValueAt(xyz, 165, 7), "10.000 ");
  EXPECT_EQ(ValueAt(xyz, 285, 6), "0.000 ");
  EXPECT_EQ(Differences(xyz, Screen("plus")), 0);  // "+" does nothing
  Image cell = Screen("cell");
  EXPECT_EQ(ReadText(cell, 140, 146 + 25, 3, kCarbon), "A25");
}

}  // namespace
}  // namespace zire
