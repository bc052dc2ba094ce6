// The bond and measurement tools through the main loop, run headless: bonds of rock salt
// from two clicked neighbours (counted on the PostScript page, seen on the screen), hidden,
// shown and killed; a styled connection; distance and angle of a quartz fragment against
// values computed here from the cell; clip mode, its file renamed and imported back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

const std::string kAngleButton = Click(367, 462), kDistanceButton = Click(444, 462),
                  kBondsButton = Click(520, 462);
// Items of the bonds menu.
const std::string kAddBonds = Click(450, 380), kKillBonds = Click(450, 400),
                  kShowHide = Click(450, 420);
constexpr int kClipEntry = 9, kConnectEntry = 11, kKillConnectionsEntry = 12;
const std::string kPsFile = Click(596, 462), kGreyRow = Click(500, 379);
constexpr int kBondColour = 4;  // the default bond colour

// Lines of a PostScript page that call the procedure `name` (its last word).
int CallsOf(const std::string& page, const std::string& name) {
  std::istringstream lines(page);
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, last;
    while (words >> word) last = word;
    n += last == name;
  }
  return n;
}

// The text centred in the message field of the status strip, in yellow.
std::string StatusText(const Image& image, int length) {
  const int left = 360 + (275 - 8 * length + 1) / 2;  // the field's centre, whole pixels
  for (int x = left - 1; x <= left + 2; ++x) {
    std::string text = ReadText(image, x, 32, length, 14);
    if (text.find('?') == std::string::npos) return text;
  }
  return "";
}

class ToolsE2eTest : public E2eTest {};

TEST_F(ToolsE2eTest, RockSaltBondsEveryNearestNeighbourPair) {
  Cell("NACL.CEL", BundledCell("NACL.CEL"));
  // In the start orientation a is the depth axis and one half of the 5.64 A cell is 100
  // pixels: the atoms in front at the centre and 100 pixels right of it are neighbours.
  Run(Shot("start") + kBondsButton + Shot("menu") + kAddBonds + Click(kCentreX, kCentreY) +
          Click(kCentreX, kCentreY) + Click(kCentreX + 100, kCentreY) + Shot("prompt") +
          Answer("") + Shot("bonds") + kBondsButton + kShowHide + Shot("hidden") + kBondsButton +
          Shot("menu2") + kShowHide + Shot("shown") + kPsFile + kGreyRow + Answer("BONDS") +
          kBondsButton + kKillBonds + Shot("killed"),
      "nacl");
  // The 27 atoms of the cell lie on the points (0, 0.5, 1)^3; neighbours are 0.5 apart.
  int pairs = 0;
  std::vector<std::array<int, 3>> points;
  for (int i = 0; i < 27; ++i) points.push_back({i / 9, i / 3 % 3, i % 3});
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      int d2 = 0;
      for (int k = 0; k < 3; ++k)
        d2 += (points[i][k] - points[j][k]) * (points[i][k] - points[j][k]);
      pairs += d2 == 1;
    }
  }
  ASSERT_EQ(pairs, 54);
  const std::string page = test::ReadText(work / "PS" / "BONDS.PS");
  EXPECT_EQ(CallsOf(page, "bond"), pairs);  // one solid grey stick per record of the list

  const Image menu = Screen("menu");
  EXPECT_EQ(ReadText(menu, 420, 376, 9, 3), "add bonds");
  EXPECT_EQ(ReadText(menu, 416, 416, 10, 3), "hide bonds");
  EXPECT_EQ(ReadText(Screen("menu2"), 416, 416, 10, 3), "show bonds");
  // The prompt names the clicked separation in fractional units.
  const std::string prompt = "0.500 -> deviation (\x7Fl [0.05]): ";
  EXPECT_EQ(ReadText(Screen("prompt"), 130, 262, static_cast<int>(prompt.size()), 13), prompt);

  const Image start = Screen("start"), bonds = Screen("bonds");
  EXPECT_EQ(Count(start, kLeft, kTop, kRight, kBottom, kBondColour), 0);
  EXPECT_GT(Count(bonds, kLeft, kTop, kRight, kBottom, kBondColour), 1000);
  // The bond between the two clicked atoms, seen between their discs.
  EXPECT_GT(Count(bonds, kCentreX + 20, kCentreY - 3, kCentreX + 80, kCentreY + 3, kBondColour),
            60);
  EXPECT_EQ(Differences(Screen("hidden"), start), 0);
  EXPECT_EQ(Differences(Screen("shown"), bonds), 0);
  // The page written is confirmed in the message field; the rest is the start again.
  const Image killed = Screen("killed");
  EXPECT_EQ(StatusFieldText(killed, "saved PS/BONDS.PS"), "saved PS/BONDS.PS");
  EXPECT_EQ(Differences(killed, WithMessageField(start, killed)), 0);
}

