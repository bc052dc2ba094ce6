// PostScript pages written by the program run headless: the "PS-file" dialog armed by clicks,
// pages of real structures in grey and colour, with spheres, filled and empty discs, labels,
// stereo and perspective, each rendered by Ghostscript in safe mode and compared with what
// the page says; and a page that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "postscript_support.h"
#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The "PS-file" button and the rows of its dialog.
const std::string kPsFile = Click(596, 462);
const std::string kStyleRow = Click(500, 319), kLabelsRow = Click(500, 359),
                  kGreyRow = Click(500, 379), kColourRow = Click(500, 399);

// One call of a prolog procedure: its numbers and its name.
struct Call {
  std::vector<double> numbers;
  std::string name;
};

std::vector<Call> Calls(const std::vector<std::string>& lines, const std::string& name) {
  std::vector<Call> calls;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    Call call;
    for (std::string word; words >> word;) {
      try {
        std::size_t used = 0;
        call.numbers.push_back(std::stod(word, &used));
        if (used != word.size()) call.name = word;
      } catch (const std::exception&) {
        call.name = word;
      }
    }
    if (call.name == name) calls.push_back(call);
  }
  return calls;
}

class PsE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    Configure(0.5, 3);  // radius 1 A times 0.5: about 18 points in a cell of 5.6 A
  }
  // The page's scene lines, after checking the page as a whole: CR LF lines, one
  // "showpage" at the end, gsave and grestore balanced after the prolog.
  std::vector<std::string> Page(const std::string& name) {
    page = work / "PS" / name;
    const std::string text = test::ReadText(page);
    bool crlf = false;
    const std::vector<std::string> lines = PageLines(text, &crlf);
    EXPECT_TRUE(crlf) << name;
    EXPECT_EQ(CountLines(lines, "showpage"), 1) << name;
    EXPECT_EQ(lines.empty() ? "" : lines.back(), "showpage") << name;
    const std::vector<std::string> scene = SceneLines(text);
    EXPECT_TRUE(Balanced(scene)) << name;
    return scene;
  }
  Image Render() { return RenderPage(page, dir.path / "page.png"); }
  fs::path page;
};

bool Dark(std::array<uint8_t, 3> c) {
  return c[0] < 100 && c[1] < 100 && c[2] < 100;
}

TEST_F(PsE2eTest, GreySpheresOfRockSalt) {
  Run(kPsFile + Shot("dialog") + kGreyRow + Answer("") + Shot("after"), "nacl");
  // The dialog's six rows, in light cyan on dark grey.
  const Image dialog = Screen("dialog");
  EXPECT_EQ(ReadText(dialog, 483, 315, 7, 3), "spheres");
  EXPECT_EQ(ReadText(dialog, 471, 335, 10, 3), "Fontsize 6");
  EXPECT_EQ(ReadText(dialog, 475, 355, 9, 3), "No Labels");
  EXPECT_EQ(ReadText(dialog, 467, 375, 11, 3), "Black/White");
  EXPECT_EQ(ReadText(dialog, 491, 395, 5, 3), "Color");
  EXPECT_EQ(ReadText(dialog, 487, 415, 6, 3), "Cancel");
  // The picture is back after the page.
  EXPECT_EQ(AtomsField(Screen("after")), "atoms: 27 ");
  const std::vector<std::string> scene = Page("NACL.PS");
  const std::vector<Call> atoms = Calls(scene, "atom");
  ASSERT_EQ(atoms.size(), 27u);
  EXPECT_EQ(Calls(scene, "coloratom").size(), 0u);
  const Image image = Render();
  // The nearest atom is drawn last: its sphere is shaded grey around the point the page
  // gives, inside its black outline; the paper beyond the structure stays white.
  const Call& near = atoms.back();
  const double x = near.numbers[0], y = near.numbers[1], r = near.numbers[2];
  const auto centre = Rgb(image, ScenePixel(static_cast<int>(x), static_cast<int>(y)));
  EXPECT_TRUE(IsGrey(centre));
  EXPECT_FALSE(IsWhite(centre));
  EXPECT_FALSE(Dark(centre));
  EXPECT_TRUE(IsWhite(Rgb(image, {550, 100})));
  bool rim = false;
  for (int d = -1; d <= 1; ++d) {
    rim = rim || Dark(Rgb(image, ScenePixel(static_cast<int>(x + r) + d, static_cast<int>(y))));
  }
  EXPECT_TRUE(rim);
  // The title at the top left is black text.
  int ink = 0;
  for (int py = 60; py < 80; ++py) {
    for (int px = 50; px < 100; ++px) ink += Dark(image.At(px, py));
  }
  EXPECT_GT(ink, 20);
  const std::string words = PageText(page, dir.path / "page.txt");
  EXPECT_NE(words.find("ZIRE"), std::string::npos) << words;
  EXPECT_NE(words.find("NACL.PS"), std::string::npos) << words;
}

