// XYZ import: atoms with fractional coordinates and their cell, without symmetry.
#include <gtest/gtest.h>

#include "model/xyz.h"
#include "model_fixture.h"
#include "report/report.h"

namespace zire {
namespace {

using test::Lines;

// An atom as a test expects it back; ClipFile writes the same values as text.
struct Atom {
  float x, y, z;
  int element;
  std::string label;
};

// An XYZ file as the clip tool writes it.
std::string ClipFile(const std::vector<Atom>& atoms, const std::array<float, 6>& cell) {
  // Columns have fixed widths and coordinates four decimals, so a value can come back up to
  // 0.00005 off. The bracket line ends the atoms, and the line after it holds their count and the
  // six cell values.
  std::string text;
  for (const Atom& a : atoms) {
    text += FormatF(a.x, 8, 4) + FormatF(a.y, 8, 4) + FormatF(a.z, 8, 4) + FormatI(a.element, 4) +
            "  " + a.label + "\r\n";
  }
  text += "[natom a b c alpha beta gamma]\r\n" + std::to_string(atoms.size());
  for (float v : cell) text += " " + FormatF(v, 8, 3);
  return text + "\r\n";
}

class XyzTest : public test::ModelTest {
 protected:
  std::string Import(const std::string& text) {
    // The file is stored in lower case and asked for in upper case, so the import must find it
    // whatever the case. The result is the failure text, empty on success.
    Put("XYZ/t.xyz", text);
    Model().xyzFileName = "T.XYZ";
    return FailureOf([] { OrFail(ImportXyz()); });
  }
};

TEST_F(XyzTest, ClipFileReadsBackItsAtomsAndCell) {
  // State from before the import, set so that the checks below can tell what it replaces, what it
  // clears and what it leaves alone.
  Model().asymAtoms = {AsymAtom{1, 0.1f, 0.2f, 0.3f, "Kept", 6, 0}};
  Model().cellFileName = "KEEP.CEL";
  Model().sgSetting = 3;
  Model().atomTable.built = true;
  // -1.0 and 1.5 lie outside the cell and must come back as they are, not wrapped into 0 to 1.
  const std::vector<Atom> atoms = {
      {0.12345f, -1.0f, 0.5f, 14, "Si1"}, {1.5f, 0.25f, 0.99995f, 8, "O12"}, {0, 0, 0, 106, "X"}};
  ASSERT_EQ(Import(ClipFile(atoms, {4.91634f, 4.916f, 5.4054f, 90, 90, 120.0004f})), "");
  const ModelState& m = Model();
  EXPECT_EQ(m.cell.natom, 3);
  EXPECT_EQ(m.cell.sgnr, 1);
  EXPECT_EQ(m.cell.crystal_system, 1);
  EXPECT_EQ(m.cell.ncell, 0);
  EXPECT_EQ(m.cell.volume, 0.0f);
  EXPECT_EQ(m.cell.mass, 0.0f);
  EXPECT_EQ(m.cell.density, 0.0f);
  EXPECT_NEAR(m.cell.a, 4.91634f, 5e-4);
  EXPECT_NEAR(m.cell.c, 5.4054f, 5e-4);
  EXPECT_NEAR(m.cell.gamma, 120.0004f, 5e-4);
  ASSERT_EQ(m.genAtoms.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The first atom of the file is therefore at position 2 with index 1, and the last at position
    // 0 with index 3.
    const GenAtom& g = m.genAtoms[2 - i];  // newest first
    EXPECT_EQ(g.index, static_cast<int16_t>(i + 1));
    EXPECT_NEAR(g.x, atoms[i].x, 5.1e-5);  // four decimals, and the float's own rounding
    EXPECT_NEAR(g.y, atoms[i].y, 5.1e-5);
    EXPECT_NEAR(g.z, atoms[i].z, 5.1e-5);
    EXPECT_EQ(g.element, atoms[i].element);
    EXPECT_EQ(g.label, atoms[i].label);
    EXPECT_EQ(g.b_factor, 0.0f);
  }
  // A table built from the former atoms no longer fits the new list, so its flag must be cleared.
  EXPECT_FALSE(m.atomTable.built);
  // The asymmetric unit, cell file name and setting stay.
  ASSERT_EQ(m.asymAtoms.size(), 1u);
  EXPECT_EQ(m.cellFileName, "KEEP.CEL");
  EXPECT_EQ(m.sgSetting, 3);
}

TEST_F(XyzTest, LabelsAreTrimmedAndCutToFourCharacters) {
  // Blanks and tabs around a label go before the cut, "Oxygen" becomes "Oxyg", and a line without
  // a label gives an empty one. The first line is `atoms[2]`.
  ASSERT_EQ(Import(Lines({"0.1 0.2 0.3 8   Ab1   ", "0.1 0.2 0.3 8 \tOxygen", "0.1 0.2 0.3 8", "[",
                          "3 1 1 1 90 90 90"})),
            "");
  const GenAtomList& atoms = Model().genAtoms;
  ASSERT_EQ(atoms.size(), 3u);
  EXPECT_EQ(atoms[2].label, "Ab1");
  EXPECT_EQ(atoms[1].label, "Oxyg");
  EXPECT_EQ(atoms[0].label, "");
}

TEST_F(XyzTest, TheParameterLineDecidesHowManyAtomsAreRead) {
  // With a count of 2 the third atom line is left out, so the newest atom is B.
  ASSERT_EQ(Import(Lines({"0.1 0.1 0.1 1 A", "0.2 0.2 0.2 1 B", "0.3 0.3 0.3 1 C",
                          "[natom a b c alpha beta gamma]", "2 3 3 3 90 90 90"})),
            "");
  ASSERT_EQ(Model().genAtoms.size(), 2u);
  EXPECT_EQ(Model().genAtoms[0].label, "B");
  // A count of 0 is valid and must also empty the list left by the import above.
  ASSERT_EQ(Import("0.1 0.1 0.1 1 A\n[\n0 3 3 3 90 90 90\n"), "");
  EXPECT_TRUE(Model().genAtoms.empty());
  EXPECT_EQ(Import("0.1 0.1 0.1 1 A\n[\n-4 3 3 3 90 90 90\n"),
            "XYZ\\T.XYZ line 3: the atom count -4 cannot be negative!");
}

TEST_F(XyzTest, ALabelWithABracketEndsTheAtomPart) {
  // The bracket in the second label makes that line the end of the atoms, so "1 4 5 6 ..." becomes
  // the parameter line and the later lines of nines have no effect.
  ASSERT_EQ(Import(Lines({"0.1 0.1 0.1 1 A", "0.2 0.2 0.2 1 [B]", "1 4 5 6 90 90 90", "[natom]",
                          "9 9 9 9 9 9 9"})),
            "");
  EXPECT_EQ(Model().cell.a, 4.0f);
  ASSERT_EQ(Model().genAtoms.size(), 1u);
  EXPECT_EQ(Model().genAtoms[0].label, "A");
}

TEST_F(XyzTest, BrokenFiles) {
  // A count larger than the number of atom lines is reported at the bracket line, a malformed or
  // out-of-range count at the parameter line itself.
  const std::pair<std::string, std::string> cases[] = {
      {"0.1 0.2 0.3 8 O\r\n", "XYZ\\T.XYZ: no [ line found!"},
      {"", "XYZ\\T.XYZ: no [ line found!"},
      {Lines({"[", "two 1 1 1 90 90 90"}), "XYZ\\T.XYZ line 2: not a whole number!"},
      {Lines({"0.1 0.2 0.3 8 O", "[", "2 1 1 1 90 90 90"}),
       "XYZ\\T.XYZ line 2: the count is 2, but the file has only 1 atom line!"},
      {Lines({"0.1 0.2 0.3 8.5 O", "[", "1 1 1 1 90 90 90"}),
       "XYZ\\T.XYZ line 1: not a whole number!"},
      {Lines({"[", "99999 1 1 1 90 90 90"}),
       "XYZ\\T.XYZ line 1: the count is 99999, but the file has only 0 atom lines!"},
      {Lines({"[", "20000001 1 1 1 90 90 90"}), "XYZ\\T.XYZ line 2: number out of range!"},
  };
  for (const auto& [text, failure] : cases) EXPECT_EQ(Import(text), failure) << text;
  // Set directly, because Import would write a file first.
  Model().xyzFileName = "NONE.XYZ";
  EXPECT_EQ(FailureOf([] { OrFail(ImportXyz()); }), "file does not exist!");
}

TEST_F(XyzTest, EveryAtomIsReadHoweverMany) {
  // 40000 is above 32767, the largest int16_t, so the index and the atom count must both be held
  // in a wider type.
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "0.5 0.5 0.5 1 H\n";
  text += "[\n40000 10 10 10 90 90 90\n";
  ASSERT_EQ(Import(text), "");
  ASSERT_EQ(Model().genAtoms.size(), 40000u);
  EXPECT_EQ(Model().genAtoms.front().index, 40000);
  EXPECT_EQ(Model().cell.natom, 40000);
  EXPECT_TRUE(Model().warnings.empty());
}

}  // namespace
}  // namespace zire
