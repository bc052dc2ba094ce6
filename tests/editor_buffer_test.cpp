// The editor's text buffer: reading cell files into it, the table's rules, the file it
// writes, and the faults it warns about; cross-checked with the cell-file reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/files.h"
#include "editor/edit_buffer.h"
#include "model/model.h"
#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// A sample as the data folder ships them: notes after the space-group line.
constexpr std::string_view kNacl =
    "CELL  5.64020  5.64020  5.64020  90.000  90.000  90.000\r\n"
    "NATOM    2\r\n"
    "Na    11  0.000000  0.000000  0.000000  0.0\r\n"
    "Cl    17  0.500000  0.500000  0.500000  0.0\r\n"
    "RGNR  225\r\n"
    "Rock salt NaCl, Fm-3m, a = 5.6402 A.\r\n"
    "Source: a book\r\n";

std::string Lines(int atoms, std::string_view spaceGroup = "RGNR   1") {
  std::string text = "CELL 10 10 10 90 90 90\r\nNATOM " + std::to_string(atoms) + "\r\n";
  for (int i = 1; i <= atoms; ++i)
    text += "C" + std::to_string(i % 100) + "   6  0.1  0.2  0.3\r\n";
  return text + std::string(spaceGroup) + "\r\n";
}

TEST(EditBufferTest, ReadsValuesAtomLinesAndTheSpaceGroupOfASample) {
  CellEditBuffer b;
  ReadReport report = ReadCellText(kNacl, b);
  EXPECT_FALSE(report.truncated);
  EXPECT_EQ(report.cutValues, 0);
  EXPECT_EQ(b.a, "5.64020");
  EXPECT_EQ(b.b, "5.64020");
  EXPECT_EQ(b.c, "5.64020");
  EXPECT_EQ(b.alpha, "90.000");
  EXPECT_EQ(b.beta, "90.000");
  EXPECT_EQ(b.gamma, "90.000");
  EXPECT_EQ(b.natom, "2");
  EXPECT_EQ(b.sgnr, "225");
  EXPECT_EQ(b.atoms[1], (AtomFields{"Na", "11", "0.000000", "0.000000", "0.000000", "0.0"}));
  EXPECT_EQ(b.atoms[2], (AtomFields{"Cl", "17", "0.500000", "0.500000", "0.500000", "0.0"}));
  // Lines after the space-group line are counted but are notes, not atom lines.
  EXPECT_EQ(b.count, 4);
  EXPECT_TRUE(IsEmptyLine(b.atoms[3]));
  EXPECT_TRUE(IsEmptyLine(b.atoms[4]));
  EXPECT_EQ(b.notes,
            (std::vector<std::string>{"Rock salt NaCl, Fm-3m, a = 5.6402 A.", "Source: a book"}));
  EXPECT_EQ(b.page, 1);
}

TEST(EditBufferTest, TemplateReopensWithOneLine) {
  CellEditBuffer b;
  ReadCellText(kNewCellTemplate, b);
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(b.atoms[1], (AtomFields{"atom", "1", "0", "0", "0", ""}));
  EXPECT_EQ(b.natom, "1");
  EXPECT_EQ(b.sgnr, "1");
  EXPECT_EQ((std::vector<std::string>{b.a, b.b, b.c, b.alpha, b.beta, b.gamma}),
            (std::vector<std::string>{"1", "1", "1", "90", "90", "90"}));
}

TEST(EditBufferTest, WrittenFileHasTheLayoutOfACellFile) {
  CellEditBuffer b;
  ReadCellText(Lines(1, "RGNR   12/3"), b);
  StoreAtomField(b, 2, 1, "O");
  StoreAtomField(b, 2, 2, "8");
  StoreAtomField(b, 2, 3, "0.5");
  StoreAtomField(b, 2, 4, "0.25");
  StoreAtomField(b, 2, 5, "-0.125");
  EXPECT_EQ(CellText(b),
            "CELL   10  10  10  90 90 90\r\n"
            "NATOM  2 \r\n"
            "C1    6  0.1  0.2  0.3  \r\n"
            "O    8  0.5  0.25  -0.125  \r\n"
            "RGNR   12/3\r\n"
            "\r\n");
}

TEST(EditBufferTest, WrittenFileReopensWithOneMoreLineThatIsNotWrittenAgain) {
  CellEditBuffer first;
  ReadCellText(kNacl, first);
  const std::string written = CellText(first);
  ASSERT_TRUE(written.ends_with("Source: a book\r\n\r\n"));  // one empty line at the end
  CellEditBuffer again;
  ReadCellText(written, again);
  // 2 atom lines, the space-group line, 2 notes and the empty line: count 5.
  EXPECT_EQ(again.count, 5);
  EXPECT_TRUE(IsEmptyLine(again.atoms[3]));
  EXPECT_EQ(again.notes, first.notes);
  EXPECT_EQ(CellText(again), written);

  CellEditBuffer plain;
  ReadCellText(Lines(20), plain);
  EXPECT_EQ(plain.count, 20);
  ReadCellText(CellText(plain), plain);
  EXPECT_EQ(plain.count, 21);  // the atom lines and one more, empty
  EXPECT_TRUE(IsEmptyLine(plain.atoms[21]));
}

