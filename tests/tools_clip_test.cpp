// Clip mode: the lines of "clip.xyz", the file read back by the XYZ import, the ends of the
// mode (Escape, every atom clipped, no atom left), keys acting at the pointer, the short wait
// of small structures, and a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/clock.h"
#include "model/xyz.h"
#include "tools/clip.h"
#include "tools_fixture.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

const std::string kMarker = "[natom a b c alpha beta gamma]\r\n";

class ClipTest : public test::ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    SetCell(5.43f, 5.43f, 5.43f, 90, 90, 90);
    SetElement(14, 9, 1);
    SetElement(8, 12, 1);
  }
  // n atoms along y, 0.2 apart, labelled A1, A2, ...; drawn.
  void Row(int n) {
    std::vector<GenAtom> atoms;
    for (int i = 0; i < n; ++i) {
      atoms.push_back(Atom(0.5f, 0.1f + 0.2f * static_cast<float>(i % 5),
                           0.1f * static_cast<float>(i / 5), i % 2 == 0 ? 14 : 8,
                           "A" + std::to_string(i + 1)));
    }
    SetAtoms(atoms);
    Draw();
  }
  std::string ClipFile() const { return test::ReadText(dir.path / "clip.xyz"); }
  static int Hidden() {
    const AtomTable& t = Model().atomTable;
    int n = 0;
    for (int i = 1; i <= t.count; ++i) n += t.shown[static_cast<size_t>(i)] == 0;
    return n;
  }
};

TEST_F(ClipTest, TrailerHoldsTheCountAndTheCellConstants) {
  CellParams cell;
  cell.a = cell.b = cell.c = 5.43f;
  cell.alpha = cell.beta = cell.gamma = 90;
  EXPECT_EQ(ClipTrailer(3, cell),
            kMarker + "3    5.430   5.430   5.430  90.000  90.000  90.000\r\n");
  cell.a = 12.3456f, cell.c = 123.4567f, cell.gamma = 120;
  EXPECT_EQ(ClipTrailer(0, cell),
            kMarker + "0   12.346   5.430 123.457  90.000  90.000 120.000\r\n");
  EXPECT_EQ(ClipTrailer(1234, cell).substr(kMarker.size(), 5), "1234 ");
}

TEST_F(ClipTest, AtomLinesHoldCoordinatesElementAndLabelAsStored) {
  SetAtoms({Atom(1.25f, 0.5f, -0.25f, 14, "Si1"), Atom(0, 10.33333f, 0.99996f, 8, " O2 "),
            Atom(-1.5f, 0.00004f, 0, 106, "Sg")});
  BuildAtomTable();
  EXPECT_EQ(ClipAtomLine(1), "  1.2500  0.5000 -0.2500  14  Si1\r\n");
  EXPECT_EQ(ClipAtomLine(2), "  0.0000 10.3333  1.0000   8   O2 \r\n");
  EXPECT_EQ(ClipAtomLine(3), " -1.5000  0.0000  0.0000 106  Sg\r\n");
}

TEST_F(ClipTest, ClickedAtomsGoToTheFileInClickOrderAndReadBack) {
  Row(5);
  const int a4 = AtomLabelled("A4"), a1 = AtomLabelled("A1"), a3 = AtomLabelled("A3");
  const std::string expected = ClipAtomLine(a4) + ClipAtomLine(a1) + ClipAtomLine(a3) + kMarker +
                               "3    5.430   5.430   5.430  90.000  90.000  90.000\r\n";
  Script(ClickAtom(a4) + ClickAtom(a1, "right") + ClickAtom(a3, "middle") + "key Esc\n");
  ClipMode();
  EXPECT_EQ(ClipFile(), expected);
  EXPECT_EQ(Hidden(), 3);
  for (const char* label : {"A1", "A3", "A4"}) {
    EXPECT_EQ(Model().atomTable.shown[static_cast<size_t>(AtomLabelled(label))], 0) << label;
  }
  // The XYZ import reads the three atoms and the cell back.
  fs::create_directories(dir.path / "XYZ");
  fs::copy_file(dir.path / "clip.xyz", dir.path / "XYZ" / "back.xyz");
  Model().xyzFileName = "back.xyz";
  OrFail(ImportXyz());
  const GenAtomList& back = Model().genAtoms;  // newest first: the last line first
  ASSERT_EQ(back.size(), 3u);
  const char* order[] = {"A3", "A1", "A4"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].label, order[i]);
    EXPECT_EQ(back[i].element, i == 2 ? 8 : 14);
  }
  EXPECT_FLOAT_EQ(back[2].y, 0.7f);
  EXPECT_FLOAT_EQ(Model().cell.a, 5.43f);
  EXPECT_FLOAT_EQ(Model().cell.gamma, 90);
}

