// Mouse and keyboard semantics over scripted input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/script.h"  // StartHeadless, StopHeadless
#include "device/input.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/script_player.h"  // ParseLine, DragPoints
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

TEST_F(MouseTest, NoPressIsLostAndATakenPressActsOnce) {
  Script(
      "wait 1\nwait 1\npress 10 20\nwait 1\nwait 1\nrelease\nclick 1 2\npress 5 6\n"
      "wait 1\nrelease\nclick 7 8\n");
  // Pressed and released between two polls: seen once, where it was pressed.
  PointerMoved(30, 40);
  ButtonDown(kLeftIndex);
  PointerMoved(50, 60);
  ButtonUp(kLeftIndex);
  MouseResult quick = WaitForClick();
  EXPECT_EQ(quick.buttons, kLeftButton);
  EXPECT_EQ(quick.x, 30);
  EXPECT_EQ(quick.y, 40);
  // A held press taken: seen up until released; the next press ends the next wait.
  EXPECT_EQ(TakeClick().x, 10);
  EXPECT_EQ(WaitForClick().x, 1);
  // A wait for a click or a key takes the press it returns.
  EXPECT_EQ(WaitForClickOrKey().x, 5);
  EXPECT_EQ(WaitForClickOrKey().x, 7);
}

TEST_F(MouseTest, TheMainScreenWaitsForPressesKeysWheelAndDrops) {
  Script("wheel 3\nkey PageUp\ndrop /some where/x.cel\nwheel -1\nkey F12\ndrag 0 0 20 0\n");
  using Kind = InputEvent::Kind;
  InputEvent e = WaitForInput();
  EXPECT_EQ(e.kind, Kind::Wheel);
  EXPECT_EQ(e.notches, 3);
  e = WaitForInput();
  EXPECT_EQ(e.kind, Kind::Key);
  EXPECT_EQ(e.key, kKeyPageUp);
  e = WaitForInput();
  EXPECT_EQ(e.kind, Kind::Drop);
  EXPECT_EQ(e.path, "/some where/x.cel");
  EXPECT_EQ(WaitForInput().notches, -1);
  EXPECT_EQ(WaitForInput().key, kKeyF12);
  e = WaitForInput();
  EXPECT_EQ(e.kind, Kind::Press);
  EXPECT_EQ(e.buttons, kLeftButton);
  // The drag's moves, one a poll, then its release.
  std::vector<int> xs;
  for (PointerStep step; (step = FollowPress(kLeftButton)).held;) xs.push_back(step.x);
  EXPECT_EQ(xs, (std::vector<int>{6, 13, 20}));
  EXPECT_EQ(GetMouse().x, 20);
}

// The pointer may move on after the release before the program looks (a window's events
// come in batches): the drag still ends where its button went up.
TEST_F(MouseTest, ADragEndsWhereItsButtonWentUpNotWhereThePointerWentAfter) {
  Script("wait 1\nwait 1\n");
  PointerMoved(100, 100);
  ButtonDown(kLeftIndex);
  const InputEvent press = WaitForInput();
  ASSERT_EQ(press.kind, InputEvent::Kind::Press);
  PointerMoved(150, 120);
  ButtonUp(kLeftIndex);
  PointerMoved(600, 470);
  const PointerStep end = FollowPress(kLeftButton);
  EXPECT_FALSE(end.held);
  EXPECT_EQ(std::make_pair(end.x, end.y), std::make_pair(150, 120));
  EXPECT_EQ(GetMouse().x, 600);  // the pointer itself is where it went
}

TEST_F(MouseTest, SpecialKeysAreNoCharacters) {
  Script("key Up\nkey F1\nkey End\ntype a\n");
  for (int want : {int{kKeyUp}, int{kKeyF1}, int{kKeyEnd}}) {
    const int key = ReadKey();
    EXPECT_EQ(key, want);
    EXPECT_FALSE(IsCharacterKey(key));
  }
  EXPECT_EQ(ReadKey(), 'a');
}

