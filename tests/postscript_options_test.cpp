// The PostScript options: the default page name and the ".PS" rule, the view reset, and the
// dialog driven by scripted clicks and keys: the style cycle, font size, labels, the rows
// that write a page, "Cancel", clicks on no row, the right button and Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "device/files.h"
#include "postscript/options.h"
#include "postscript/writer.h"
#include "postscript_support.h"
#include "render/redraw.h"        // Redraw
#include "shell/view_commands.h"  // ResetView, InitView
#include "support/e2e_support.h"
#include "ui/screen_save.h"
#include "view_fixture.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

TEST(PsOptionsTest, DefaultNameIsTheCellNameUpToItsPointAndPs) {
  struct Case {
    const char* cell;
    const char* page;
  };
  const Case cases[] = {
      {"QUARTZ.CEL", "QUARTZ.PS"}, {"quartz", "PS"},       {"", "PS"},
      {"A.B.CEL", "A.PS"},         {"SUB\\X.CEL", "X.PS"}, {"A\\B\\C.CEL", "B\\C.PS"}};
  for (const Case& c : cases) EXPECT_EQ(DefaultPsFileName(c.cell), c.page) << c.cell;
}

TEST(PsOptionsTest, NamesWithoutDotPsGetIt) {
  struct Case {
    const char* typed;
    const char* name;
  };
  const Case cases[] = {{"TEST", "TEST.PS"},      {"QUARTZ.PS", "QUARTZ.PS"}, {"A.PSX", "A.PSX"},
                        {"X.PS.OLD", "X.PS.OLD"}, {"a.ps", "a.ps.PS"},        {"PS", "PS.PS"}};
  for (const Case& c : cases) EXPECT_EQ(WithPsExtension(c.typed), c.name) << c.typed;
}

TEST(PsOptionsTest, ViewResetSetsStyleSizeLabelsAndHighlightOnly) {
  ResetPsOptions();
  PsOptions& o = CurrentPsOptions();
  o = PsOptions{3, 14, true, true, "KEEP.PS", 0.9f, -0.2f};
  ResetView();
  EXPECT_EQ(o.PsAtomStyle, 1);
  EXPECT_EQ(o.PsLabelSize, 6);
  EXPECT_FALSE(o.PsLabelsOn);
  EXPECT_FLOAT_EQ(o.PsHighlightX, 0.3f);
  EXPECT_FLOAT_EQ(o.PsHighlightY, 0.3f);
  EXPECT_TRUE(o.PsInColour);
  EXPECT_EQ(o.PsFileName, "KEEP.PS");
  ResetPsOptions();
}

// Screen points on the rows of the dialog.
const std::string kStyle = test::Click(500, 319), kFont = test::Click(500, 339),
                  kLabels = test::Click(500, 359), kGrey = test::Click(500, 379),
                  kColour = test::Click(500, 399), kCancel = test::Click(500, 419);

class PsDialogTest : public test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetWorkDir(dir.path);
    SetCell(10, 10, 10, 90, 90, 90);
    SetElement(26, 14, 1);
    Model().cellFileName = "QUARTZ.CEL";
    SetAtoms({Atom(0.5f, 0.5f, 0.5f, 26, "FE")});
    Redraw(9, 0, 0);
  }
  void TearDown() override {
    SetWorkDir(".");
    ViewTest::TearDown();
  }
  // Runs the dialog on a script of clicks and keys.
  void Dialog(const std::string& lines) {
    ASSERT_TRUE(test::StartScript(dir.path, lines));
    PostScriptOptions();
  }
  std::vector<std::string> Pages() const {
    std::vector<std::string> names;
    if (!fs::exists(dir.path / "PS")) return names;
    for (const auto& entry : fs::directory_iterator(dir.path / "PS")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  test::TempDir dir;
};

TEST_F(PsDialogTest, StyleCyclesAndCancelWritesNothing) {
  const std::vector<uint8_t> before(Graphics().pixels.begin(), Graphics().pixels.end());
  Dialog(kStyle + kStyle + kStyle + kStyle + kStyle + kCancel);
  const PsOptions& o = CurrentPsOptions();
  EXPECT_EQ(o.PsAtomStyle, 3);  // 2, 3, 1, 2, 3
  EXPECT_FALSE(View().PostScriptArmed);
  EXPECT_EQ(o.PsFileName, "QUARTZ.PS");  // the default name is set even so
  EXPECT_TRUE(Pages().empty());
  // The rows are gone and nothing was redrawn.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Graphics().pixels.begin()));
}

TEST_F(PsDialogTest, FontSizeLabelsAndColourWriteOnePage) {
  Dialog(kFont + test::Answer("12") + kLabels + kColour + test::Answer("TEST"));
  const PsOptions& o = CurrentPsOptions();
  EXPECT_EQ(o.PsLabelSize, 12);
  EXPECT_TRUE(o.PsLabelsOn);
  EXPECT_TRUE(o.PsInColour);
  EXPECT_EQ(o.PsFileName, "TEST.PS");
  EXPECT_FALSE(View().PostScriptArmed);
  ASSERT_EQ(Pages(), std::vector<std::string>{"TEST.PS"});
  const std::vector<std::string> lines =
      test::SceneLines(test::ReadText(dir.path / "PS" / "TEST.PS"));
  EXPECT_EQ(test::CountLines(lines, "/Times-Roman findfont 12.00 scalefont setfont"), 1);
  EXPECT_EQ(test::CountLines(lines, "281.000 184.000 moveto (FE) show"), 1);
  EXPECT_EQ(test::CountLines(lines, "281.000 184.000 10.000  0.167 20.000  0.300  0.300 coloratom"),
            1);
}

TEST_F(PsDialogTest, FontSizesBelowOneKeepTheSize) {
  // Empty, 0 and -4 keep 9; a font of size 0 would stop Ghostscript at the first letter.
  Dialog(kFont + test::Answer("9") + kFont + test::Answer("") + kFont + test::Answer("0") + kFont +
         test::Answer("-4") + kCancel);
  EXPECT_EQ(CurrentPsOptions().PsLabelSize, 9);
}

TEST_F(PsDialogTest, EmptyAnswerTakesTheDefaultNameInGrey) {
  CurrentPsOptions().PsInColour = true;
  Dialog(kGrey + test::Answer(""));
  EXPECT_FALSE(CurrentPsOptions().PsInColour);
  EXPECT_EQ(Pages(), std::vector<std::string>{"QUARTZ.PS"});
  const std::string text = test::ReadText(dir.path / "PS" / "QUARTZ.PS");
  EXPECT_NE(text.find(" 0.520 20.000  0.300  0.300 atom\r\n"), std::string::npos);
}

TEST_F(PsDialogTest, ClicksOnNoRowAreIgnoredAndRightButtonAndEnterAct) {
  // Between two rows, on the left edge, outside the rows (the pointer is held on them), then
  // the labels row with the right button, and Enter over "Cancel".
  Dialog(test::Click(500, 329) + test::Click(403, 359) + test::Click(100, 100) +
         test::Click(500, 359, "right") + "move 500 419\nkey Enter\n");
  EXPECT_TRUE(CurrentPsOptions().PsLabelsOn);
  EXPECT_FALSE(View().PostScriptArmed);
  EXPECT_TRUE(Pages().empty());
}

}  // namespace
}  // namespace zire
