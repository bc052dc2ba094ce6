// The file chooser: listing, layout, and choosing by scripted clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/failure.h"
#include "device/files.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "model/model.h"
#include "shell/open.h"   // OpenCellFile
#include "shell/state.h"  // ResetState
#include "support/test_support.h"
#include "ui/file_chooser.h"
#include "ui/panels.h"
#include "ui/screen_save.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

TEST(FileListTest, RowsAreAQuarterOfTheCountRoundedToEvenPlusOne) {
  struct Case {
    int count, rows;
  } cases[] = {{0, 1},  {1, 1},  {2, 1},    {3, 2},    {6, 3},   {10, 3},
               {14, 5}, {18, 5}, {125, 32}, {126, 33}, {151, 39}};
  for (const Case& c : cases) EXPECT_EQ(ListRows(c.count), c.rows) << c.count;
}

// The expected numbers follow ((x - 40) div 150) * rows + (y - 85) div 10. For (339, 124) with 3
// rows that is 1 * 3 + 3 = 6. The file count takes no part, so (600, 119) gives 12 even if the
// list holds 10 names, and ChooseFile has to turn such a number down.
TEST(FileListTest, NameUnderTheMouse) {
  struct Case {
    int x, y, rows, n;
  } cases[] = {
      {50, 97, 3, 1},    {40, 104, 3, 1},   {50, 105, 3, 2}, {189, 124, 3, 3},
      {190, 97, 3, 4},   {339, 124, 3, 6},  {340, 97, 3, 7}, {500, 97, 3, 10},
      {500, 105, 3, 11}, {600, 119, 3, 12}, {600, 99, 1, 4}, {60, 480, 39, 39},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameAt(c.x, c.y, c.rows), c.n) << c.x << "," << c.y << " rows " << c.rows;
  }
}

// A test first puts its files into a temporary working directory, then calls Script, then runs the
// chooser, which takes its clicks from the script. Script has to come before ExpectClosedCleanly
// because it fills `before`.
class ChooserTest : public ::testing::Test {
 protected:
  // Patterns such as "XYZ\\*.xyz" are relative, so the working directory must point at the
  // temporary folder before a listing is made.
  void SetUp() override {
    SetWorkDir(dir.path);
    ResetState();
  }
  // gtest runs TearDown ahead of the fixture's destructor, so the working directory has already
  // moved away when `dir` is destroyed.
  void TearDown() override {
    StopHeadless();
    SetWorkDir(".");
    ResetState();
  }
  // The content "x" is a filler: the chooser tests look at names and never read these files back.
  void Files(const std::string& folder, const std::vector<std::string>& names) {
    fs::create_directories(dir.path / folder);
    for (const auto& name : names) test::WriteText(dir.path / folder / name, "x");
  }
  // The zero in F01..F09 makes character-code order equal to number order up to F99, so name n of
  // the sorted list is file n.
  static std::vector<std::string> Numbered(int count, const char* extension) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
      names.push_back((i < 10 ? "F0" : "F") + std::to_string(i) + extension);
    }
    return names;
  }
  // May be called several times in one test, once per case; each call starts a new script and
  // repaints the screen. A failing ASSERT here leaves this helper, not the test that called it.
  void Script(const std::string& lines) {
    ASSERT_TRUE(test::StartScript(dir.path, lines));
    test::FreshScreen();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) PutPixel(x, y, (x * 5 + y * 3) % 16);
    }
    // Copied after the pattern is painted and before the chooser opens, because the live pixels go
    // on changing.
    before.assign(Graphics().pixels.begin(), Graphics().pixels.end());
  }
  // The chooser put back the screen, the cursor, the mouse range and the caller's viewport.
  void ExpectClosedCleanly(int viewportTop) {
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Graphics().pixels.begin()));
    EXPECT_EQ(MouseHideCounter(), 0);
    // While the list is open the mouse is held to the names, for example x 40 to 600 and y 97 to
    // 119 with three rows. Leaving that range in place would trap the mouse for the caller.
    const InputState& in = Input();
    EXPECT_EQ(in.xmin, 0);
    EXPECT_EQ(in.xmax, 639);
    EXPECT_EQ(in.ymin, 0);
    EXPECT_EQ(in.ymax, 479);
    EXPECT_TRUE(Saved().bands.empty());
    EXPECT_EQ(Graphics().vpTop, viewportTop);
  }
  std::string ShotPath(const char* name) { return (dir.path / name).string(); }
  test::TempDir dir;
  std::vector<uint8_t> before;
};

