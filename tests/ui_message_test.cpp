// Message boxes and saved screen areas, driven by scripted input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/files.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "shell/state.h"  // ResetState
#include "support/test_support.h"
#include "ui/entry.h"
#include "ui/message.h"
#include "ui/panels.h"
#include "ui/screen_save.h"

namespace zire {
namespace {

// Takes absolute screen coordinates whatever the viewport is, so a row y of the structure window
// is found at y + 25. There is no range check.
int ScreenPixel(int x, int y) {
  return Graphics().pixels[static_cast<size_t>(y * 640 + x)];
}

// Returns a copy, which later drawing cannot change.
std::vector<uint8_t> Screen() {
  return {Graphics().pixels.begin(), Graphics().pixels.end()};
}

// A screen where every pixel differs from its neighbours, so any misplaced copy shows.
void PaintPattern(int seed) {
  // Another seed from 1 to 15 shifts the colours modulo 16, so under the same viewport no pixel
  // keeps the colour it had with seed 0. A copy that fails to happen therefore shows too.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) PutPixel(x, y, (x * 3 + y * 7 + seed) % 16);
  }
}

// There is no SetUp: a test calls Script first, which starts the input, paints the screen and
// fills `before` for the later comparisons.
class MessageTest : public ::testing::Test {
 protected:
  void Script(const std::string& lines) {
    ASSERT_TRUE(test::StartScript(dir.path, lines));
    test::FreshScreen();
    PaintPattern(0);
    before = Screen();
  }
  void TearDown() override {
    StopHeadless();
    ResetState();
  }
  std::string Shot(const char* name) { return (dir.path / name).string(); }
  test::TempDir dir;
  std::vector<uint8_t> before;
};

// ShowMessage notices the waiting key but does not take it. The prompt then reads that Enter as an
// empty answer and returns its default.
TEST_F(MessageTest, KeyThatClosesTheBoxIsReadByTheNextPrompt) {
  Script("shot " + Shot("box.png") + "\nkey Enter\n");
  ShowMessage("file does not exist!");
  EXPECT_EQ(Screen(), before);
  ASSERT_TRUE(KeyPressed());                          // still waiting
  EXPECT_EQ(AskText("Name: ", "KEPT", 255), "KEPT");  // the Enter ends it at once
  EXPECT_EQ(Screen(), before);

  test::Image box;
  ASSERT_TRUE(test::ReadPng(dir.path / "box.png", box));
  EXPECT_EQ(box.At(118, 298), test::StandardRgb(7));  // outline
  EXPECT_EQ(box.At(130, 320), test::StandardRgb(8));  // fill
  EXPECT_EQ(box.At(524, 344), test::StandardRgb(0));  // shadow
  int cyan = 0;  // the text: 20 characters centred between 120 and 520 at y 315
  // 20 characters are 160 pixels wide, so the offset is (400 - 160) / 2 = 120 and the text covers
  // x 241 to 400.
  for (int y = 315; y <= 322; ++y) {
    for (int x = 241; x <= 400; ++x) cyan += box.At(x, y) == test::StandardRgb(11);
  }
  EXPECT_GT(cyan, 50);
}

// If the box took the key, the prompt would see just the Enter and answer "N".
TEST_F(MessageTest, TypedKeyThatClosesTheBoxIsTheFirstKeyOfThePrompt) {
  Script("type y\nkey Enter\n");
  ShowMessage("Overwrite?");
  EXPECT_EQ(AskText("Answer: ", "N", 255), "Y");
}

// Time comes from the script, so it can be compared exactly: 1000 + 5 + 1000 ms. Slot n is slots[n
// - 1], so the check on slots[3] concerns slot 4.
TEST_F(MessageTest, ClickClosesTheBoxAndLeavesNoKey) {
  Script("wait 5\nclick 10 10\nwait 1\n");
  int64_t start = MonotonicMs();
  ShowMessage("Hello");
  EXPECT_EQ(MonotonicMs() - start, 2005);  // two pauses and the scripted wait
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(KeyPressed());
  EXPECT_FALSE(Saved().slots[3].full);
  EXPECT_EQ(MouseHideCounter(), 0);
}

TEST_F(MessageTest, ButtonHeldWhenTheBoxOpensClosesItAfterThePause) {
  Script("wait 1\n");
  // Pressed before the box opens. The box still runs both 1000 ms pauses, with 1 ms between them.
  ButtonDown(0);
  int64_t start = MonotonicMs();
  ShowMessage("Hello");
  EXPECT_EQ(MonotonicMs() - start, 2001);
  EXPECT_EQ(Screen(), before);
}

TEST_F(MessageTest, WithoutAPointerTheBoxShowsForItsPauseOnly) {
  // Script is needed for the pattern and `before`, although its input is stopped again on the next
  // line.
  Script("");
  StopHeadless();  // a rendering run: no input at all
  // Run again after StopHeadless so that the mouse is set up without a script behind it. Waiting
  // for a key or click would never end in this state.
  InitMouse();
  ShowMessage("nobody can answer");
  EXPECT_EQ(Screen(), before);  // shown, then put back; no wait, no end of input
}

// The box is placed in viewport coordinates, so its screen rows are 25 larger: 298 becomes 323,
// 320 becomes 345 and 344 becomes 369.
TEST_F(MessageTest, OpenBoxInTheStructureWindowLiesTwentyFiveRowsLower) {
  Script("");
  UseStructureWindow();
  OpenMessage("Generating ...");
  EXPECT_EQ(ScreenPixel(118, 323), 7);  // outline at (118, 298) of the viewport
  EXPECT_EQ(ScreenPixel(130, 345), 8);
  EXPECT_EQ(ScreenPixel(524, 369), 0);
  EXPECT_NE(Screen(), before);
  EXPECT_TRUE(Saved().slots[2].full);  // slot 3
  CloseMessage();
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(Saved().slots[2].full);
  CloseMessage();  // closing twice puts nothing back
  EXPECT_EQ(Screen(), before);
}

// The box is 400 pixels wide, room for 50 characters. This text has 70, or 560 pixels, and starts
// 80 pixels left of the box, so the saved area has to follow the text and not just the frame.
TEST_F(MessageTest, TextWiderThanTheBoxLeavesNothingBehind) {
  const std::string longText =
      "Report REPORT\\A_VERY_LONG_CELL_FILE_NAME_INDEED.out cannot be written!";
  ASSERT_GT(longText.size(), 50u);
  Script("shot " + Shot("wide.png") + "\nkey Enter\n");
  ShowMessage(longText);
  EXPECT_EQ(Screen(), before);
  test::Image wide;
  ASSERT_TRUE(test::ReadPng(dir.path / "wide.png", wide));
  int cyanOutside = 0;  // the text is shown whole, beyond the box on both sides
  for (int y = 315; y <= 322; ++y) {
    for (int x : {100, 101, 102, 103, 104, 105, 530, 531, 532, 533, 534, 535}) {
      cyanOutside += wide.At(x, y) == test::StandardRgb(11);
    }
  }
  EXPECT_GT(cyanOutside, 0);
  // The second pass repeats the check with the origin moved down by 25 rows.
  for (int structureWindow = 0; structureWindow < 2; ++structureWindow) {
    if (structureWindow) UseStructureWindow();
    OpenMessage(longText);
    CloseMessage();
    EXPECT_EQ(Screen(), before);
    // 300 characters are 2400 pixels, so the area to save runs past both screen edges and must be
    // limited to the screen.
    FlashMessage(std::string(300, 'W'));  // wider than the screen
    EXPECT_EQ(Screen(), before);
  }
}

TEST_F(MessageTest, TimedMessagesShowForTheirTimeAndPutTheScreenBack) {
  Script("");
  struct Case {
    const char* name;
    void (*show)();
    int ms;
  } cases[] = {
      {"FlashMessage", [] { FlashMessage("Clip mode OFF !"); }, 500},
      {"FlashMessageFor", [] { FlashMessageFor("Click atoms !", 1000); }, 1000},
      {"FlashMessageFor 0", [] { FlashMessageFor("x", 0); }, 0},
      {"ShowDone", [] { ShowDone(); }, 1000},
  };
  // The cases share one script and screen: each one starts from what the previous one put back.
  for (const Case& c : cases) {
    int64_t start = MonotonicMs();
    c.show();
    EXPECT_EQ(MonotonicMs() - start, c.ms) << c.name;
    EXPECT_EQ(Screen(), before) << c.name;
    EXPECT_EQ(MouseHideCounter(), 0) << c.name;
  }
}

TEST_F(MessageTest, SlotsSaveAndPutBackRectangles) {
  Script("");
  // Both corners are included, so this is 20 by 10 pixels.
  SaveArea(10, 20, 29, 29, 1);
  SaveArea(10, 20, 29, 29, 0);  // no slot 0 ...
  SaveArea(10, 20, 29, 29, 5);  // ... nor 5: nothing saved
  EXPECT_TRUE(Saved().slots[0].full);
  EXPECT_FALSE(Saved().slots[1].full);
  // Without a new pattern the restore could not be told from doing nothing.
  PaintPattern(5);
  // Takes just the top left corner; the size comes from the slot. Pixel (10, 20), colour (30 +
  // 140) % 16 = 10, lands on (100, 200), where the new pattern had 9.
  RestoreArea(100, 200, 1);  // put back elsewhere
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(ScreenPixel(100 + x, 200 + y),
                before[static_cast<size_t>((20 + y) * 640 + 10 + x)]);
    }
  }
  EXPECT_FALSE(Saved().slots[0].full);
  EXPECT_TRUE(Saved().slots[0].image.bytes.empty());  // released
  std::vector<uint8_t> now = Screen();
  RestoreArea(100, 200, 1);  // an empty slot puts nothing back
  RestoreArea(100, 200, 9);
  EXPECT_EQ(Screen(), now);
  EXPECT_EQ(MouseHideCounter(), 0);
}

