// The PostScript page of the current scene, written through the redraw: page set-up, title,
// atoms in painter's order with the cell edges and bonds between them, their page points,
// radii and bond starts matching the screen, perspective, stereo, clipped atoms, colour and
// grey, labels, the axis cross, the foot, and pages that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/files.h"
#include "postscript/options.h"
#include "postscript/page.h"
#include "postscript/writer.h"
#include "postscript_support.h"
#include "render/redraw.h"  // Redraw
#include "ui/text_format.h"
#include "view_fixture.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

class PsPageTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetWorkDir(dir.path);
    SetCell(20, 20, 20, 90, 90, 90);
    SetElement(26, 14, 2);  // radius 2: 10 points at zoom 10 and radius factor 0.5
    SetElement(8, 4, 1);
    SetElement(6, 7, 1);  // light grey: the grey procedures on colour pages
    CurrentPsOptions().PsFileName = "T.PS";
  }
  void TearDown() override {
    SetWorkDir(".");
    ViewTest::TearDown();
  }
  // An atom `dx`, `dy` view units right of and above the centre, `depth` units deep.
  static GenAtom AtomAt(float dx, float dy, float depth, int element, std::string label = "X") {
    return Atom(0.5f - depth / 20, 0.5f + dx / 20, 0.5f + dy / 20, element, std::move(label));
  }
  // Draws the screen, then writes the page as the dialog does, before the next picture;
  // returns its scene lines.
  std::vector<std::string> Page() {
    Redraw(9, 0, 0);
    View().PostScriptArmed = true;
    WritePostScriptPage();
    Redraw(9, 0, 0);
    EXPECT_FALSE(View().PostScriptArmed);
    text = test::ReadText(dir.path / "PS" / "T.PS");
    return test::SceneLines(text);
  }
  // The lines that call one of the prolog procedures, in order.
  static std::vector<std::string> Calls(const std::vector<std::string>& lines) {
    std::vector<std::string> calls;
    for (const std::string& line : lines) {
      for (const char* p : {" atom", " coloratom", " bond", " colorbond", " fdisc", " edisc",
                            " fdisc_c", " edisc_c", "setdash stroke"}) {
        const std::string end(p);
        if (line.size() >= end.size() &&
            line.compare(line.size() - end.size(), end.size(), end) == 0) {
          calls.push_back(line);
          break;
        }
      }
    }
    return calls;
  }
  // The kind of each drawing step: atom, bond or edge (a cell edge is a stroke of width 0.5
  // inside the scene, the axis cross excluded).
  static std::string Kinds(const std::vector<std::string>& lines) {
    std::string kinds;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      if (l.ends_with(" atom") || l.ends_with(" fdisc") || l.ends_with(" coloratom")) kinds += 'A';
      if (l.ends_with(" bond") || l.ends_with(" colorbond") || l.ends_with("setdash stroke")) {
        kinds += 'B';
      }
      if (l.starts_with("newpath 0.50") && !lines[i + 1].starts_with("30.000 30.000 moveto")) {
        kinds += 'E';
      }
    }
    return kinds;
  }
  test::TempDir dir;
  std::string text;
};

TEST_F(PsPageTest, APageOfOneAtomWithoutBoxOrBonds) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 0, 0, 26)});
  const std::vector<std::string> lines = Page();
  const std::string grey = FixedText(GreyOfColour(14), 6, 3);
  const std::vector<std::string> expected = {
      "gsave",
      "/Times-BoldItalic findfont 15.00 scalefont setfont",
      "0.00 setgray",
      "gsave",
      "50.000 766.000 moveto (ZIRE) show",
      "grestore",
      "grestore",
      "gsave",
      "30.000 200.000 translate",
      "/Times-Roman findfont 6.00 scalefont setfont",
      "281.000 184.000 10.000 " + grey + " 20.000  0.300  0.300 atom",
      // The axis cross: a points at the viewer, b right, c up, the longest 20 points.
      "0.00 setgray",
      "newpath 0.50  setlinewidth",
      "30.000 30.000 moveto 30.000 30.000 lineto  stroke",
      "0.00 setgray",
      "gsave",
      "30.000 30.000 moveto (a) show",
      "grestore",
      "0.00 setgray",
      "newpath 0.50  setlinewidth",
      "30.000 30.000 moveto 50.000 30.000 lineto  stroke",
      "0.00 setgray",
      "gsave",
      "50.000 30.000 moveto (b) show",
      "grestore",
      "0.00 setgray",
      "newpath 0.50  setlinewidth",
      "30.000 30.000 moveto 30.000 50.000 lineto  stroke",
      "0.00 setgray",
      "gsave",
      "30.000 50.000 moveto (c) show",
      "grestore",
      "grestore",
      "/Times-BoldItalic findfont 12.00 scalefont setfont",
      "gsave",
      "/LM  0.00 def",
      "/RM 598.00 def",
      "RM LM sub",
      "(T.PS) stringwidth pop sub",
      "2 div ",
      "50.00 moveto",
      "0.00 setgray",
      "(T.PS) show",
      "grestore",
      "/Times-Roman findfont 5.00 scalefont setfont",
      "gsave",
      "/LM  0.00 def",
      "/RM 598.00 def",
      "RM LM sub",
      "(" + PsStringText(TimeStamp()) + ") stringwidth pop sub",
      "2 div ",
      "40.00 moveto",
      "0.00 setgray",
      "(" + PsStringText(TimeStamp()) + ") show",
      "grestore",
      "showpage",
  };
  EXPECT_EQ(lines, expected);
  const std::vector<std::string> all = test::PageLines(text);
  EXPECT_EQ(all[0], "%!  " + std::string(kPsCreator));
  EXPECT_EQ(all[1], "%   " + TimeStamp());
  test::RenderPage(dir.path / "PS" / "T.PS", dir.path / "t.png");
}