// Pixels of one colour in a screen box of a shot.
int CountColour(const test::Image& shot, int colour, int x1, int y1, int x2, int y2) {
  // Both corners of the box are included, and a matching pixel adds 1 because the comparison
  // converts to 0 or 1.
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += shot.At(x, y) == test::StandardRgb(colour);
  }
  return n;
}

// Capitals sort before small letters, "B10" before "B2" because '1' is below '2', and "a.xyz"
// before "ab.Xyz" because '.' is below 'b'. A.XYZ and a.xyz are separate files here, so the test
// needs a file system that tells case apart.
TEST_F(ChooserTest, ListingIsSortedByCharacterCodeWithoutHiddenFilesOrFolders) {
  Files("XYZ", {"b.xyz", "A.XYZ", "a.xyz", "B10.xyz", "B2.xyz", ".hidden.xyz", "c.txt", "ab.Xyz"});
  fs::create_directories(dir.path / "XYZ" / "folder.xyz");
  EXPECT_EQ(ListFiles("XYZ\\*.xyz"),
            (std::vector<std::string>{"A.XYZ", "B10.xyz", "B2.xyz", "a.xyz", "ab.Xyz", "b.xyz"}));
  // Case is ignored in the folder part as well as in the pattern: "xyz" finds XYZ, and "A*" finds
  // names starting with 'a'.
  EXPECT_EQ(ListFiles("xyz\\A*.XYZ"), (std::vector<std::string>{"A.XYZ", "a.xyz", "ab.Xyz"}));
  EXPECT_TRUE(ListFiles("NOPE\\*.xyz").empty());
}

TEST_F(ChooserTest, AtMost151NamesAreListed) {
  std::vector<std::string> all;
  // The names are created from N160 down to N001, so a listing cut off before sorting could keep
  // the wrong 151. The number is padded by dropping the leading 1: 1007 becomes "007".
  for (int i = 160; i >= 1; --i) all.push_back("N" + std::to_string(1000 + i).substr(1) + ".CEL");
  Files("CELL", all);  // N001.CEL .. N160.CEL
  std::vector<std::string> names = ListFiles("CELL\\*.CEL");
  ASSERT_EQ(names.size(), 151u);
  EXPECT_EQ(names.front(), "N001.CEL");
  EXPECT_EQ(names.back(), "N151.CEL");  // the first 151 in character-code order
}

// A click beside the names still closes the chooser, but returns false and leaves `name` as it
// was. At (500, 110) the number is 3 * 3 + 2 = 11, more than the 10 files, so there is no result.
TEST_F(ChooserTest, ClicksOnTenFilesInRowsOfThree) {
  Files("XYZ", Numbered(10, ".xyz"));  // columns of 3, 3, 3 and 1 names
  struct Case {
    const char* click;
    const char* name;  // nullptr: no result
  } cases[] = {
      {"click 60 100", "F01.xyz"},
      {"click 200 120", "F06.xyz"},  // column 2, row 3
      {"click 350 110", "F08.xyz"},  // column 3, row 2
      {"click 500 100", "F10.xyz"},  // column 4, row 1
      {"click 500 110", nullptr},    // column 4 below its last name
      {"click 350 119", "F09.xyz"},
      {"click 5 5", "F01.xyz"},            // the mouse cannot leave the list: (40, 97)
      {"click 630 470", nullptr},          // (600, 119): column 4, row 3
      {"click 200 120 right", "F06.xyz"},  // any button
  };
  for (const Case& c : cases) {
    Script(std::string(c.click) + "\n");
    std::string name = "OLD.XYZ";
    EXPECT_EQ(ChooseFile("XYZ\\*.xyz", name, 255), c.name != nullptr) << c.click;
    EXPECT_EQ(name, c.name ? c.name : "OLD.XYZ") << c.click;
    ExpectClosedCleanly(0);
  }
}

// With 6 / 4 = 1.5 rounded to 2, plus one, the names fill two columns of three. A click at (350,
// 100) means name 7 of 6 and gives nothing.
TEST_F(ChooserTest, SixFilesAlsoMakeThreeRows) {
  Files("XYZ", Numbered(6, ".xyz"));
  struct Case {
    const char* click;
    const char* name;
  } cases[] = {
      {"click 200 120", "F06.xyz"}, {"click 200 100", "F04.xyz"}, {"click 350 100", nullptr}};
  for (const Case& c : cases) {
    Script(std::string(c.click) + "\n");
    std::string name;
    EXPECT_EQ(ChooseFile("XYZ\\*.xyz", name, 255), c.name != nullptr) << c.click;
    EXPECT_EQ(name, c.name ? c.name : "") << c.click;
  }
}