TEST(EditBufferTest, AtomLinesAreSplitAsTheReaderTakesThem) {
  struct Case {
    const char* line;
    AtomFields fields;
    int cut;
  } cases[] = {
      {"Fe12 26 0.1 0.2 0.3 1.5", {"Fe12", "26", "0.1", "0.2", "0.3", "1.5"}, 0},
      // A label with a blank inside: the four label columns stay one label.
      {"O 1    8  0.1  0.2  0.3", {"O 1", "8", "0.1", "0.2", "0.3", ""}, 0},
      {" C1 6 0.5 0.5 0.5", {"C1", "6", "0.5", "0.5", "0.5", ""}, 0},
      // A longer first word is the label as it stands (the save warns about it).
      {"Oxygen 8 0.1 0.2 0.3 0", {"Oxygen", "8", "0.1", "0.2", "0.3", "0"}, 0},
      // A compact line is split at its blanks, as it was meant.
      {"C 6 0.5 0.5 0.5", {"C", "6", "0.5", "0.5", "0.5", ""}, 0},
      {"Si\t14\t0.47\t0\t0.67\t0.0", {"Si", "14", "0.47", "0", "0.67", "0.0"}, 0},
      {"H 1 0.123456789012 0 0 0 extra", {"H", "1", "0.12345678", "0", "0", "0"}, 1},
      {"   ", {"", "", "", "", "", ""}, 0},
  };
  for (const Case& c : cases) {
    CellEditBuffer b;
    std::string text =
        "CELL 1 1 1 90 90 90\r\nNATOM 1\r\n" + std::string(c.line) + "\r\nRGNR 1\r\n";
    ReadReport report = ReadCellText(text, b);
    EXPECT_EQ(b.atoms[1], c.fields) << c.line;
    EXPECT_EQ(report.cutValues, c.cut) << c.line;
  }
}

TEST(EditBufferTest, SpaceGroupTextKeepsItsSetting) {
  CellEditBuffer b;
  ReadCellText(Lines(2, "RGNR   12/3"), b);
  EXPECT_EQ(b.sgnr, "12/3");
  EXPECT_NE(CellText(b).find("\r\nRGNR   12/3\r\n"), std::string::npos);
  ReadCellText(Lines(2, "rgnr -14"), b);
  EXPECT_EQ(b.sgnr, "-14");
}

TEST(EditBufferTest, MoreThan120AtomLinesKeepTheFirst120) {
  CellEditBuffer b;
  ReadReport report = ReadCellText(Lines(130, "RGNR   14/2"), b);
  EXPECT_TRUE(report.truncated);
  EXPECT_EQ(b.count, 120);
  EXPECT_EQ(b.atoms[120][0], "C20");
  EXPECT_EQ(b.sgnr, "14/2");   // still found after the lines left out
  EXPECT_EQ(b.natom, "120 ");  // the file is written with the lines it keeps
  EXPECT_TRUE(CellTextProblems(b).empty());

  ReadCellText(Lines(120), b);  // exactly 120 atom lines, then the space-group line
  EXPECT_EQ(b.count, 120);
  EXPECT_EQ(b.natom, "120");
  EXPECT_FALSE(ReadCellText(CellText(b), b).truncated);
}

TEST(EditBufferTest, FileWithoutSpaceGroupLineKeepsItsLastAtom) {
  CellEditBuffer b;
  ReadCellText("CELL 1 1 1 90 90 90\r\nNATOM 2\r\nH 1 0 0 0\r\nO 8 0.5 0.5 0.5", b);
  EXPECT_EQ(b.count, 2);
  EXPECT_EQ(b.atoms[2][0], "O");
  EXPECT_EQ(b.sgnr, "");
  EXPECT_EQ(CellTextProblems(b), (std::vector<std::string>{"sgnr is not a space-group number"}));
}

TEST(EditBufferTest, StoringAFieldFollowsTheCountRules) {
  CellEditBuffer b;
  ReadCellText(Lines(20), b);
  // Line 30 (page 2, line 2) of a file with 20 atom lines.
  StoreAtomField(b, 30, 1, "NA");
  EXPECT_EQ(b.count, 30);
  EXPECT_EQ(b.natom, "21 ");
  StoreAtomField(b, 30, 1, "SODIUM");  // a label keeps its first four characters
  EXPECT_EQ(b.atoms[30][0], "SODI");
  StoreAtomField(b, 30, 3, "0.123456789012");
  EXPECT_EQ(b.atoms[30][2], "0.12345678");
  // Emptying a line: the count stays, the line is no longer counted or written.
  StoreAtomField(b, 30, 1, "");
  StoreAtomField(b, 30, 3, "");
  EXPECT_EQ(b.count, 30);
  EXPECT_EQ(b.natom, "20 ");
  EXPECT_TRUE(CellTextProblems(b).empty());
  // An empty value beyond the count changes nothing.
  StoreAtomField(b, 40, 2, "");
  EXPECT_EQ(b.count, 30);
  // Lines 113..120 count too, as they are written.
  StoreAtomField(b, 118, 1, "X");
  EXPECT_EQ(b.count, 118);
  EXPECT_EQ(b.natom, "21 ");
}

