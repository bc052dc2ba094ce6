// The editor's form driven by scripted clicks and keys: what it shows, the boxes, the page
// buttons, table mode, saving, "new", "*.cel", and files that cannot be read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/files.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "device/mouse.h"
#include "editor/edit_buffer.h"
#include "editor/editor.h"
#include "model/model.h"
#include "shell/state.h"  // ResetState
#include "support/e2e_support.h"
#include "ui/rounding.h"
#include "ui/screen_save.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using test::Answer;
using test::Click;

constexpr std::string_view kTwoAtoms =
    "CELL  5.64020  5.64020  5.64020  90.000  90.000  90.000\r\n"
    "NATOM    2\r\n"
    "Na    11  0.000000  0.000000  0.000000  0.0\r\n"
    "Cl    17  0.500000  0.500000  0.500000  0.0\r\n"
    "RGNR  225\r\n";

// Screen points of the form.
const std::string kCancel = Click(570, 65), kOkay = Click(570, 90);
const std::string kBoxA = Click(75, 65), kBoxNatom = Click(470, 90);
const std::string kMinus = Click(621, 200), kPlus = Click(621, 350);
const std::string kOpen = Click(270, 445), kSaveAs = Click(370, 445), kSave = Click(470, 445),
                  kNew = Click(570, 445);
const std::string kTableMode = Click(300, 300, "right");
const std::string kLeaveTable = Click(300, 300, "right");

// A cell of the table: line 1..28 of the page, column 1..6.
std::string Cell(int line, int column) {
  return Click(27 + 100 * (column - 1) + 50, 140 + 10 * (line - 1) + 5);
}

// Characters drawn in `colour` at screen (x, y), read back from the frame buffer.
std::string ScreenText(int x, int y, int length, int colour) {
  std::string text;
  const auto& px = Graphics().pixels;
  for (int i = 0; i < length; ++i) {
    std::array<uint8_t, 8> cell{};
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (px[static_cast<size_t>((y + row) * kScreenWidth + x + 8 * i + col)] == colour) {
          cell[row] = static_cast<uint8_t>(cell[row] | (0x80 >> col));
        }
      }
    }
    char found = '?';
    for (int code = 32; code < 256 && found == '?'; ++code) {
      if (Glyph(static_cast<uint8_t>(code)) == cell) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

// The text of `length` characters centred in the value box at structure-window (x, y).
std::string BoxText(int x, int y, int length) {
  int off = RoundHalfEven(80 - 8 * length, 2);
  return ScreenText(x + off + 1, y + 25 + 5, length, 11);
}

class EditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWorkDir(dir.path);
    fs::create_directories(dir.path / "CELL");
    ResetState();
    test::WriteText(dir.path / "CELL" / "A.CEL", std::string(kTwoAtoms));
  }
  void TearDown() override {
    StopHeadless();
    SetWorkDir(".");
    ResetState();
  }
  // Edits `name` (the current cell file) on the script; true when the editor was left by
  // "cancel" or "okay" before the script ran out.
  bool Edit(const std::string& script, const std::string& name = "A.CEL") {
    EXPECT_TRUE(test::StartScript(dir.path, script));
    test::FreshScreen();
    Model().cellFileName = name;
    try {
      EditCellFile(name, false);
      return true;
    } catch (const InputClosed&) {
      return false;
    }
  }
  std::string Shot(const std::string& name) {
    return "shot " + (dir.path / (name + ".png")).string() + "\n";
  }
  test::Image Screen(const std::string& name) {
    test::Image image;
    EXPECT_TRUE(test::ReadPng(dir.path / (name + ".png"), image)) << name;
    return image;
  }
  std::string MessageText(const test::Image& shot, int length) {
    // The waiting message box in the structure window: text centred in 120..520 at y 340.
    int off = RoundHalfEven(400 - 8 * length, 2);
    return test::ReadText(shot, 120 + off + 1, 340, length, 11);
  }
  std::string File(const std::string& name) { return test::ReadText(dir.path / "CELL" / name); }
  test::TempDir dir;
};