TEST_F(ChooserTest, WindowHeadingAndNamesOnTheScreen) {
  Files("XYZ", Numbered(10, ".xyz"));
  // The shot has to come before the click, because the click closes the window.
  Script("wait 1\nshot " + ShotPath("list.png") + "\nclick 60 100\n");
  // Set after the pattern is painted, so that the chooser starts with the caller's origin 25 rows
  // down. Its window must still appear at screen row 70.
  UseStructureWindow();
  std::string name;
  EXPECT_TRUE(ChooseFile("XYZ\\*.xyz", name, 255));
  ExpectClosedCleanly(25);  // the caller's viewport again
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(dir.path / "list.png", shot));
  // Window at screen (25, 70), 590 x (3 * 12 + 25): yellow outline 2 pixels around it.
  EXPECT_EQ(shot.At(23, 68), test::StandardRgb(14));
  // Right edge 25 + 590 + 2 = 617, bottom edge 70 + 61 + 2 = 133.
  EXPECT_EQ(shot.At(617, 133), test::StandardRgb(14));
  EXPECT_EQ(shot.At(300, 134), test::StandardRgb(0));     // the shadow below it
  EXPECT_GT(CountColour(shot, 14, 50, 77, 120, 85), 20);  // heading "10 files"
  // Names in light grey at x 50 + 150 (c - 1), y 85 + 10 k; name 10 alone in column 4. The
  // mouse starts at the top left of its range, so name 1 is lit.
  EXPECT_GT(CountColour(shot, 10, 50, 95, 105, 102), 20);
  EXPECT_GT(CountColour(shot, 7, 50, 105, 105, 112), 20);
  EXPECT_GT(CountColour(shot, 7, 500, 95, 555, 102), 20);
  EXPECT_EQ(CountColour(shot, 7, 500, 105, 555, 122), 0);
  EXPECT_GT(CountColour(shot, 7, 350, 115, 405, 122), 20);
}

// Two names give one row, so the column alone picks the name. At x 400 the mouse is in column 3,
// name 3 of 2, and both names must be grey.
TEST_F(ChooserTest, NameUnderTheMouseLightsUpAndGoesBack) {
  Files("XYZ", {"ONE.xyz", "TWO.xyz"});  // one row, names in columns 1 and 2
  Script("move 60 98\nwait 1\nshot " + ShotPath("one.png") + "\nmove 210 98\nwait 1\nshot " +
         ShotPath("two.png") + "\nmove 400 98\nwait 1\nshot " + ShotPath("none.png") +
         "\nclick 100 98\n");
  std::string name;
  EXPECT_TRUE(ChooseFile("XYZ\\*.xyz", name, 255));
  EXPECT_EQ(name, "ONE.xyz");
  struct Case {
    const char* shot;
    int oneColour, twoColour;
  } cases[] = {{"one.png", 10, 7}, {"two.png", 7, 10}, {"none.png", 7, 10}};
  // Swaps the lit and the plain colour. Finding none of the other colour proves that the name was
  // redrawn completely, with no pixels left from its former state.
  auto other = [](int colour) { return colour == 10 ? 7 : 10; };
  for (const Case& c : cases) {
    test::Image shot;
    ASSERT_TRUE(test::ReadPng(dir.path / c.shot, shot));
    EXPECT_GT(CountColour(shot, c.oneColour, 50, 95, 105, 102), 20) << c.shot;
    EXPECT_EQ(CountColour(shot, other(c.oneColour), 50, 95, 105, 102), 0) << c.shot;
    EXPECT_GT(CountColour(shot, c.twoColour, 200, 95, 255, 102), 20) << c.shot;
    EXPECT_EQ(CountColour(shot, other(c.twoColour), 200, 95, 255, 102), 0) << c.shot;
  }
}

// No files still make one row, so the window is 12 + 25 = 37 high and its outline ends at 70 + 37
// + 2 = 109. The click means name 1 of 0 and gives no result.
TEST_F(ChooserTest, MissingDirectoryListsNothing) {
  Script("wait 1\nshot " + ShotPath("empty.png") + "\nclick 60 98\n");
  std::string name = "KEPT.xyz";
  EXPECT_FALSE(ChooseFile("XYZ\\*.xyz", name, 255));
  EXPECT_EQ(name, "KEPT.xyz");
  ExpectClosedCleanly(0);
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(dir.path / "empty.png", shot));
  EXPECT_EQ(shot.At(23, 68), test::StandardRgb(14));  // a window of one row: height 37
  EXPECT_EQ(shot.At(617, 109), test::StandardRgb(14));
  EXPECT_GT(CountColour(shot, 14, 50, 77, 110, 85), 20);  // "0 files"
}