TEST_F(ToolsE2eTest, AStyledConnectionIsDrawnUntilKilled) {
  Cell("NACL.CEL", BundledCell("NACL.CEL"));
  // Colour cell 13, the thick width, the dashed style, "okay".
  Run(Panel(kConnectEntry) + Click(kCentreX, kCentreY) + Click(kCentreX + 100, kCentreY) +
          Shot("dialog") + Click(222, 450) + Click(170, 425) + Click(230, 436) + Shot("chosen") +
          Click(300, 450) + Shot("connected") + Panel(kKillConnectionsEntry) + Shot("killed"),
      "nacl");
  const Image dialog = Screen("dialog");
  EXPECT_EQ(ReadText(dialog, 285, 448, 4, 11), "okay");
  EXPECT_EQ(ColourAt(dialog, 20 + 15 * 13 + 7, 451), 13);  // colour cell 13
  // The preview starts as one thin solid line in the bond colour on screen row 429.
  EXPECT_EQ(Count(dialog, 275, 429, 325, 429, kBondColour), 51);
  EXPECT_EQ(Count(dialog, 275, 426, 325, 428, kBondColour), 0);
  // Thick and dashed: three rows, with gaps.
  const Image chosen = Screen("chosen");
  const int dashes = Count(chosen, 275, 428, 325, 430, 13);
  EXPECT_GT(dashes, 60);
  EXPECT_LT(dashes, 3 * 51);
  EXPECT_GT(Count(chosen, 275, 428, 325, 428, 13), 0);
  const Image connected = Screen("connected");
  EXPECT_EQ(ColourAt(connected, 300, 429), 8);  // the dialog is gone
  EXPECT_GT(Count(connected, kCentreX + 20, kCentreY - 3, kCentreX + 80, kCentreY + 3, 13), 25);
  EXPECT_EQ(Count(Screen("killed"), kLeft, kTop, kRight, kBottom, 13), 0);
}

// A fragment of alpha-quartz: Si at (0.4697, 0, 2/3) and two of its oxygens, O1 as the cell
// file of quartz gives it and O2 its image (-y, x - y, z + 2/3) of P3221 moved by (1, 0, -1).
// In P1, so that the three atoms are the whole structure.
const std::array<std::array<double, 3>, 3> kFragment = {
    {{0.4697, 0.0, 0.666667}, {0.4135, 0.2669, 0.785767}, {0.7331, 0.1466, 0.452434}}};
constexpr double kA = 4.916, kC = 5.4054;

// Cartesian point of a fractional one in the quartz cell (a = b, gamma 120, c along z).
std::array<double, 3> Cartesian(const std::array<double, 3>& f) {
  return {kA * (f[0] - 0.5 * f[1]), kA * std::sqrt(3.0) / 2 * f[1], kC * f[2]};
}

std::array<double, 3> Minus(const std::array<double, 3>& p, const std::array<double, 3>& q) {
  return {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
}
double Dot(const std::array<double, 3>& u, const std::array<double, 3>& v) {
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

// Where the atom is drawn in the start orientation: the cell's centre at the picture's
// centre, b horizontal to the right and c up, 20 / c view units per Angstrom at zoom 10. A
// gamma of 120 degrees puts part of a along b: right = x a cos(gamma) + y b.
std::array<int, 2> OnScreen(const std::array<double, 3>& f) {
  const double scale = 10 * 20 / kC;
  auto right = [](const std::array<double, 3>& p) { return -0.5 * kA * p[0] + kA * p[1]; };
  const std::array<double, 3> centre = {0.5, 0.5, 0.5};
  return {kCentreX + static_cast<int>(std::lround(scale * (right(f) - right(centre)))),
          kCentreY - static_cast<int>(std::lround(scale * kC * (f[2] - 0.5)))};
}

std::string ClickOn(int atom) {
  const auto at = OnScreen(kFragment[static_cast<size_t>(atom)]);
  return Click(at[0], at[1]);
}

std::string Fixed3(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

TEST_F(ToolsE2eTest, QuartzSiODistanceAndOSiOAngle) {
  std::string cell = "CELL  4.91600  4.91600  5.40540  90.000  90.000  120.000\r\nNATOM    3\r\n";
  const char* labels[] = {"Si1 14", "O1   8", "O2   8"};
  for (size_t i = 0; i < 3; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%s  %.6f  %.6f  %.6f  0.0\r\n", labels[i], kFragment[i][0],
                  kFragment[i][1], kFragment[i][2]);
    cell += line;
  }
  Cell("SIO.CEL", cell + "RGNR    1\r\n");
  // The distance with a second click on Si refused; the angle at Si with the vertex clicked
  // again refused.
  Run(Shot("start") + kDistanceButton + ClickOn(0) + ClickOn(0) + ClickOn(1) + Shot("distance") +
          kAngleButton + ClickOn(1) + ClickOn(0) + ClickOn(0) + ClickOn(2) + Shot("angle"),
      "sio");
  // The three discs are where the test expects them (p-block colour 12).
  const Image start = Screen("start");
  for (int i = 0; i < 3; ++i) {
    const auto at = OnScreen(kFragment[static_cast<size_t>(i)]);
    EXPECT_EQ(ColourAt(start, at[0] - 2, at[1] + 2), 12) << i;
  }
  // Independent values from the Cartesian points above. For reference, gemmi gives 1.6046 A
  // for Si-O1 and 110.519 degrees for O1-Si-O2 (python3-gemmi, P 32 2 1, the same atoms).
  const auto si = Cartesian(kFragment[0]), o1 = Cartesian(kFragment[1]),
             o2 = Cartesian(kFragment[2]);
  const auto u = Minus(o1, si), v = Minus(o2, si);
  const double distance = std::sqrt(Dot(u, u));
  const double angle =
      std::acos(Dot(u, v) / std::sqrt(Dot(u, u) * Dot(v, v))) * 180 / std::numbers::pi;
  ASSERT_EQ(Fixed3(distance), "1.605");
  ASSERT_EQ(Fixed3(angle), "110.519");
  const std::string distanceText = "Si1-O1 : " + Fixed3(distance) + "  Angstroem";
  const std::string angleText = "O1-Si1-O2 : " + Fixed3(angle) + "  deg";
  EXPECT_EQ(StatusText(Screen("distance"), static_cast<int>(distanceText.size())), distanceText);
  EXPECT_EQ(StatusText(Screen("angle"), static_cast<int>(angleText.size())), angleText);
}

// The atom lines of an XYZ file (everything before the "[" line) without the blanks after
// the label (a cell file pads its labels, the import trims them), as a set.
std::multiset<std::string> AtomLines(const std::string& text) {
  std::multiset<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line) && line.find('[') == std::string::npos;) {
    lines.insert(line.substr(0, line.find_last_not_of(" \r") + 1));
  }
  return lines;
}