TEST_F(EditorFormTest, FormShowsTheFileAndCancelLeavesEverythingAsItWas) {
  ASSERT_TRUE(Edit(kCancel));
  EXPECT_EQ(ScreenText(15, 40, 20, 7), "Editing Inputfile:  ");
  EXPECT_EQ(ScreenText(180, 40, 5, 14), "A.CEL");
  // The label rows, between the boxes drawn over their blanks.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ScreenText(15 + 120 * i, 61, 2, 7), std::string(1, "abc"[i]) + "=");
    EXPECT_EQ(ScreenText(15 + 120 * i, 86, 2, 7), std::string(1, "\xE0\xE1\xE7"[i]) + "=");
  }
  EXPECT_EQ(ScreenText(375, 61, 6, 7), "sgnr :");
  EXPECT_EQ(ScreenText(375, 86, 6, 7), "natom:");
  EXPECT_EQ(BoxText(35, 32, 7), "5.64020");
  EXPECT_EQ(BoxText(275, 57, 6), "90.000");
  EXPECT_EQ(BoxText(430, 32, 3), "225");
  EXPECT_EQ(BoxText(430, 57, 1), "2");
  EXPECT_EQ(ScreenText(15, 120, 15, 10), " symbol  atomic");
  EXPECT_EQ(ScreenText(580, 120, 6, 7), "page 1");
  EXPECT_EQ(ScreenText(15, 445, 13, 7), "editing atom:");
  // Table line 2: the six values at x 10, 110, ... of the table (screen 17, 138).
  EXPECT_EQ(ScreenText(27, 150, 2, 7), "Cl");
  EXPECT_EQ(ScreenText(127, 150, 2, 7), "17");
  EXPECT_EQ(ScreenText(527, 150, 3, 7), "0.0");
  EXPECT_EQ(Graphics().pixels[200 * kScreenWidth + 300], 0);  // the black table box
  EXPECT_EQ(Model().cellFileName, "A.CEL");
  EXPECT_EQ(File("A.CEL"), kTwoAtoms);
  EXPECT_EQ(MouseHideCounter(), 0);
}

TEST_F(EditorFormTest, OkayMakesTheEditedFileTheCurrentOne) {
  test::WriteText(dir.path / "CELL" / "B.CEL", std::string(kTwoAtoms));
  EXPECT_TRUE(Edit(Click(100, 300) + kCancel, "B.CEL"));  // a click on nothing does nothing
  Model().cellFileName = "A.CEL";
  ASSERT_TRUE(test::StartScript(dir.path, kOkay));
  EditCellFile("B.CEL", false);
  EXPECT_EQ(Model().cellFileName, "B.CEL");
}

TEST_F(EditorFormTest, BoxesTakeTypedTextUpToTenCharacters) {
  ASSERT_TRUE(Edit(kBoxA + Answer("6.5") + Click(195, 90) + Answer("") + Click(470, 65) +
                   Answer("12/3") + Click(315, 65) + Answer("1.23456789012") + kCancel));
  const CellEditBuffer& b = Editor().buffer;
  EXPECT_EQ(b.a, "6.5");
  EXPECT_EQ(b.beta, "90.000");  // an empty answer keeps the value
  EXPECT_EQ(b.sgnr, "12/3");
  EXPECT_EQ(b.c, "1.23456789");
  EXPECT_EQ(BoxText(35, 32, 3), "6.5");
  EXPECT_EQ(BoxText(430, 32, 4), "12/3");
}

TEST_F(EditorFormTest, PageButtonsStopAtPagesOneAndFour) {
  struct Case {
    std::string clicks;
    int page;
  } cases[] = {
      {kMinus, 1},
      {kPlus, 2},
      {kPlus + kPlus + kPlus, 4},
      {kPlus + kPlus + kPlus + kPlus + kPlus, 4},
      {kPlus + kPlus + kMinus, 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Edit(c.clicks + kCancel));
    EXPECT_EQ(Editor().buffer.page, c.page);
    EXPECT_EQ(ScreenText(580, 120, 6, 7), "page " + std::to_string(c.page));
    // Lines of other pages are not shown; page 1 shows the two atom lines.
    EXPECT_EQ(ScreenText(27, 150, 2, 7), c.page == 1 ? "Cl" : "  ");
  }
}