TEST_F(PsE2eTest, ColourDiscsWithLabelsInPerspective) {
  // Perspective on, filled discs, labels on, a colour page named by the user.
  Run(Panel(kPerspectiveEntry) + kPsFile + kStyleRow + kLabelsRow + kColourRow + Answer("QCOL"),
      "quartz");
  const std::vector<std::string> scene = Page("QCOL.PS");
  const std::vector<Call> discs = Calls(scene, "fdisc_c");
  ASSERT_GT(discs.size(), 10u);
  EXPECT_EQ(Calls(scene, "atom").size() + Calls(scene, "coloratom").size(), 0u);
  // Perspective: nearer atoms larger than farther ones.
  EXPECT_GT(discs.back().numbers[2], discs.front().numbers[2]);
  // Every atom labelled at its centre.
  int labels = 0;
  for (const std::string& line : scene)
    labels += line.ends_with(") show") && line.find("(O") != std::string::npos;
  EXPECT_GT(labels, 0);
  const Image image = Render();
  // Silicon and oxygen have colour 12 (light red): hue 0, saturation 0.8. Left of the
  // nearest disc's centre (its label runs to the right) the page is that red.
  const Call& near = discs.back();
  EXPECT_EQ(near.numbers[3], 0);
  const auto red = Rgb(image, ScenePixel(static_cast<int>(near.numbers[0] - near.numbers[2] / 2),
                                         static_cast<int>(near.numbers[1])));
  EXPECT_GT(red[0], 240);
  EXPECT_LT(red[1], 80);
  EXPECT_LT(red[2], 80);
  const std::string words = PageText(page, dir.path / "page.txt");
  EXPECT_NE(words.find("Si"), std::string::npos) << words;
  EXPECT_NE(words.find("QCOL.PS"), std::string::npos) << words;
}

TEST_F(PsE2eTest, EmptyDiscsOfAStereoPair) {
  Run(kStereo + kPsFile + kStyleRow + kStyleRow + kGreyRow + Answer("PAIR"), "nacl");
  const std::vector<std::string> scene = Page("PAIR.PS");
  const std::vector<Call> discs = Calls(scene, "edisc");
  ASSERT_EQ(discs.size(), 2 * 27u);
  // The right-hand picture first, then the left-hand one, 260 points apart about the centre
  // 281; one axis cross.
  double right = 0, left = 0;
  for (std::size_t k = 0; k < 27; ++k)
    right += discs[k].numbers[0], left += discs[k + 27].numbers[0];
  EXPECT_NEAR(right / 27, 281 + 130, 3);
  EXPECT_NEAR(left / 27, 281 - 130, 3);
  int crosses = 0;
  for (const std::string& line : scene) crosses += line.ends_with("moveto (c) show");
  EXPECT_EQ(crosses, 1);
  const Image image = Render();
  // The nearest disc of the left picture: white inside, a black rim.
  const Call& near = discs.back();
  const int x = static_cast<int>(near.numbers[0]), y = static_cast<int>(near.numbers[1]);
  const int r = static_cast<int>(near.numbers[2]);
  EXPECT_TRUE(IsWhite(Rgb(image, ScenePixel(x, y))));
  bool rim = false;
  for (int d = -1; d <= 1; ++d) rim = rim || Dark(Rgb(image, ScenePixel(x - r + d, y)));
  EXPECT_TRUE(rim);
}

