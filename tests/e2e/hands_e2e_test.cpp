// The main screen's hands, headless: keys and the wheel give the pictures of the buttons they
// stand for; dragging in the picture turns and shifts it; a click without motion is still a
// click; one press acts once however long it is held (except on the repeating buttons); and
// files dropped on the window open as if chosen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace zire::test {
namespace {

class HandsE2eTest : public E2eTest {};

constexpr int kClipEntry = 9;
const std::string kOptions = Click(290, 462);  // "options" in the bottom bar

// A press held over `polls` polls of the program, then released.
std::string Held(int x, int y, int polls, const char* button = "left") {
  return "press " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n" +
         Repeat("wait 100\n", polls) + "release\n";
}

std::string AtomInfoLabel(const Image& image) {
  return ReadText(image, 440, 32, 4, 7);  // "xyz:" before the atom's position
}

TEST_F(HandsE2eTest, EachKeyAndAWheelNotchGiveThePictureOfTheirButton) {
  struct Case {
    const char* name;
    std::string key, button;
  };
  const std::vector<Case> cases = {
      {"up", "key Up\n", kRotate2},
      {"down", "key Down\n", Click(40, 65, "right")},
      {"left", "key Left\n", kRotate3},
      {"right", "key Right\n", Click(40, 98, "right")},
      {"pageup", "key PageUp\n", kZoomIn},
      {"pagedown", "key PageDown\n", kZoomOut},
      {"plus", "key +\n", kZoomIn},
      {"minus", "key -\n", kZoomOut},
      {"wheelin", "wheel 1\n", kZoomIn},
      {"wheelout", "wheel -1\n", kZoomOut},
      {"perspective", "key p\n", Panel(kPerspectiveEntry)},
      {"stereo", "key s\n", kStereo},
      {"mono", "key S\n", kStereo},
      {"fit", "key f\n", Panel(kFitEntry)},
      {"chooser", "key o\n", kOpenCel},
      {"chosen", Click(200, 130), Click(200, 130)},  // rock salt
      {"bonds", "key b\n", Panel(kAutoBondsEntry)},
      {"help", "key F1\n", Panel(kHelpEntry)},
      {"helpquit", Click(545, 420), Click(545, 420)},
  };
  std::string byKeys, byButtons;
  for (const Case& c : cases) {
    byKeys += c.key + Shot(std::string("key-") + c.name);
    byButtons += c.button + Shot(std::string("button-") + c.name);
  }
  Run(byKeys, "quartz");
  Run(byButtons, "quartz");
  Image previous = Screen("button-helpquit");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image button = Screen(std::string("button-") + c.name);
    EXPECT_EQ(Differences(Screen(std::string("key-") + c.name), button), 0);
    EXPECT_GT(Differences(button, previous), 0) << "the step changed nothing";
    previous = button;
  }
}

TEST_F(HandsE2eTest, WheelNotchesKeepTheZoomButtonsBounds) {
  // Twenty notches out stop where twenty clicks on "zoom out" stop.
  Run("wheel -20\n" + Shot("wheel"), "quartz");
  Run(Repeat(kZoomOut, 20) + Shot("clicks"), "quartz");
  EXPECT_EQ(Differences(Screen("wheel"), Screen("clicks")), 0);
}

TEST_F(HandsE2eTest, DragsTurnAndShiftThePictureAndComeBack) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  // A third of the picture's width (550 pixels) turns 60 degrees about the vertical axis:
  // the iron, 50 pixels right of the carbon, comes to 50 cos 60 = 25 pixels.
  Run(Shot("start") + "drag 300 250 483 250\n" + Shot("turned") + "drag 483 250 300 250\n" +
          Shot("back") + "drag 300 250 300 190\n" + Shot("up") + "drag 300 190 300 250\n" +
          Shot("down") + "drag 300 250 340 230 right\n" + Shot("shifted") +
          "drag 200 300 639 479\n" + Shot("out") + kSwatch + Shot("after"),
      "rot");
  const Image start = Screen("start");
  EXPECT_EQ(Iron(Screen("turned"), kCentreX + 5).x, kCentreX + 25);
  EXPECT_GT(Differences(Screen("turned"), start), 100);
  EXPECT_EQ(Differences(Screen("back"), start), 0);
  EXPECT_GT(Differences(Screen("up"), start), 100);
  EXPECT_EQ(Differences(Screen("down"), start), 0);
  const Blob carbon = Carbon(Screen("shifted"));
  EXPECT_EQ(carbon.x, kCentreX + 40);  // the picture follows the pointer
  EXPECT_EQ(carbon.y, kCentreY - 20);
  // A drag that leaves the picture ends with the button; the next click is a click.
  EXPECT_GT(Differences(Screen("out"), Screen("shifted")), 100);
  EXPECT_EQ(ColourAt(Screen("after"), 620, 437), 9);
}