TEST_F(PsPageTest, PagePointsFollowTheScreenWithYUpwards) {
  // Every atom's page point is its screen point moved to the page's centre (281, 184) with y
  // turned upwards, whatever the zoom, shifts and perspective.
  struct Case {
    float zoom;
    int shiftX, shiftY;
    bool perspective;
  };
  const Case cases[] = {
      {10, 0, 0, false}, {7, 50, 100, false}, {10, -30, -20, true}, {14, 0, 50, true}};
  View().ShowCellBox = false;
  for (const Case& c : cases) {
    SetAtoms({AtomAt(3.03f, -2.1f, 6, 26), AtomAt(-5.2f, 4.4f, -7, 26), AtomAt(0, 0, 0, 26)});
    View().Zoom = c.zoom;
    View().ShiftX = static_cast<int16_t>(c.shiftX);
    View().ShiftY = static_cast<int16_t>(c.shiftY);
    View().PerspectiveOn = c.perspective;
    const std::vector<std::string> calls = Calls(Page());
    ASSERT_EQ(calls.size(), 3u);
    const std::vector<ProjectedAtom>& screen = ProjectedAtoms();
    for (std::size_t k = 0; k < 3; ++k) {
      const AtomTable& t = Model().atomTable;
      const int r = AtomRadius(t.element[k + 1], t.pos[k + 1][0], c.zoom);
      const std::string want = FixedText(screen[k].X + 5, 6, 3) + " " +
                               FixedText(378 - screen[k].Y, 6, 3) + " " + FixedText(r, 6, 3);
      EXPECT_EQ(calls[k].substr(0, want.size()), want) << c.zoom << " " << k;
    }
  }
}

TEST_F(PsPageTest, BondsAndEdgesInPainterOrderWithTheScreenGeometry) {
  // The farther atom A, 4 units deep; the nearer atom B 6 units right and 4 units in front.
  SetAtoms({AtomAt(6, 0, -4, 26), AtomAt(0, 0, 4, 26)});
  Redraw(9, 0, 0);
  ASSERT_NEAR(Pos(1)[0], 4, 1e-5);  // A is atom 1 after the depth sort
  AddBond(1, 2);
  const std::vector<std::string> lines = Page();
  // s = arctan(arctan(0.6 / -0.8)) * 10 = -5.718: the start moves 4.57 points towards B;
  // width 4 * 135 / 139, times 2 / 3.5 for width code 2; grey of the bond colour 4.
  EXPECT_EQ(Calls(lines)[1], "285.000 184.000 341.000 184.000  2.220  0.120 bond");
  // The eight edges at the back corners (at least as deep as A) come before A, the bond
  // right after A, then B, and the four edges of the front face last.
  EXPECT_EQ(Kinds(lines), "EEEEEEEEABAEEEE");
  // Edges in grey: a white line of width 1 under each, then the cell colour at 0.5.
  const auto first = std::find(lines.begin(), lines.end(), "1.00 setgray");
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(first[1], "newpath 1.00  setlinewidth");
  EXPECT_EQ(first[3], "0.24 setgray");
  EXPECT_EQ(first[4], "newpath 0.50  setlinewidth");
  EXPECT_EQ(first[2].substr(first[2].find(" moveto")), first[5].substr(first[5].find(" moveto")));
  for (const BondRecord& b : Bonds().bondList) EXPECT_EQ(b.toDraw, 0);
}