TEST_F(EditorFormTest, TableModeEditsTheCellUnderThePointer) {
  ASSERT_TRUE(Edit(kTableMode + Cell(2, 3) + Answer("0.75") + Cell(1, 1) + Answer("SODIUM") +
                   kLeaveTable + kCancel));
  const CellEditBuffer& b = Editor().buffer;
  EXPECT_EQ(b.atoms[2][2], "0.75");
  EXPECT_EQ(b.atoms[1][0], "SODI");  // a label keeps its first four characters
  EXPECT_EQ(b.natom, "2 ");
  EXPECT_EQ(ScreenText(227, 150, 4, 7), "0.75");
  EXPECT_EQ(ScreenText(27, 140, 4, 7), "SODI");
  EXPECT_EQ(BoxText(430, 57, 2), "2 ");
  // The pointer has the whole screen again.
  const InputState& in = Input();
  EXPECT_EQ(in.xmin, 0);
  EXPECT_EQ(in.xmax, 639);
  EXPECT_EQ(in.ymin, 0);
  EXPECT_EQ(in.ymax, 479);
  EXPECT_EQ(MouseHideCounter(), 0);
}

TEST_F(EditorFormTest, TableModeFramesTheCellAndConfinesThePointer) {
  // Enter counts as the right button. Inside table mode the pointer cannot leave the table.
  ASSERT_FALSE(Edit("key Enter\nwait 0\nmove 250 175\nwait 0\n" + Shot("framed") +
                    "move 0 479\nwait 0\n" + Shot("confined")));
  test::Image framed = Screen("framed");
  // Line 4, column 3: the frame (217, 168)-(317, 178) in light blue, atom number 4.
  EXPECT_EQ(test::ColourAt(framed, 217, 172), 9);
  EXPECT_EQ(test::ColourAt(framed, 270, 168), 9);
  EXPECT_EQ(test::ColourAt(framed, 317, 175), 9);
  EXPECT_EQ(test::ReadText(framed, 130, 445, 2, 7), "4 ");
  // The first cell framed at the start was erased.
  EXPECT_EQ(test::ColourAt(framed, 17, 142), 0);
  test::Image confined = Screen("confined");
  EXPECT_EQ(test::ColourAt(confined, 17, 410), 9);  // line 28, column 1
  EXPECT_EQ(test::ReadText(confined, 130, 445, 2, 7), "28");
}

TEST_F(EditorFormTest, LineThirtyOnPageTwoOfATwentyLineFile) {
  std::string text = "CELL 10 10 10 90 90 90\r\nNATOM 20\r\n";
  for (int i = 1; i <= 20; ++i) text += "C" + std::to_string(i) + "   6  0.1  0.2  0.3\r\n";
  test::WriteText(dir.path / "CELL" / "A.CEL", text + "RGNR   1\r\n");
  // Page 2 by the strip at the table's right edge (line 15 or lower: next page).
  ASSERT_TRUE(Edit(kTableMode + Click(620, 350) + Cell(2, 1) + Answer("na") + kLeaveTable + kSave +
                   Click(300, 300) + kCancel));
  const CellEditBuffer& b = Editor().buffer;
  EXPECT_EQ(b.page, 2);
  EXPECT_EQ(b.count, 30);
  EXPECT_EQ(b.natom, "21 ");
  EXPECT_EQ(BoxText(430, 57, 3), "21 ");
  EXPECT_EQ(ScreenText(27, 150, 2, 7), "NA");
  // The text the buffer would write; the save refused it (the new line has no values), so the
  // file is as it was.
  std::string saved = CellText(b);
  EXPECT_NE(saved.find("NATOM  21 \r\n"), std::string::npos);
  // The new line: the label, then empty values.
  EXPECT_NE(
      saved.find("C20    6  0.1  0.2  0.3  \r\nNA" + std::string(12, ' ') + "\r\nRGNR   1\r\n"),
      std::string::npos);
  EXPECT_EQ(File("A.CEL"), text + "RGNR   1\r\n");
}