// The name has 12 characters and the caller allows 8. It is refused as a whole rather than cut,
// since a cut name would mean a different file.
TEST_F(ChooserTest, NameLongerThanTheCallersRoomIsNoResult) {
  Files("XYZ", {"LONGNAME.xyz"});
  Script("click 60 98\n");
  std::string name = "OLD";
  EXPECT_FALSE(ChooseFile("XYZ\\*.xyz", name, 8));
  EXPECT_EQ(name, "OLD");
}

TEST_F(ChooserTest, LongNamesAreShownCutToTheirColumn) {
  const std::string longName = "A_NAME_OF_THIRTY_ONE_CHARACTERS.xyz";
  Files("XYZ", {longName, "B.xyz"});
  // The mouse rests on column 2 during the shot, so the long name is in plain grey and B.xyz is
  // lit.
  Script("move 200 98\nwait 1\nshot " + ShotPath("long.png") + "\nclick 60 98\n");
  std::string name;
  EXPECT_TRUE(ChooseFile("XYZ\\*.xyz", name, 255));
  EXPECT_EQ(name, longName);  // the whole name
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(dir.path / "long.png", shot));
  // 18 characters of 8 pixels take 144 columns, x 50 to 193.
  EXPECT_GT(CountColour(shot, 7, 50, 95, 193, 102), 100);  // 18 characters up to x 193
  EXPECT_EQ(CountColour(shot, 7, 194, 95, 199, 102), 0);   // then the gap to column 2
  EXPECT_GT(CountColour(shot, 10, 200, 95, 207, 102), 0);  // B.xyz, under the mouse
}

class OpenCellFileTest : public ChooserTest {
 protected:
  // The bundled tables and two bundled cells: NACL.CEL in column 1, QUARTZ.CEL in column 2.
  void SetUp() override {
    // The base class must run first: it sets the working directory and resets the model.
    ChooserTest::SetUp();
    const fs::path data = fs::path(ZIRE_SOURCE_DIR) / "data";
    for (const char* folder : {"CELL", "REPORT", "XYZ"}) fs::create_directories(dir.path / folder);
    fs::copy(data / "system", dir.path / "system", fs::copy_options::recursive);
    for (const char* cell : {"NACL.CEL", "QUARTZ.CEL"}) {
      fs::copy_file(data / "CELL" / cell, dir.path / "CELL" / cell);
    }
  }
};

TEST_F(OpenCellFileTest, ClickedCellFileIsLoaded) {
  struct Case {
    const char* click;
    const char* name;
    int sgnr;
  } cases[] = {{"click 60 98", "NACL.CEL", 225}, {"click 200 98", "QUARTZ.CEL", 154}};
  for (const Case& c : cases) {
    Script(std::string(c.click) + "\n");
    // Set by hand so that the check below shows that loading a cell clears it.
    Model().atomTable.built = true;
    OpenCellFile();
    EXPECT_EQ(Model().cellFileName, c.name);
    EXPECT_EQ(Model().cell.sgnr, c.sgnr);
    EXPECT_FALSE(Model().atomTable.built);
    EXPECT_FALSE(Model().genAtoms.empty());
    ExpectClosedCleanly(0);
  }
}

TEST_F(OpenCellFileTest, ClickBesideTheNamesReadsTheCurrentFileAgain) {
  Script("click 350 98\n");  // column 3: name 3 of 2
  // Only the name is set and nothing is loaded yet, so the 225 below can come only from reading
  // the file.
  Model().cellFileName = "NACL.CEL";
  EXPECT_TRUE(OpenCellFile());
  EXPECT_EQ(Model().cellFileName, "NACL.CEL");
  EXPECT_EQ(Model().cell.sgnr, 225);
}

// Here cellFileName is still empty after the reset in SetUp, so the fallback to the current file
// has nothing to read and the call returns false.
TEST_F(OpenCellFileTest, ClickBesideTheNamesWithNoCurrentFileLoadsNothing) {
  Script("click 350 98\n");
  EXPECT_FALSE(OpenCellFile());  // nothing to read again: the program goes on
  EXPECT_EQ(Model().cellFileName, "");
  EXPECT_TRUE(Model().genAtoms.empty());
  ExpectClosedCleanly(0);
}

}  // namespace
}  // namespace zire