TEST_F(PsPageTest, ConnectionsOfEveryStyleAndWidthInColourAndGrey) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(-6, 4, 0, 8), AtomAt(6, 4, 0, 8), AtomAt(-6, -4, 0, 8), AtomAt(6, -4, 0, 8)});
  Redraw(9, 0, 0);
  // Style k, width code k + 1, colour 9 + k, between pairs of atoms at the same depth.
  const int pairs[4][2] = {{1, 2}, {1, 3}, {2, 4}, {3, 4}};
  for (int k = 0; k < 4; ++k) {
    Bonds().connectionList.push_back(BondRecord{
        static_cast<int16_t>(pairs[k][0]), static_cast<int16_t>(pairs[k][1]), 1,
        static_cast<uint8_t>(k), static_cast<uint8_t>(9 + k), static_cast<uint8_t>(k + 1)});
  }
  for (bool colour : {true, false}) {
    CurrentPsOptions().PsInColour = colour;
    CurrentPsOptions().PsAtomStyle = 2;
    const std::vector<std::string> lines = Page();
    std::vector<std::string> bonds;
    for (const std::string& line : Calls(lines)) {
      if (!line.ends_with("fdisc") && !line.ends_with("fdisc_c")) bonds.push_back(line);
    }
    ASSERT_EQ(bonds.size(), 4u) << colour;
    // Width 4 at the centre depth; code 1 makes it 1.
    EXPECT_TRUE(bonds[0].ends_with(colour ? " 1.000  0.550 colorbond" : " 1.000  0.320 bond"))
        << bonds[0];
    EXPECT_TRUE(bonds[1].ends_with("[2 2] 0 setdash stroke"));
    EXPECT_TRUE(bonds[2].ends_with("[6 1 2 1] 0 setdash stroke"));
    EXPECT_TRUE(bonds[3].ends_with("[6 2] 0 setdash stroke"));
    // Dashed widths: 4 * 2 / 3.5, 4 * 3 / 2.5, 4 * 4 / 1.5 and their colours.
    const char* widths[] = {" 2.286 setlinewidth", " 4.800 setlinewidth", "10.667 setlinewidth"};
    for (int k = 0; k < 3; ++k) {
      const auto at = std::find(lines.begin(), lines.end(), bonds[k + 1]);
      const std::string& set = colour ? at[-2] : at[-1];
      EXPECT_NE(set.find(widths[k]), std::string::npos) << set;
      if (colour) {
        EXPECT_EQ(at[-1], ColourText(10 + k));
      } else {
        EXPECT_NE(set.find(FixedText(GreyOfColour(10 + k), 6, 3) + " setgray"), std::string::npos);
      }
    }
    test::RenderPage(dir.path / "PS" / "T.PS", dir.path / "c.png");
  }
}

TEST_F(PsPageTest, ColourPageDrawsGreyPaletteColoursWithGreyProcedures) {
  View().ShowCellBox = false;
  CurrentPsOptions().PsInColour = true;
  SetAtoms({AtomAt(-5, 0, 0, 6), AtomAt(5, 0, 0, 8)});
  Redraw(9, 0, 0);
  AddBond(1, 2);  // made with colour 4: kept for colour pages whatever BondColor is now
  CurrentSettings().BondColor = 2;
  std::vector<std::string> calls = Calls(Page());
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].ends_with(" 0.400 20.000  0.300  0.300 atom")) << calls[0];
  EXPECT_TRUE(calls[1].ends_with(" 0.890 colorbond")) << calls[1];
  EXPECT_TRUE(calls[2].ends_with(" 0.890 20.000  0.300  0.300 coloratom")) << calls[2];
  // On a grey page the bond takes the bond colour of now.
  CurrentPsOptions().PsInColour = false;
  calls = Calls(Page());
  EXPECT_TRUE(calls[1].ends_with(FixedText(GreyOfColour(2), 6, 3) + " bond")) << calls[1];
}

TEST_F(PsPageTest, AClippedAtomIsNeitherDrawnNorLabelledButItsBondsAre) {
  View().ShowCellBox = false;
  CurrentPsOptions().PsLabelsOn = true;
  SetAtoms({AtomAt(-5, 0, 0, 26, "FE1"), AtomAt(5, 0, 0, 26, "FE2")});
  Redraw(9, 0, 0);
  Model().atomTable.shown[1] = 0;
  AddBond(1, 2);
  const std::vector<std::string> lines = Page();
  const std::vector<std::string> calls = Calls(lines);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].starts_with("231.000 184.000 331.000 184.000")) << calls[0];  // from atom 1
  EXPECT_TRUE(calls[1].starts_with("331.000 184.000 10.000")) << calls[1];
  EXPECT_EQ(test::CountLines(lines, "231.000 184.000 moveto (FE1) show"), 0);
  EXPECT_EQ(test::CountLines(lines, "331.000 184.000 moveto (FE2) show"), 1);
}