TEST_F(EditorFormTest, SaveAsNamesTheFileButKeepsEditing) {
  ASSERT_TRUE(Edit(kBoxA + Answer("6.5") + kSaveAs + Answer("test") + kSaveAs + Answer("TEST.TXT") +
                   kSaveAs + Answer("") + kCancel));
  CellEditBuffer b;
  ReadCellText(kTwoAtoms, b);
  b.a = "6.5";
  EXPECT_EQ(File("TEST.CEL"), CellText(b));
  EXPECT_EQ(File("TEST.TXT"), CellText(b));
  EXPECT_EQ(File("A.CEL"), CellText(b));  // the empty answer: the edited file itself
  EXPECT_EQ(Editor().EditFileName, "A.CEL");
  EXPECT_EQ(Model().cellFileName, "A.CEL");
}

TEST_F(EditorFormTest, SaveRefusesAFileTheReaderWouldRefuse) {
  // The message names the field; nothing is written and the buffer stays for correction.
  ASSERT_TRUE(Edit(kTableMode + Cell(1, 2) + Answer("X") + kLeaveTable + kSave + Shot("warned") +
                   Click(300, 300) + kCancel));
  EXPECT_EQ(MessageText(Screen("warned"), 46), "atom 1: atomic number is not 0..255: not saved");
  EXPECT_EQ(File("A.CEL"), kTwoAtoms);
  EXPECT_EQ(Editor().buffer.atoms[1][1], "X");
}

TEST_F(EditorFormTest, FileThatCannotBeWrittenGivesAMessageAndTheFormGoesOn) {
  fs::create_directories(dir.path / "CELL" / "DIR.CEL");  // a folder where the file would go
  ASSERT_TRUE(Edit(kSaveAs + Answer("NOPE\\X") + Shot("missing") + Click(300, 300) + kSaveAs +
                   Answer("DIR") + Click(300, 300) + kCancel));
  EXPECT_EQ(MessageText(Screen("missing"), 33), "CELL\\NOPE\\X.CEL cannot be written");
  EXPECT_FALSE(fs::exists(dir.path / "CELL" / "NOPE"));
  EXPECT_TRUE(fs::is_directory(dir.path / "CELL" / "DIR.CEL"));
  // Nothing but what was there: no temporary file left behind.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path / "CELL")) files += entry.exists();
  EXPECT_EQ(files, 2);
  EXPECT_EQ(File("A.CEL"), kTwoAtoms);
}

TEST_F(EditorFormTest, FileThatCannotBeOpenedGivesAMessageAndAnEmptyForm) {
  ASSERT_TRUE(Edit(Shot("message") + Click(300, 300) + kBoxA + Answer("3") + kCancel, "GONE.CEL"));
  EXPECT_EQ(MessageText(Screen("message"), 30), "CELL\\GONE.CEL cannot be opened");
  EXPECT_EQ(Editor().buffer.a, "3");
  EXPECT_EQ(Editor().buffer.count, 0);
  EXPECT_EQ(ScreenText(180, 40, 8, 14), "GONE.CEL");
}

TEST_F(EditorFormTest, NewWritesTheTemplateAndEditsIt) {
  test::WriteText(dir.path / "CELL" / "new.cel", "old");
  ASSERT_TRUE(Edit(kPlus + kNew + kCancel));
  EXPECT_EQ(File("new.cel"), kNewCellTemplate);  // the file of that name, replaced
  const EditorState& e = Editor();
  EXPECT_EQ(e.EditFileName, "NEW.CEL");
  EXPECT_EQ(e.buffer.count, 1);
  EXPECT_EQ(e.buffer.atoms[1][0], "atom");
  EXPECT_EQ(ScreenText(180, 40, 7, 14), "NEW.CEL");
  EXPECT_EQ(ScreenText(580, 120, 6, 7), "page 1");
  EXPECT_EQ(ScreenText(27, 140, 4, 7), "atom");
  EXPECT_EQ(BoxText(35, 32, 1), "1");
}

