// Mouse and keyboard semantics over scripted input.
#include <gtest/gtest.h>

#include "device/headless/script.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "support/test_support.h"

namespace zire {
namespace {

class MouseTest : public ::testing::Test {
 protected:
  // Starts the scripted backend with these input lines and a fresh mouse.
  void Script(const std::string& lines) { ASSERT_TRUE(test::StartScript(dir.path, lines)); }
  void TearDown() override { StopHeadless(); }
  test::TempDir dir;
};

TEST_F(MouseTest, HideCounterShowsOnlyAtZero) {
  Script("");
  EXPECT_EQ(MouseHideCounter(), -1);  // hidden after start-up
  ShowMouse();
  EXPECT_EQ(MouseHideCounter(), 0);
  ShowMouse();  // never above 0
  EXPECT_EQ(MouseHideCounter(), 0);
  HideMouse();
  HideMouse();
  ShowMouse();  // a caller that hid twice keeps it hidden after one show
  EXPECT_EQ(MouseHideCounter(), -1);
}

TEST_F(MouseTest, ClickIsSeenOnceThenReleased) {
  Script("click 100 200\nwait 10\n");
  MouseResult click = WaitForClick();
  EXPECT_EQ(click.x, 100);
  EXPECT_EQ(click.y, 200);
  EXPECT_EQ(click.buttons, 1);
  PressInfo after = GetPress();  // the click goes up; the wait line passes
  EXPECT_EQ(after.state, 0);
  EXPECT_EQ(after.count, 0);
}

TEST_F(MouseTest, HeldButtonEndsEveryWaitUntilReleased) {
  Script("press 10 20 right\nwait 10\nwait 10\nrelease\nclick 1 2\n");
  for (int i = 0; i < 3; ++i) {
    MouseResult click = WaitForClick();
    EXPECT_EQ(click.buttons, 2) << "wait " << i;
    EXPECT_EQ(click.x, 10);
  }
  MouseResult next = WaitForClick();  // the release passes, the click ends the wait
  EXPECT_EQ(next.buttons, 1);
  EXPECT_EQ(next.x, 1);
}

TEST_F(MouseTest, BothButtonsGiveStateThree) {
  Script("wait 1\n");
  ButtonDown(0);
  ButtonDown(1);
  EXPECT_EQ(WaitForClick().buttons, 3);
}

TEST_F(MouseTest, PressCountAndPositionOfLeftPresses) {
  Script("wait 1\n");
  PointerMoved(30, 40);
  ButtonDown(0);
  ButtonUp(0);
  PointerMoved(50, 60);
  ButtonDown(0);
  ButtonUp(0);
  PointerMoved(70, 80);
  PressInfo press = GetPress();
  EXPECT_EQ(press.state, 0);
  EXPECT_EQ(press.count, 2);
  EXPECT_EQ(press.x, 50);
  EXPECT_EQ(press.y, 60);
}

TEST_F(MouseTest, WaitForClickOrKeyTakesKeys) {
  struct Case {
    const char* script;
    int buttons, key;
  } cases[] = {
      {"move 30 40\nkey Enter\n", 2, 13},  // Enter counts as the right button
      {"move 30 40\nkey a\n", 0, 'A'},     // letters are upper-cased
      {"move 30 40\nkey 7\n", 0, '7'},
      {"click 30 40\n", 1, 200},  // 200: no key
  };
  for (const Case& c : cases) {
    Script(c.script);
    ClickOrKey got = WaitForClickOrKey();
    EXPECT_EQ(got.buttons, c.buttons) << c.script;
    EXPECT_EQ(got.key, c.key) << c.script;
    EXPECT_EQ(got.x, 30) << c.script;
    EXPECT_EQ(got.y, 40) << c.script;
  }
}

TEST_F(MouseTest, KeyStaysWaitingUntilRead) {
  Script("type ab\n");
  ASSERT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
}

TEST_F(MouseTest, WaitForClickSeesClicksWhileAKeyWaits) {
  Script("key x\nclick 5 6\n");
  MouseResult click = WaitForClick();
  EXPECT_EQ(click.buttons, 1);
  EXPECT_EQ(click.x, 5);
  ASSERT_TRUE(KeyPressed());  // the key is still there for its reader
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(MouseTest, LimitsConfineThePointer) {
  Script("move 600 5\n");
  FreeMouse();
  EXPECT_EQ(Input().xmax, 639);
  EXPECT_EQ(Input().ymax, 479);
  LimitMouse(100, 200, 50, 60);
  MoveMouse(10, 400);
  MouseResult at = GetMouse();
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 60);
  LimitMouse(-5, 9999, -5, 9999);  // clamped to the screen
  EXPECT_EQ(Input().xmin, 0);
  EXPECT_EQ(Input().xmax, 639);
  EXPECT_EQ(Input().ymax, 479);
}

TEST_F(MouseTest, ExhaustedScriptEndsInput) {
  Script("wait 5\n");
  EXPECT_EQ(GetPress().state, 0);
  EXPECT_THROW(WaitForClick(), InputClosed);
}

TEST_F(MouseTest, BadScriptLineEndsInput) {
  Script("click here\n");
  EXPECT_THROW(WaitForClick(), InputClosed);
}

}  // namespace
}  // namespace zire