TEST_F(PsPageTest, StereoWritesTwoPicturesAndKeepsTheOrientation) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 3, 0, 26)});
  Redraw(9, 0, 0);
  View().StereoOn = true;
  View().StereoZoom = 5;
  View().StereoAngle = 3;
  const ViewPoint before = Pos(1);
  const std::vector<std::string> lines = Page();
  EXPECT_EQ(Pos(1), before);
  const std::vector<std::string> calls = Calls(lines);
  ASSERT_EQ(calls.size(), 2u);
  // Turned by -3 degrees about the vertical axis the atom stays on it: 130 points either way.
  EXPECT_TRUE(calls[0].starts_with("411.000 199.000  5.000")) << calls[0];
  EXPECT_TRUE(calls[1].starts_with("151.000 199.000  5.000")) << calls[1];
  EXPECT_EQ(test::CountLines(lines, "30.000 30.000 moveto (a) show") +
                test::CountLines(lines, "30.000 30.000 moveto 30.000 30.000 lineto  stroke"),
            2);  // one axis cross
}

TEST_F(PsPageTest, LabelsAreTextWhateverTheyHoldAndTheSizeIsTheFont) {
  View().ShowCellBox = false;
  CurrentPsOptions().PsLabelsOn = true;
  CurrentPsOptions().PsLabelSize = 9;
  CurrentPsOptions().PsAtomStyle = 3;
  CurrentPsOptions().PsFileName = "T.PS";
  SetAtoms({AtomAt(-5, 0, 0, 26, "a)x("), AtomAt(5, 0, 0, 26, "\\b)")});
  const std::vector<std::string> lines = Page();
  EXPECT_EQ(lines[9], "/Times-Roman findfont 9.00 scalefont setfont");
  EXPECT_EQ(test::CountLines(lines, "231.000 184.000 moveto (a\\)x\\() show"), 1);
  EXPECT_EQ(test::CountLines(lines, "331.000 184.000 moveto (\\\\b\\)) show"), 1);
  const std::string words = test::PageText(dir.path / "PS" / "T.PS", dir.path / "t.txt");
  EXPECT_NE(words.find("a)x("), std::string::npos) << words;
  EXPECT_NE(words.find("\\b)"), std::string::npos) << words;
  EXPECT_NE(words.find("T.PS"), std::string::npos) << words;
}

TEST_F(PsPageTest, TheFolderIsMadeWhenMissing) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 0, 0, 26)});
  ASSERT_FALSE(fs::exists(dir.path / "PS"));
  Page();
  EXPECT_TRUE(fs::exists(dir.path / "PS" / "T.PS"));
  const std::vector<std::string> lines = test::PageLines(text);
  EXPECT_EQ(test::CountLines(lines, "showpage"), 1);
  EXPECT_TRUE(test::Balanced(test::SceneLines(text)));
}

TEST_F(PsPageTest, DoneOnlyForAPageThatWasWritten) {
  View().ShowCellBox = false;
  SetAtoms({AtomAt(0, 0, 0, 26)});
  Redraw(9, 0, 0);
  // Written: "Done !" for one second.
  View().PostScriptArmed = true;
  int64_t start = MonotonicMs();
  WritePostScriptPage();
  EXPECT_EQ(MonotonicMs() - start, 1000);
  EXPECT_TRUE(fs::exists(dir.path / "PS" / "T.PS"));
  // Not written ("PS\T.PS" is a folder): the waiting message with its two pauses, no
  // "Done !", and the folder stays as it was.
  fs::remove(dir.path / "PS" / "T.PS");
  fs::create_directory(dir.path / "PS" / "T.PS");
  ASSERT_TRUE(test::StartScript(dir.path, "click 320 240\n"));
  View().PostScriptArmed = true;
  start = MonotonicMs();
  WritePostScriptPage();
  EXPECT_EQ(MonotonicMs() - start, 2000);
  EXPECT_FALSE(View().PostScriptArmed);
  EXPECT_TRUE(fs::is_directory(dir.path / "PS" / "T.PS"));
  EXPECT_TRUE(fs::is_empty(dir.path / "PS" / "T.PS"));
}

}  // namespace
}  // namespace zire