TEST_F(HandsE2eTest, APressWithoutMotionIsTheClickItAlwaysWas) {
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  Run(Shot("start"), "rot");
  const Image start = Screen("start");
  EXPECT_EQ(AtomInfoLabel(start), "    ");
  // A click, a press held a while, a press that wanders 3 pixels: each shows the atom's info
  // and leaves the picture as it was.
  const std::vector<std::string> presses = {Click(kCentreX, kCentreY), Held(kCentreX, kCentreY, 3),
                                            "press 352 250\nmove 355 247\nwait 100\nrelease\n"};
  for (const std::string& press : presses) {
    SCOPED_TRACE(press);
    Run(press + Shot("after"), "rot");
    EXPECT_EQ(AtomInfoLabel(Screen("after")), "xyz:");
    EXPECT_EQ(PictureDifferences(Screen("after"), start), 0);
  }
  // A right press without motion opens the command panel.
  Run(Held(kCentreX, kCentreY, 2, "right") + Shot("panel"), "rot");
  EXPECT_EQ(ReadText(Screen("panel"), 95, 67, 4, 3), "quit");
}

TEST_F(HandsE2eTest, APressThatClosesAScreenActsNowhereElse) {
  Cell("NACL.CEL", BundledCell("NACL.CEL"));
  // Each press is held over three polls. "fit to window" held: the picture of one click.
  Run(Panel(kFitEntry) + Shot("fit-click"), "nacl");
  Run("click 350 250 right\n" + Held(160, 70 + 14 * kFitEntry, 3) + Shot("fit-held"), "nacl");
  EXPECT_EQ(Differences(Screen("fit-held"), Screen("fit-click")), 0);

  // The options page closed with OK (over the picture): no atom is picked below it.
  Run(kOptions + Held(600, 420, 3) + Shot("options"), "nacl");
  EXPECT_EQ(AtomInfoLabel(Screen("options")), "    ");

  // A name chosen in the "*.cel" list, over the picture: the structure opens, nothing more.
  Run(kOpenCel + Held(200, 130, 3) + Shot("chosen"), "nacl");
  Run(kOpenCel + Click(200, 130) + Shot("chosen-click"), "nacl");
  EXPECT_EQ(Differences(Screen("chosen"), Screen("chosen-click")), 0);
  EXPECT_EQ(AtomInfoLabel(Screen("chosen")), "    ");

  // Clip mode takes one atom per press, however long it is held.
  Run(Panel(kClipEntry) + Held(kCentreX, kCentreY, 4) + "key Esc\n", "nacl");
  EXPECT_EQ(ClippedAtoms(ReadText(work / "clip.xyz")), 1);
}

TEST_F(HandsE2eTest, DroppedFilesOpenAsIfChosen) {
  const fs::path outside = dir.path / "elsewhere";
  fs::create_directories(outside);
  WriteText(outside / "salt.cel", BundledCell("NACL.CEL"));
  WriteText(outside / "quartz.cif",
            ReadText(fs::path(ZIRE_SOURCE_DIR) / "tests" / "data" / "cif" / "quartz.cif"));
  Cell("NACL.CEL", BundledCell("NACL.CEL"));
  // A cell file from elsewhere is copied into CELL/ and opened; one of CELL/ opens itself; a
  // CIF opens as the list opens it.
  Run("drop " + (outside / "salt.cel").string() + "\n" + Shot("salt") + "drop " +
      (outside / "quartz.cif").string() + "\n" + Shot("quartz"));
  Run(Shot("named"), "nacl");
  EXPECT_EQ(ReadText(Screen("salt"), 70, 32, 14, 7), "file: salt.cel");
  EXPECT_EQ(PictureDifferences(Screen("salt"), Screen("named")), 0);
  EXPECT_EQ(ReadText(work / "CELL" / "salt.cel"), BundledCell("NACL.CEL"));
  // CELL/QUARTZ.CEL is another file: the CIF's cell file gets a name of its own.
  EXPECT_EQ(ReadText(Screen("quartz"), 70, 32, 17, 7), "file: QUARTZ1.CEL");

  // A file that cannot be read, or of another kind: its message, and the structure stays.
  WriteText(outside / "notes.txt", "hello\n");
  for (const std::string& bad :
       {(outside / "missing.cel").string(), (outside / "notes.txt").string()}) {
    SCOPED_TRACE(bad);
    test::WriteText(dir.path / "script", Shot("before") + "drop " + bad + "\n" + Shot("message") +
                                             "click 300 300\n" + Shot("after"));
    RunResult run =
        RunZire({"--script", (dir.path / "script").string(), "--workdir", work.string(), "nacl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(bad), std::string::npos) << run.err;
    EXPECT_GT(Differences(Screen("message"), Screen("before")), 100);
    EXPECT_EQ(Differences(Screen("after"), Screen("before")), 0);
  }
}

}  // namespace
}  // namespace zire::test
