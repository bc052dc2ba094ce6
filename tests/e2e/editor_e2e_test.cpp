// The cell file editor through the program: opened from the command panel on the loaded
// file, edited with clicks and keys, saved, and the saved files read back by the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/files.h"
#include "model/model.h"
#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr int kEditorEntry = 3;

// Points of the editor's form on the screen.
const std::string kBoxA = Click(75, 65), kCancel = Click(570, 65), kPlus = Click(621, 350);
const std::string kSaveAs = Click(370, 445), kSave = Click(470, 445), kNew = Click(570, 445);
const std::string kTable = Click(300, 300, "right");  // into table mode and out again

std::string TableCell(int line, int column) {
  return Click(27 + 100 * (column - 1) + 50, 140 + 10 * (line - 1) + 5);
}

class EditorE2eTest : public test::E2eTest {
 protected:
  // The structure of a cell file as the program's reader loads it.
  ModelState Load(const std::string& name) {
    SetWorkDir(work);
    ResetModel();
    Model().cellFileName = name;
    OrFail(LoadCellFile());
    ModelState loaded = Model();
    ResetModel();
    SetWorkDir(".");
    return loaded;
  }
  std::string File(const std::string& name) { return test::ReadText(work / "CELL" / name); }
};

TEST_F(EditorE2eTest, EditedQuartzSavedAsTestLoadsWithTheChanges) {
  // A lattice value in its box and an atom's x in table mode, "save as" TEST, "cancel".
  Run(Shot("before") + Panel(kEditorEntry) + Shot("form") + kBoxA + Answer("5.0") + kTable +
          TableCell(2, 3) + Answer("0.5") + kTable + kSaveAs + Answer("TEST") + kCancel +
          Shot("after"),
      "quartz");
  Image form = Screen("form");
  EXPECT_EQ(ReadText(form, 15, 40, 20, 7), "Editing Inputfile:  ");
  EXPECT_EQ(ReadText(form, 27, 150, 1, 7), "O");
  // The picture comes back as it was, the file saved confirmed in the message field; the
  // quartz file itself is untouched.
  const Image after = Screen("after");
  EXPECT_EQ(StatusFieldText(after, "saved CELL/TEST.CEL"), "saved CELL/TEST.CEL");
  EXPECT_EQ(Differences(WithMessageField(Screen("before"), after), after), 0);
  EXPECT_EQ(Load("QUARTZ.CEL").cell.a, 4.916f);
  ASSERT_TRUE(fs::exists(work / "CELL" / "TEST.CEL"));

  ModelState test = Load("TEST.CEL");
  EXPECT_EQ(test.cell.a, 5.0f);
  EXPECT_EQ(test.cell.c, 5.4054f);
  EXPECT_EQ(test.cell.sgnr, 154);
  ASSERT_EQ(test.asymAtoms.size(), 2u);
  const AsymAtom& oxygen = test.asymAtoms.front();  // newest first: the last line
  EXPECT_EQ(oxygen.label, "O   ");
  EXPECT_EQ(oxygen.element, 8);
  EXPECT_EQ(oxygen.x, 0.5f);
  EXPECT_EQ(oxygen.y, 0.2669f);
  EXPECT_NE(File("TEST.CEL").find("\r\nSource: "), std::string::npos);  // the notes stay

  // The program opens the new file and draws it.
  Run(Shot("test"), "test.cel");
  Image shown = Screen("test");
  EXPECT_EQ(ReadText(shown, 70, 32, 14, 7), "file: TEST.CEL");
  // The oxygen stays on a general position: as many atoms as quartz itself.
  EXPECT_EQ(AtomsField(shown), AtomsField(Screen("before")));
  EXPECT_TRUE(fs::exists(work / "REPORT" / "TEST.out"));
}

TEST_F(EditorE2eTest, NewThenSaveGivesTheTemplateStructure) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Panel(kEditorEntry) + kNew + Shot("new") + kSave + kCancel, "rot");
  EXPECT_EQ(ReadText(Screen("new"), 180, 40, 7, 14), "NEW.CEL");
  EXPECT_EQ(File("NEW.CEL"),
            "CELL   1  1  1  90 90 90\r\nNATOM  1\r\natom    1  0  0  0  \r\nRGNR   1\r\n\r\n");
  ModelState loaded = Load("NEW.CEL");
  EXPECT_EQ(loaded.cell.volume, 1.0f);
  EXPECT_EQ(loaded.cell.sgnr, 1);
  ASSERT_EQ(loaded.asymAtoms.size(), 1u);
  EXPECT_EQ(loaded.asymAtoms[0].label, "atom");
  EXPECT_EQ(loaded.asymAtoms[0].element, 1);
  Run(Shot("loaded"), "new.cel");
  // The one atom at the origin is drawn at the eight corners of the cell.
  EXPECT_EQ(AtomsField(Screen("loaded")), "atoms: 8  ");
}

TEST_F(EditorE2eTest, SpaceGroupWithSettingSurvivesASave) {
  Cell("MONO.CEL",
       "CELL 5 6 7 90 100 90\r\nNATOM 1\r\nFe   26  0.1  0.2  0.3  0.0\r\nRGNR   12/3\r\n");
  Run(Panel(kEditorEntry) + kSave + kCancel, "mono");
  EXPECT_NE(File("MONO.CEL").find("\r\nRGNR   12/3\r\n"), std::string::npos);
  ModelState loaded = Load("MONO.CEL");
  EXPECT_EQ(loaded.cell.sgnr, 12);
  EXPECT_EQ(loaded.sgSetting, 3);
}

TEST_F(EditorE2eTest, SavingAgainWritesTheSameFile) {
  // The file written ends with one empty line; reopened, its extra empty table line is not
  // written a second time.
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  const std::string save = Panel(kEditorEntry) + kSave + kCancel;
  Run(save, "rot");
  const std::string first = File("ROT.CEL");
  EXPECT_TRUE(first.ends_with("RGNR   1\r\n\r\n"));
  EXPECT_EQ(first.find("\r\n\r\n"), first.size() - 4);
  Run(save + save, "rot");
  EXPECT_EQ(File("ROT.CEL"), first);
  EXPECT_EQ(Load("ROT.CEL").asymAtoms.size(), 2u);
}

TEST_F(EditorE2eTest, LineThirtyOnPageTwoOfATwentyLineFileGivesNatom21) {
  std::string text = "CELL  10 10 10 90 90 90\r\nNATOM   20\r\n";
  for (int i = 1; i <= 20; ++i) {
    text += "H" + std::to_string(i) + (i < 10 ? "   " : "  ") + "1  0." + std::to_string(i) +
            "  0  0  0\r\n";
  }
  Cell("TWENTY.CEL", text + "RGNR    1\r\n");
  Run(Panel(kEditorEntry) + kPlus + kTable + TableCell(2, 1) + Answer("n") + kTable + Shot("natom"),
      "twenty");
  Image shot = Screen("natom");
  EXPECT_EQ(ReadText(shot, 580, 120, 6, 7), "page 2");
  EXPECT_EQ(ReadText(shot, 27, 150, 1, 7), "N");
  // The natom box at (430, 82): "21 " centred in light cyan.
  EXPECT_EQ(ReadText(shot, 430 + 28 + 1, 87, 3, 11), "21 ");
}

}  // namespace
}  // namespace zire
