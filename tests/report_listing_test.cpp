// The on-screen cell listing: its title, values and label places, the pages, and the panel
// driven by scripted clicks: page turning, button colours, never a pixel outside the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/input.h"  // Input: the mouse range
#include "model/model.h"
#include "report/cell_listing.h"
#include "settings/element_table.h"
#include "settings/settings.h"
#include "settings_fixture.h"
#include "support/e2e_support.h"  // ReadText, ColourAt, Differences

namespace zire {
namespace {

using test::ColourAt;
using test::Image;

// Screen points of the page buttons and the panel's saved rectangle.
const std::string kMinus = test::Click(475, 397), kPlus = test::Click(495, 397);
const std::string kClose = test::Click(480, 397, "right");
constexpr int kPanelLeft = 120, kPanelTop = 90 + 25, kPanelRight = 520, kPanelBottom = 390 + 25;

class ListingTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    for (int z = 1; z <= kElementCount; ++z) Elements().entry[z].color = DefaultElementColor(z);
    ModelState& m = Model();
    m.cellFileName = "NACL.CEL";
    m.cell = CellParams{5.64f, 5.64f, 5.64f, 90,          90,        90,       2,
                        8,     6,     225,   179.406144f, 233.7712f, 2.163679f};
    m.sgBlock.symbol = " F m -3 m";
  }
  void TearDown() override { SettingsTest::TearDown(); }
  // `count` atoms "A1", "A2", ... in file order, carbon and iron taking turns (atom 1 is
  // carbon); the list is newest first.
  static void Atoms(int count) {
    AsymAtomList& list = Model().asymAtoms;
    list.clear();
    for (int i = 1; i <= count; ++i) {
      AsymAtom atom;
      atom.index = static_cast<int16_t>(i);
      atom.label = ("A" + std::to_string(i) + "   ").substr(0, 4);
      atom.element = i % 2 == 1 ? 6 : 26;
      list.insert(list.begin(), atom);
    }
    Model().cell.natom = static_cast<int16_t>(count);
  }
  // Pixels outside the saved rectangle that differ from the screen before the listing.
  int ChangedOutsidePanel(const Image& shot) const {
    int changed = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (x >= kPanelLeft && x <= kPanelRight && y >= kPanelTop && y <= kPanelBottom) continue;
        changed += ColourAt(shot, x, y) != before[static_cast<size_t>(y * 640 + x)];
      }
    }
    return changed;
  }
  // Label (screen) at a place of a label page.
  static std::string LabelAt(const Image& shot, const LabelPlace& p, int colour) {
    return test::ReadText(shot, p.x, p.y + 25, 3, colour);
  }
};

TEST_F(ListingTest, TitleTakesTenCharactersOfTheFileName) {
  struct Case {
    const char *cell, *xyz, *title;
  } cases[] = {
      {"NACL.CEL", "", "NACL.CEL"},
      {"ABCDEFGHIJKLMN", "", "ABCDEFGHIJ"},   // fourteen characters
      {"SUB\\QUARTZ.CEL", "", "QUARTZ.CEL"},  // the part after the first "\"
      {"A\\B\\CDEFGHIJKLM", "", "B\\CDEFGHIJ"},
      {"", "", ""},
      {"NACL.CEL", "PAIR.xyz", "PAIR.xyz"},  // an imported structure names its own file
  };
  for (const Case& c : cases) {
    Model().cellFileName = c.cell;
    Model().xyzFileName = c.xyz;
    EXPECT_EQ(ListingTitle(), std::string("LIST ON CELL CONTENTS FOR ") + c.title) << c.cell;
  }
}

TEST_F(ListingTest, ValuesAreWrittenAsShown) {
  ListingValues v = CellListingValues();
  EXPECT_EQ(v.spacegroup, "225 -> F m -3 m");
  EXPECT_EQ(v.crystalSystem, "CUBIC");
  EXPECT_EQ(v.a, "5.640 ");
  EXPECT_EQ(v.c, "5.640 ");
  EXPECT_EQ(v.beta, "90.000 ");
  EXPECT_EQ(v.volume, "179.406 ");
  EXPECT_EQ(v.mass, "233.771 ");
  EXPECT_EQ(v.density, "2.164 ");
  EXPECT_EQ(v.ncell, "8 ");
  CellParams& c = Model().cell;
  c.a = -1.0f;     // a negative number keeps its sign
  c.b = 12345.5f;  // wider than six characters: takes the room it needs
  c.gamma = 0.0f;
  c.sgnr = 167, c.crystal_system = 5;
  v = CellListingValues();
  EXPECT_EQ(v.a, "-1.000 ");
  EXPECT_EQ(v.b, "12345.500 ");
  EXPECT_EQ(v.gamma, "0.000 ");
  EXPECT_EQ(v.crystalSystem, "TRIGONAL");
  // An imported structure: space group 1 of its own, not the symbol of the last cell file.
  Model().xyzFileName = "PAIR.xyz";
  c.sgnr = 1, c.crystal_system = 1;
  v = CellListingValues();
  EXPECT_EQ(v.spacegroup, "1 ->");
  EXPECT_EQ(v.crystalSystem, "TRICLINIC");
}