TEST_F(EditorFormTest, OpenAnotherFileFromTheList) {
  test::WriteText(dir.path / "CELL" / "B.CEL",
                  "CELL 4 4 4 90 90 90\r\nNATOM 1\r\nFe 26 0 0 0\r\nRGNR 229\r\n");
  // Two files in one row: A.CEL in column 1, B.CEL in column 2. Choosing the file being
  // edited changes nothing.
  ASSERT_TRUE(Edit(kOpen + Click(60, 100) + kOpen + Click(210, 100) + kOkay));
  EXPECT_EQ(Editor().EditFileName, "B.CEL");
  EXPECT_EQ(Editor().buffer.sgnr, "229");
  EXPECT_EQ(BoxText(35, 32, 1), "4");
  EXPECT_EQ(ScreenText(27, 140, 2, 7), "Fe");
  EXPECT_EQ(Model().cellFileName, "B.CEL");
  EXPECT_TRUE(Saved().bands.empty());
}

TEST_F(EditorFormTest, MoreThan120AtomLinesAreCutWithAMessage) {
  std::string text = "CELL 10 10 10 90 90 90\r\nNATOM 125\r\n";
  for (int i = 1; i <= 125; ++i) text += "H 1 0 0 0\r\n";
  test::WriteText(dir.path / "CELL" / "A.CEL", text + "RGNR 1\r\n");
  ASSERT_TRUE(Edit(Shot("cut") + Click(300, 300) + kSave + kCancel));
  EXPECT_EQ(MessageText(Screen("cut"), 44), "more than 120 atom lines: the first 120 kept");
  CellEditBuffer b;
  ReadCellText(File("A.CEL"), b);
  EXPECT_EQ(b.count, 120);  // the table holds no more lines
  EXPECT_EQ(b.natom, "120");
}

TEST(EditorLayoutTest, MouseAreasOfTheForm) {
  struct Case {
    int x, y;
    FormTarget target;
  } cases[] = {
      {34, 56, FormTarget::kA},
      {116, 73, FormTarget::kA},
      {33, 60, FormTarget::kNone},
      {117, 60, FormTarget::kNone},
      {154, 56, FormTarget::kB},
      {237, 73, FormTarget::kB},
      {274, 60, FormTarget::kC},
      {429, 60, FormTarget::kSgnr},
      {611, 73, FormTarget::kCancel},
      {34, 81, FormTarget::kAlpha},
      {116, 99, FormTarget::kAlpha},
      {200, 90, FormTarget::kBeta},
      {356, 99, FormTarget::kGamma},
      {511, 81, FormTarget::kNatom},
      {529, 99, FormTarget::kOkay},
      {70, 76, FormTarget::kNone},
      {615, 136, FormTarget::kPreviousPage},
      {627, 280, FormTarget::kPreviousPage},
      {615, 281, FormTarget::kNextPage},
      {627, 424, FormTarget::kNextPage},
      {620, 425, FormTarget::kNone},
      {231, 436, FormTarget::kOpen},
      {309, 455, FormTarget::kOpen},
      {329, 440, FormTarget::kSaveAs},
      {429, 440, FormTarget::kSave},
      {611, 455, FormTarget::kNew},
      {320, 445, FormTarget::kNone},
      {570, 456, FormTarget::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FormTargetAt(c.x, c.y), c.target) << c.x << "," << c.y;
}

TEST(EditorLayoutTest, TableCellsUnderThePointer) {
  struct Case {
    int x, y, line, column;
  } cases[] = {
      {30, 140, 1, 1},  {126, 149, 1, 1}, {127, 150, 2, 2},  {527, 413, 28, 6},
      {607, 200, 7, 6}, {608, 200, 7, 7}, {628, 413, 28, 7}, {300, 279, 14, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TableCellAt(c.x, c.y), (TableCell{c.line, c.column})) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace zire