TEST_F(ClipTest, EscapeBeforeAnyClickWritesOnlyTheTrailer) {
  Row(3);
  test::WriteText(dir.path / "clip.xyz", "an older clip file\r\n");
  Script("key Esc\n");
  ClipMode();
  EXPECT_EQ(ClipFile(), kMarker + "0    5.430   5.430   5.430  90.000  90.000  90.000\r\n");
  EXPECT_EQ(Hidden(), 0);
}

TEST_F(ClipTest, ClippingEveryAtomEndsTheModeByItself) {
  Row(3);
  // Three clicks and no Escape: a mode still waiting would find the script used up.
  Script(ClickAtom(1) + ClickAtom(2) + ClickAtom(3));
  EXPECT_NO_THROW(ClipMode());
  EXPECT_EQ(Hidden(), 3);
  EXPECT_EQ(ClipFile().substr(ClipFile().find('[')),
            kMarker + "3    5.430   5.430   5.430  90.000  90.000  90.000\r\n");
}

TEST_F(ClipTest, AKeyClipsTheAtomNearestThePointer) {
  Row(3);
  const int a2 = AtomLabelled("A2");
  Script(MoveToAtom(a2, 7) + "key x\nkey Esc\n");
  ClipMode();
  EXPECT_EQ(Hidden(), 1);
  EXPECT_EQ(Model().atomTable.shown[static_cast<size_t>(AtomLabelled("A2"))], 0);
}

TEST_F(ClipTest, AClickWithNoShownAtomLeftWritesNothingAndEndsTheMode) {
  Row(2);
  Model().atomTable.shown[static_cast<size_t>(AtomLabelled("A1"))] = 0;  // from an earlier use
  Draw();
  const int a2 = AtomLabelled("A2");
  const std::string line = ClipAtomLine(a2);
  Script(ClickAtom(a2) + ClickAtom(a2));
  EXPECT_NO_THROW(ClipMode());
  EXPECT_EQ(ClipFile(), line + kMarker + "1    5.430   5.430   5.430  90.000  90.000  90.000\r\n");
}

TEST_F(ClipTest, SmallStructuresWaitHalfASecondAfterEachClip) {
  auto elapsed = [&](int atoms) {
    Row(atoms);
    Script(ClickAtom(1) + "key Esc\n");
    const int64_t start = MonotonicMs();
    ClipMode();
    return MonotonicMs() - start;
  };
  const int64_t small = elapsed(99);
  const int64_t large = elapsed(100);
  EXPECT_EQ(small - large, 500);
}

TEST_F(ClipTest, AFileThatCannotBeWrittenIsReportedAndNothingIsClipped) {
  Row(3);
  fs::create_directories(dir.path / "clip.xyz");  // a folder where the file belongs
  // The message waits for a click; then the mode is over without waiting for atoms.
  Script("click 300 300\n");
  EXPECT_NO_THROW(ClipMode());
  EXPECT_EQ(Hidden(), 0);
  EXPECT_TRUE(fs::is_directory(dir.path / "clip.xyz"));
}

}  // namespace
}  // namespace zire