TEST_F(ListingTest, LabelPlacesAndPages) {
  struct Place {
    int k, page, x, y;
  } places[] = {
      {0, 2, 140, 146},   {19, 2, 140, 355},  {20, 2, 190, 146},  {24, 2, 190, 190},
      {139, 2, 440, 355}, {140, 3, 140, 146}, {159, 3, 140, 355}, {299, 4, 140, 355},
  };
  for (const Place& p : places) {
    LabelPlace got = ListingLabelPlace(p.k);
    EXPECT_EQ(got.page, p.page) << p.k;
    EXPECT_EQ(got.x, p.x) << p.k;
    EXPECT_EQ(got.y, p.y) << p.k;
    // A label of four characters with its shadow stays inside the content area.
    EXPECT_LE(got.x + 32, 511) << p.k;
    EXPECT_LE(got.y + 8, 365) << p.k;
  }
  struct Count {
    int atoms;
    const char* xyz;
    int pages;
  } counts[] = {{0, "", 2},   {25, "", 2},  {140, "", 2},
                {141, "", 3}, {300, "", 4}, {25, "A.XYZ", 1}};
  for (const Count& c : counts) {
    Atoms(c.atoms);
    Model().xyzFileName = c.xyz;
    EXPECT_EQ(ListingPageCount(), c.pages) << c.atoms << " " << c.xyz;
  }
}

