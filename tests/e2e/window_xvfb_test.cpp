// The real window backend on a virtual X server (Xvfb): the program's window shows the
// same screens as a headless run of the same clicks, scaled by a whole number with
// nearest-neighbour pixels; real pointer clicks (xdotool) reach the main loop at the right
// screen pixel, also after the window is resized and the picture letterboxed; a button held
// before a structure is open keeps "!!!  Load Inputfile First  !!!" flashing; and closing the
// window as a user does (WM_DELETE_WINDOW) ends the program with status 0. The window's class
// (WM_CLASS) is "zire".
#include "e2e/window_fixture.h"

namespace zire::test {
namespace {

TEST_F(WindowUnderXvfb, ShowsTheScreenTakesClicksAndClosesLikeAUserDoes) {
  for (const char* tool : {"xdotool", "import"}) ASSERT_TRUE(OnPath(tool)) << tool << " missing";
  // The same clicks headless: the start screen, the list of "*.cel", rock salt chosen from it
  // (column 2, row 4), one turn with the third button, then the paper colour swatch.
  std::vector<Image> screens = HeadlessScreens(
      "shot start\nclick 95 462\nshot chooser\nclick 200 130\nshot nacl\nclick 40 131\n"
      "shot turned\nclick 40 440\nshot paper\n",
      {"start", "chooser", "nacl", "turned", "paper"});
  ASSERT_FALSE(HasFailure());
  const Image &start = screens[0], &chooser = screens[1], &nacl = screens[2], &turned = screens[3],
              &paper = screens[4];
  ASSERT_FALSE(ShowsLoadFirstMessage(start, Placement{}));

  StartProgram();
  std::string id = FindWindow();
  ASSERT_FALSE(id.empty());
  Geometry window = GeometryOf(id);
  ASSERT_EQ(window.width, 1280);
  ASSERT_EQ(window.height, 960);
  ASSERT_TRUE(ShowsPicture(start, window, "start"));
  // The window's class is the program's name, whichever file the window runs from.
  const Output byClass = X({"xdotool", "search", "--class", "^zire$"});
  EXPECT_EQ(byClass.out.substr(0, byClass.out.find('\n')), id) << byClass.err;

  // Before a structure is open, a rotation button held down keeps the gate's message
  // flashing; released, the screen is as it was.
  Press(window, 40, 131);
  bool seen = false;
  Image shot;
  for (auto deadline = Clock::now() + std::chrono::seconds(10); !seen && Clock::now() < deadline;) {
    seen = Screenshot(shot) && ShowsLoadFirstMessage(shot, PlacementIn(window));
  }
  Release();
  EXPECT_TRUE(seen) << "no \"!!!  Load Inputfile First  !!!\" while the button was held";
  ASSERT_TRUE(ShowsPicture(start, window, "gate-released"));

  // "*.cel" passes the gate; a click on a name opens it; a turn changes the picture.
  // The waits of the program look at the buttons as they are, so a click made while it
  // pauses (the list pauses a second before it takes a click, a turn a fifth of a second
  // after it) goes unseen: each click here waits for the pause to end.
  Click(window, 95, 462, 1);
  ASSERT_TRUE(ShowsPicture(chooser, window, "chooser"));
  std::this_thread::sleep_for(milliseconds(1500));
  Click(window, 200, 130, 1);
  ASSERT_TRUE(ShowsPicture(nacl, window, "nacl"));
  Click(window, 40, 131, 1);
  ASSERT_TRUE(ShowsPicture(turned, window, "turned"));
  std::this_thread::sleep_for(milliseconds(500));

  // A larger window: scale 3, the picture centred with black around it, clicks mapped back.
  ASSERT_EQ(X({"xdotool", "windowmove", id, "0", "0"}).status, 0);
  ASSERT_EQ(X({"xdotool", "windowsize", id, "1940", "1450"}).status, 0);
  auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline && (window = GeometryOf(id)).width != 1940) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  ASSERT_EQ(window.width, 1940);
  ASSERT_EQ(window.height, 1450);
  ASSERT_EQ(PlacementIn(window).scale, 3);
  ASSERT_TRUE(ShowsPicture(turned, window, "resized"));
  Click(window, 40, 440, 1);
  ASSERT_TRUE(ShowsPicture(paper, window, "resized-click"));

  ASSERT_FALSE(program.status) << "the program ended early";
  Output closed = X({"/usr/bin/python3", ZIRE_SOURCE_DIR "/tests/e2e/wm_close.py", id});
  ASSERT_EQ(closed.status, 0) << closed.err;
  std::optional<int> status = program.WaitExit(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "the program did not end when its window was closed";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace zire::test