TEST(EditBufferTest, SaveWarnsAboutWhatTheReaderWouldNotRead) {
  struct Case {
    int line, column;
    const char* value;
    const char* problem;  // nullptr: none
  } cases[] = {
      {1, 1, "C1", nullptr},
      {1, 6, "", nullptr},  // B may be left out
      {1, 6, "-1.5E0", nullptr},
      {1, 6, "1E3", nullptr},
      {1, 6, "-1.5E2", "atom 1: B is not from -10 to 1000"},  // the file would be refused
      {1, 6, "1000.5", "atom 1: B is not from -10 to 1000"},
      {1, 2, "X", "atom 1: atomic number is not 0..255"},
      {1, 2, "256", "atom 1: atomic number is not 0..255"},
      {1, 2, "", "atom 1: atomic number is not 0..255"},
      {1, 3, "", "atom 1: x is not a number"},
      {1, 4, "0,5", "atom 1: y is not a number"},
      {1, 5, "1/2", "atom 1: z is not a number"},
      {1, 6, "B", "atom 1: B is not a number"},
  };
  for (const Case& c : cases) {
    CellEditBuffer b;
    ReadCellText(Lines(1), b);
    StoreAtomField(b, c.line, c.column, c.value);
    std::vector<std::string> want;
    if (c.problem) want.push_back(c.problem);
    EXPECT_EQ(CellTextProblems(b), want) << c.value;
  }
  CellEditBuffer b;
  ReadCellText(Lines(1), b);
  b.atoms[1][0] = "CARBON";  // from a file: not cut
  b.a = "10.0.0";
  b.gamma = "";
  b.natom = "3";
  b.sgnr = "231";
  EXPECT_EQ(CellTextProblems(b), (std::vector<std::string>{
                                     "a is not a number",
                                     "gamma is not a number",
                                     "natom is 3 but 1 atom lines are written",
                                     "atom 1: label longer than 4 characters",
                                     "sgnr is not a space-group number",
                                 }));
  for (const char* sgnr : {"0", "X", "12/", "12/A", "-14", "14/-2"}) {
    b.sgnr = sgnr;
    EXPECT_EQ(CellTextProblems(b).back().substr(0, 4), "sgnr") << sgnr;
  }
  b.atoms[1][0] = " ";
  b.natom = "X";
  b.sgnr = "14/2";  // a negative number reads as no space group (the reader refuses it)
  b.a = b.gamma = "9";
  EXPECT_EQ(CellTextProblems(b),
            (std::vector<std::string>{"natom is not a number", "atom 1: no label"}));
}

TEST(EditBufferTest, SaveAsNamesAndPaths) {
  EXPECT_EQ(SaveAsName("TEST"), "TEST.CEL");
  EXPECT_EQ(SaveAsName("TEST.TXT"), "TEST.TXT");
  EXPECT_EQ(CellPath("TEST.CEL"), "CELL\\TEST.CEL");
  EXPECT_EQ(CellPath("CELL\\TEST.CEL"), "CELL\\TEST.CEL");
}

// The written file read by the program's own cell-file reader gives the structure the
// original gives.
TEST(EditBufferTest, WrittenSampleLoadsAsTheOriginal) {
  test::TempDir dir;
  SetWorkDir(dir.path);
  fs::create_directories(dir.path / "CELL");
  test::WriteText(dir.path / "CELL" / "A.CEL", std::string(kNacl));
  CellEditBuffer b;
  ReadCellText(kNacl, b);
  test::WriteText(dir.path / "CELL" / "B.CEL", CellText(b));
  ResetModel();
  Model().cellFileName = "A.CEL";
  OrFail(LoadCellFile());
  const ModelState original = Model();
  Model().cellFileName = "B.CEL";
  OrFail(LoadCellFile());
  const ModelState& copy = Model();
  EXPECT_EQ(copy.cell.a, original.cell.a);
  EXPECT_EQ(copy.cell.gamma, original.cell.gamma);
  EXPECT_EQ(copy.cell.natom, 2);
  EXPECT_EQ(copy.cell.sgnr, 225);
  ASSERT_EQ(copy.asymAtoms.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(copy.asymAtoms[i].label, original.asymAtoms[i].label);
    EXPECT_EQ(copy.asymAtoms[i].element, original.asymAtoms[i].element);
    EXPECT_EQ(copy.asymAtoms[i].x, original.asymAtoms[i].x);
    EXPECT_EQ(copy.asymAtoms[i].z, original.asymAtoms[i].z);
  }
  ResetModel();
  SetWorkDir(".");
}

}  // namespace
}  // namespace zire