TEST_F(ListingTest, PageOneShowsTheCellAndClosingPutsThePictureBack) {
  OpenOnPattern(ShotLine("page1.png") + kMinus + ShotLine("minus.png") + kClose);
  UseWholeScreen();
  ShowCellListing();
  Image page = Read("page1.png");
  EXPECT_EQ(test::ReadText(page, 184, 125, 34, 13), "LIST ON CELL CONTENTS FOR NACL.CEL");
  struct Row {
    int y;
    const char *caption, *value;
  } rows[] = {
      {120, "Spacegroup              : ", "225 -> F m -3 m"},
      {135, "Crystal System          : ", "CUBIC"},
      {150, "Lattice Constants  [\x8F]    ", ""},
      {165, "                     a  : ", "5.640"},
      {210, "Angles             [\xF8]    ", ""},
      {255, "                 gamma  : ", "90.000"},
      {285, "Cell Volume      [\x8F^3]  : ", "179.406"},
      {300, "Rel. Mass of Unit Cell  : ", "233.771"},
      {315, "Density       [g/cm^3]  : ", "2.164"},
      {330, "Atoms per Unit Cell     : ", "8"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(test::ReadText(page, 130, r.y + 25, 26, 10), r.caption) << r.y;
    const int n = static_cast<int>(std::string(r.value).size()) + 1;
    EXPECT_EQ(test::ReadText(page, 350, r.y + 25, n, 11), std::string(r.value) + " ") << r.y;
  }
  // The panel: frame in yellow, content in dark grey; "-" in light cyan, "+" in yellow.
  EXPECT_EQ(ColourAt(page, 122, 92 + 25), 14);
  EXPECT_EQ(ColourAt(page, 516, 386 + 25), 14);
  EXPECT_EQ(ColourAt(page, 500, 200), 8);
  EXPECT_GT(test::Count(page, 472, 393, 479, 400, 11), 0);
  EXPECT_GT(test::Count(page, 492, 393, 499, 400, 14), 0);
  EXPECT_EQ(ChangedOutsidePanel(page), 0);
  // "-" on page 1 changes nothing.
  EXPECT_EQ(test::Differences(page, Read("minus.png")), 0);
  // Closed: the picture, the viewport and the mouse range as they were.
  EXPECT_TRUE(ScreenAsBefore());
  EXPECT_EQ(Graphics().vpTop, 25);
  EXPECT_EQ(Input().xmin, 0);
  EXPECT_EQ(Input().xmax, 639);
  EXPECT_EQ(Input().ymin, 0);
  EXPECT_EQ(Input().ymax, 479);
  EXPECT_EQ(MouseHideCounter(), 0);
  EXPECT_FALSE(Saved().slots[0].full);
}

TEST_F(ListingTest, PageTwoShowsTheLabelsInTheirElementColours) {
  Atoms(25);
  // While the panel is open the mouse stays on the two buttons: a click far to the right
  // lands on "+".
  OpenOnPattern(ShotLine("confined.png") + test::Click(600, 100) + ShotLine("page2.png") + kPlus +
                ShotLine("again.png") + kMinus + ShotLine("back.png") + "key Enter\n");
  ShowCellListing();
  Image page2 = Read("page2.png");
  // Newest first: the k-th label is atom 25 - k; odd atoms carbon (12), even ones iron (14).
  for (int k = 0; k < 25; ++k) {
    const int atom = 25 - k;
    const std::string label = ("A" + std::to_string(atom) + " ").substr(0, 3);
    EXPECT_EQ(LabelAt(page2, ListingLabelPlace(k), atom % 2 == 1 ? 12 : 14), label) << k;
  }
  EXPECT_EQ(ListingLabelPlace(20).x, 190);  // the sixth label of the second column
  // Page 1's values are gone; "-" now acts (yellow) and "+" does not.
  EXPECT_EQ(test::Count(page2, 350, 145, 511, 362, 11), 0);
  EXPECT_GT(test::Count(page2, 472, 393, 479, 400, 14), 0);
  EXPECT_GT(test::Count(page2, 492, 393, 499, 400, 11), 0);
  EXPECT_EQ(ChangedOutsidePanel(page2), 0);
  EXPECT_EQ(test::Differences(page2, Read("again.png")), 0);  // "+" on the last page
  EXPECT_EQ(test::Differences(Read("confined.png"), Read("back.png")), 0);
  EXPECT_TRUE(ScreenAsBefore());  // Enter closes like the right button
}

TEST_F(ListingTest, MoreLabelsThanAPageGoOnTheNextPagesInsideThePanel) {
  Atoms(300);
  std::string script = ShotLine("p1.png");
  for (int page = 2; page <= 4; ++page)
    script += kPlus + ShotLine("p" + std::to_string(page) + ".png");
  script += kPlus + ShotLine("p5.png") + kMinus + ShotLine("p3.png") + kClose;
  OpenOnPattern(script);
  ShowCellListing();
  for (int page = 2; page <= 4; ++page) {
    Image shot = Read("p" + std::to_string(page) + ".png");
    EXPECT_EQ(ChangedOutsidePanel(shot), 0) << page;
    // Inside the panel, right of the content area and under it nothing but the frame, the
    // buttons and the grey fill.
    EXPECT_EQ(test::Count(shot, 512, 145, 514, 390, 8), 3 * 246) << page;
    for (int k = (page - 2) * kLabelsPerPage; k < std::min(300, (page - 1) * kLabelsPerPage); ++k) {
      const int atom = 300 - k;
      EXPECT_EQ(LabelAt(shot, ListingLabelPlace(k), atom % 2 == 1 ? 12 : 14),
                ("A" + std::to_string(atom) + " ").substr(0, 3))
          << k;
    }
  }
  // Page 3 is a middle page: both buttons act.
  Image p3 = Read("p3.png");
  EXPECT_GT(test::Count(p3, 472, 393, 479, 400, 14), 0);
  EXPECT_GT(test::Count(p3, 492, 393, 499, 400, 14), 0);
  // "+" on the last page stays there; "-" goes back to page 3.
  EXPECT_EQ(test::Differences(Read("p4.png"), Read("p5.png")), 0);
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(ListingTest, AnImportedStructureShowsPageOneOnly) {
  Atoms(5);  // left from an earlier cell file
  Model().xyzFileName = "PAIR.xyz";
  OpenOnPattern(ShotLine("page1.png") + kPlus + ShotLine("plus.png") +
                "click 495 397 middle\nkey x\n" + ShotLine("other.png") + kClose);
  ShowCellListing();
  Image page1 = Read("page1.png");
  EXPECT_EQ(test::ReadText(page1, 184, 125, 34, 13), "LIST ON CELL CONTENTS FOR PAIR.xyz");
  // Neither button acts: both light cyan.
  EXPECT_EQ(test::Count(page1, 492, 393, 499, 400, 14), 0);
  EXPECT_GT(test::Count(page1, 492, 393, 499, 400, 11), 0);
  EXPECT_EQ(test::Differences(page1, Read("plus.png")), 0);
  EXPECT_EQ(test::Differences(page1, Read("other.png")), 0);
  EXPECT_TRUE(ScreenAsBefore());
}

}  // namespace
}  // namespace zire