TEST(ScriptTest, NewLinesAreReadOrRefused) {
  script::ScriptStep step;
  std::string error;
  for (const char* good : {"drag 1 2 3 4", "drag 1 2 3 4 right", "wheel -2", "key F12",
                           "key PageDown", "drop a b.cel", "wheel 1000", "wheel -1000",
                           "wait 86400000", "click -100000 100000", "drag 0 0 100000 -5"}) {
    EXPECT_TRUE(script::ParseLine(good, step, &error)) << good << ": " << error;
  }
  // Numbers are bounded: no line makes the program loop for hours or overflow.
  for (const char* bad :
       {"drag 1 2 3", "drag 1 2 3 4 middle", "drag 1 2 3 4 left 5", "wheel 0", "wheel x", "key F0",
        "key F13", "key Upp", "drop", "wheel 1001", "wheel 2000000000", "wheel -2147483648",
        "wait 86400001", "wait -1", "wait 99999999999", "click 100001 5", "press 5 -100001",
        "drag 0 0 0 -100001", "move 1e9 0"}) {
    EXPECT_FALSE(script::ParseLine(bad, step, &error)) << bad;
  }
  // Ends far off the screen are taken onto it: a handful of steps, not millions.
  const auto far = script::DragPoints(-2000000000, 5, 2000000000, 5);
  EXPECT_EQ(far.size(), 80u);
  EXPECT_EQ(far.back(), std::make_pair(639, 5));
}

// A script is read a line at a time: the lines before a line too long are played, that line
// is refused with its number, and nothing after it is read.
TEST(ScriptTest, ALineTooLongStopsTheScriptWhereItStands) {
  ResetInput();
  script::ScriptPlayer player;
  const std::string tooLong(script::kMaxScriptLine + 1, 'x');
  script::LoadScript(
      player,
      std::make_unique<std::istringstream>("# a comment\nkey a\nkey b\n" + tooLong + "\nkey c\n"),
      "long");
  std::string error;
  for (const int key : {'a', 'b'}) {
    EXPECT_EQ(script::PlayNext(player, &error), script::PlayResult::Input);
    ASSERT_EQ(Input().keys.size(), 1u);
    EXPECT_EQ(Input().keys.front(), key);
    Input().keys.clear();
  }
  EXPECT_EQ(script::PlayNext(player, &error), script::PlayResult::Failed);
  EXPECT_EQ(error, "long:4: line longer than 4096 characters");
  EXPECT_EQ(script::PlayNext(player, &error), script::PlayResult::Failed);  // and stays there
  EXPECT_TRUE(Input().keys.empty());
  // A line of exactly the bound is read.
  script::LoadScript(player, std::make_unique<std::istringstream>("type " + std::string(4091, 'y')),
                     "bound");
  EXPECT_EQ(script::PlayNext(player, &error), script::PlayResult::Input) << error;
  EXPECT_EQ(Input().keys.size(), 4091u);
  ResetInput();
}

TEST(ScriptTest, DragStepsAreShortAndTheDragBackRetracesThem) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {
      {0, 0, 20, 0}, {300, 250, 483, 250}, {10, 10, 0, 33}, {5, 5, 5, 5}, {639, 0, 0, 479}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + " " + std::to_string(c.y1) + " " + std::to_string(c.x2) +
                 " " + std::to_string(c.y2));
    auto there = script::DragPoints(c.x1, c.y1, c.x2, c.y2);
    auto back = script::DragPoints(c.x2, c.y2, c.x1, c.y1);
    ASSERT_EQ(there.size(), back.size());
    EXPECT_EQ(there.back(), std::make_pair(c.x2, c.y2));
    std::pair<int, int> previous{c.x1, c.y1};
    for (size_t i = 0; i < there.size(); ++i) {
      EXPECT_LE(std::abs(there[i].first - previous.first), script::kDragStep);
      EXPECT_LE(std::abs(there[i].second - previous.second), script::kDragStep);
      previous = there[i];
      // The way back passes the same points in reverse.
      const auto& expected =
          i + 1 < there.size() ? there[there.size() - 2 - i] : std::make_pair(c.x1, c.y1);
      EXPECT_EQ(back[i], expected);
    }
  }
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