std::string ParameterLine(const std::string& text) {
  const size_t marker = text.find('[');
  const size_t start = text.find('\n', marker) + 1;
  return text.substr(start, text.find('\r', start) - start);
}

TEST_F(ToolsE2eTest, ClippedAtomsAreRenamedAndImportedBack) {
  Cell("NACL.CEL", BundledCell("NACL.CEL"));
  // Three atoms clicked in rock salt, Escape; the file renamed to CUT.xyz and imported with
  // "*.xyz"; then clip mode on the three imported atoms, which ends by itself.
  const std::string three = Click(kCentreX, kCentreY) + Click(kCentreX + 100, kCentreY) +
                            Click(kCentreX, kCentreY - 100, "right");
  Run(Shot("start") + Panel(kClipEntry) + three + Shot("clipped") + "key Esc\n" +
          Panel(kRenameEntry) + Answer("cut") + kOpenXyz + Click(60, 95) + Shot("imported"),
      "nacl");
  const std::string clip = test::ReadText(work / "clip.xyz");
  EXPECT_EQ(test::ReadText(work / "XYZ" / "CUT.xyz"), clip);
  EXPECT_EQ(ParameterLine(clip), "3    5.640   5.640   5.640  90.000  90.000  90.000");
  const std::multiset<std::string> atoms = AtomLines(clip);
  ASSERT_EQ(atoms.size(), 3u);
  for (const std::string& line : atoms) {
    // x y z F(8,4) on the points 0, 0.5, 1; Na or Cl; the label.
    ASSERT_EQ(line.size(), 32u) << line;
    for (size_t field = 0; field < 3; ++field) {
      const std::string x = line.substr(8 * field, 8);
      EXPECT_TRUE(x == "  0.0000" || x == "  0.5000" || x == "  1.0000") << line;
    }
    EXPECT_TRUE(line.substr(24) == "  11  Na" || line.substr(24) == "  17  Cl") << line;
  }
  // The front atom at the centre is sodium; once clipped, the chlorine behind it shows.
  EXPECT_EQ(ColourAt(Screen("start"), kCentreX - 2, kCentreY + 2), 9);
  EXPECT_EQ(ColourAt(Screen("clipped"), kCentreX - 2, kCentreY + 2), 12);
  const Image imported = Screen("imported");
  EXPECT_EQ(ReadText(imported, 70, 32, 13, 7), "file: CUT.xyz");
  EXPECT_EQ(AtomsField(imported), "atoms: 3  ");

  // Clipping the imported atoms gives the same atoms and the same cell again.
  fs::remove(work / "clip.xyz");
  Run(kOpenXyz + Click(60, 95) + Panel(kClipEntry) + Click(kCentreX, kCentreY) +
      Click(kCentreX + 100, kCentreY) + Click(kCentreX, kCentreY - 100) + Shot("empty"));
  const std::string again = test::ReadText(work / "clip.xyz");
  EXPECT_EQ(AtomLines(again), atoms);
  EXPECT_EQ(ParameterLine(again), ParameterLine(clip));
  EXPECT_EQ(Count(Screen("empty"), kLeft, kTop, kRight, kBottom, 9), 0);
  EXPECT_EQ(Count(Screen("empty"), kLeft, kTop, kRight, kBottom, 12), 0);
}

}  // namespace
}  // namespace zire