// Rows 215 to 265 of the viewport are screen rows 240 to 290. The step of 41 samples 11 columns,
// including both edges, 115 and 525.
TEST_F(MessageTest, SlotSavedInTheStructureWindowComesBackThere) {
  Script("");
  UseStructureWindow();
  SaveArea(115, 215, 525, 265, 3);
  PaintPattern(9);
  RestoreArea(115, 215, 3);
  for (int y = 240; y <= 290; ++y) {
    for (int x = 115; x <= 525; x += 41) {
      EXPECT_EQ(ScreenPixel(x, y), before[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
    }
  }
}

// Screen rows from `top` on are those of `want`.
bool RowsFrom(int top, const std::vector<uint8_t>& want) {
  // The two ranges start at the same offset, top * 640, so rows above `top` are left out.
  return std::equal(want.begin() + top * 640, want.end(), Graphics().pixels.begin() + top * 640);
}

// Two saved screens exist side by side, and loading one must not disturb the other. Deleting both
// leaves no bands.
TEST_F(MessageTest, ScreenBandsComeBackUnderTheirBaseName) {
  Script("");
  for (int top : {0, 25}) {  // whole screen, structure window (rows past 479 are off screen)
    PaintPattern(0);
    std::vector<uint8_t> first = Screen();
    SetViewPort(0, top, 639, 479, true);
    SaveScreenToFiles("v");
    PaintPattern(3);
    std::vector<uint8_t> second = Screen();
    SaveScreenToFiles("e");
    PaintPattern(11);
    // Taken just before loading, as the reference for the rows above `top`. With top 0 that range
    // is empty and the check passes by itself.
    std::vector<uint8_t> third = Screen();
    LoadScreenFromFiles("v");
    EXPECT_TRUE(RowsFrom(top, first)) << top;
    EXPECT_TRUE(std::equal(third.begin(), third.begin() + top * 640, Graphics().pixels.begin()))
        << "the menu bar is not touched";
    LoadScreenFromFiles("e");
    EXPECT_TRUE(RowsFrom(top, second)) << top;
    DeleteScreenFiles("v");
    DeleteScreenFiles("e");
    EXPECT_TRUE(Saved().bands.empty());
    PaintPattern(2);
    std::vector<uint8_t> fourth = Screen();
    LoadScreenFromFiles("v");  // deleted: nothing comes back
    EXPECT_EQ(Screen(), fourth);
    EXPECT_EQ(MouseHideCounter(), 0);
  }
}

// With write permission gone, creating a file in the working directory would fail for an ordinary
// user, so the restore shows that the bands do not depend on it.
TEST_F(MessageTest, BandsNeedNoWritableWorkingDirectory) {
  Script("");
  std::filesystem::path work = dir.path / "work";
  std::filesystem::create_directories(work);
  SetWorkDir(work);
  std::filesystem::permissions(
      work, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  SaveScreenToFiles("v");
  PaintPattern(1);
  LoadScreenFromFiles("v");
  EXPECT_EQ(Screen(), before);
  DeleteScreenFiles("v");
  // Given back before the test ends, so that the temporary folder can be removed.
  std::filesystem::permissions(work, std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_empty(work));  // nothing written, nothing left
  // Done here because this fixture's TearDown makes no SetWorkDir call.
  SetWorkDir(".");
}

}  // namespace
}  // namespace zire
