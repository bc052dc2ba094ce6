// Opening a structure: a load that fails puts the model back as it was, and a refusal names
// its file where the message box has room.
#include <gtest/gtest.h>

#include "device/failure.h"
#include "model_fixture.h"
#include "shell/commands.h"
#include "shell/open.h"
#include "ui/message.h"
#include "view/view.h"

namespace zire {
namespace {

using test::Lines;

TEST(ShellOpenTest, TheMessageBoxNamesTheFileWhereItHasRoom) {
  EXPECT_EQ(MessageBoxText(Failure{"file does not exist!", "CELL\\NOSUCH.CEL"}),
            "CELL\\NOSUCH.CEL: file does not exist!");
  // A message that names its file already is shown as it is.
  EXPECT_EQ(MessageBoxText(Failure{"CELL\\B.CEL line 3: not a number!", "CELL\\B.CEL"}),
            "CELL\\B.CEL line 3: not a number!");
  // No room in the box for a long name: the program's own text alone.
  const std::string longName = "CELL\\" + std::string(40, 'X') + ".CEL";
  EXPECT_EQ(MessageBoxText(Failure{"file does not exist!", longName}), "file does not exist!");
  EXPECT_EQ(MessageBoxText(Failure{"File ZQ.FFT does not exist!", ""}),
            "File ZQ.FFT does not exist!");
}

class OpenTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    UseBundled("system/zq.sgr");
    UseBundled("system/zq.fft");
    UseBundled("CELL/QUARTZ.CEL");
  }
  void TearDown() override { ModelTest::TearDown(); }
};

TEST_F(OpenTest, AFailedLoadPutsTheStructureBack) {
  ASSERT_TRUE(OpenCellByName("QUARTZ.CEL"));
  BuildAtomTable();
  const ModelState before = Model();
  ASSERT_EQ(before.cell.ncell, 9);
  // Each fails at another step: reading, the space-group table, the cell's shape.
  Put("CELL/WORD.CEL", Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "Si  14 ABC 0 0", "RGNR 1"}));
  Put("CELL/SG.CEL", Lines({"CELL 5 5 5 90 90 90", "NATOM 1", "Si  14 0 0 0", "RGNR 14/77"}));
  Put("CELL/FLAT.CEL", Lines({"CELL 5 5 5 0 90 90", "NATOM 1", "Si  14 0 0 0", "RGNR 1"}));
  for (const char* name : {"WORD.CEL", "SG.CEL", "FLAT.CEL", "NONE.CEL"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(OpenCellByName(name));
    const ModelState& now = Model();
    EXPECT_EQ(now.cellFileName, "QUARTZ.CEL");
    EXPECT_EQ(now.cell.sgnr, 154);
    EXPECT_EQ(now.asymAtoms.size(), before.asymAtoms.size());
    EXPECT_EQ(now.genAtoms.size(), before.genAtoms.size());
    EXPECT_TRUE(now.atomTable.built);
    EXPECT_EQ(now.atomTable.pos, before.atomTable.pos);
  }
  EXPECT_TRUE(ProblemShown());  // no window here: the refusals went to standard error
}

}  // namespace
}  // namespace zire