// "connect A-B" from the front atom at the centre of rock salt to a neighbour (dx, dy pixels
// away), with width code and style k + 1 and k, in colour 9 + k.
std::string Connection(int k, int dx, int dy) {
  constexpr int kSampleX[] = {45, 105, 167, 232};
  return Panel(11) + Click(kCentreX, kCentreY) + Click(kCentreX + dx, kCentreY + dy) +
         Click(20 + 15 * (9 + k) + 7, 450) + Click(kSampleX[k], 425) + Click(kSampleX[k], 436) +
         Click(300, 450);
}

TEST_F(PsE2eTest, ConnectionsOfEveryStyleAndWidthOnAColourPage) {
  Run(Connection(0, 100, 0) + Connection(1, -100, 0) + Connection(2, 0, -100) +
          Connection(3, 0, 100) + kPsFile + kColourRow + Answer("STYLES"),
      "nacl");
  const std::vector<std::string> scene = Page("STYLES.PS");
  // One solid stick (width code 1) and one dashed line of every other style.
  EXPECT_EQ(Calls(scene, "colorbond").size(), 1u);
  for (const char* dash :
       {"[2 2] 0 setdash stroke", "[6 1 2 1] 0 setdash stroke", "[6 2] 0 setdash stroke"}) {
    int lines = 0;
    for (const std::string& line : scene) lines += line.ends_with(dash);
    EXPECT_EQ(lines, 1) << dash;
  }
  // Widths 2, 3 and 4 scale the dashed lines by 2 / 3.5, 3 / 2.5 and 4 / 1.5 of the width
  // the stick would have at the bond's depth (the same for the three: one depth).
  std::vector<double> widths;
  for (const std::string& line : scene) {
    if (line.starts_with("gsave newpath") && line.ends_with("setlinewidth ")) {
      widths.push_back(std::stod(line.substr(13)));
    }
  }
  ASSERT_EQ(widths.size(), 3u);
  std::sort(widths.begin(), widths.end());
  EXPECT_NEAR(widths[1] / widths[0], (3 / 2.5) / (2 / 3.5), 0.01);
  EXPECT_NEAR(widths[2] / widths[0], (4 / 1.5) / (2 / 3.5), 0.01);
  Render();  // no Ghostscript error
}

TEST_F(PsE2eTest, ALabelWithParenthesesIsTextAndRunsNothing) {
  Cell("PAREN.CEL",
       "CELL  10 10 10 90 90 90\r\nNATOM    2\r\na)x(  6  0.3  0.5  0.5  0.0\r\n"
       "\\)(  26  0.7  0.5  0.5  0.0\r\nRGNR    1\r\n");
  Run(kPsFile + kLabelsRow + kColourRow + Answer("(P)"), "paren");
  const std::vector<std::string> scene = Page("(P).PS");
  EXPECT_EQ(Calls(scene, "coloratom").size() + Calls(scene, "atom").size(), 2u);
  Render();
  const std::string words = PageText(page, dir.path / "page.txt");
  EXPECT_NE(words.find("a)x("), std::string::npos) << words;
  EXPECT_NE(words.find("\\)("), std::string::npos) << words;
  EXPECT_NE(words.find("(P).PS"), std::string::npos) << words;
}

TEST_F(PsE2eTest, APageThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  // "PS" is a file here, so no page can be written into it.
  test::WriteText(work / "PS", "not a folder");
  RunRefused(kPsFile + kGreyRow + Answer("") + "wait 0\n" + Shot("message") + Click(320, 240) +
                 Shot("after"),
             "nacl", "zire: PS/NACL.PS cannot be written\n");
  EXPECT_EQ(test::ReadText(work / "PS"), "not a folder");
  const Image message = Screen("message");
  const std::string text = "PS\\NACL.PS cannot be written";
  bool found = false;
  for (int x = 150; x < 300 && !found; ++x) found = ReadText(message, x, 340, 28, 11) == text;
  EXPECT_TRUE(found);
  EXPECT_EQ(AtomsField(Screen("after")), "atoms: 27 ");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(work)) {
    left.push_back(entry.path().filename().string());
  }
  for (const std::string& name : left) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace
}  // namespace zire
