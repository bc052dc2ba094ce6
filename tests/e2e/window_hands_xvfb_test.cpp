// The window's hands on a virtual X server, with real input as a user gives it: a file
// dropped on the window through the X drag-and-drop protocol opens (and names the window),
// a file that cannot be read leaves the structure; a key and a wheel notch give their
// buttons' pictures; presses held 100 and 300 ms act exactly once (options closed with OK,
// a clip); a drag turns the picture and the drag back, also one that leaves the window,
// brings it back.
#include <chrono>
#include <thread>

#include "e2e/window_fixture.h"

namespace zire::test {
namespace {

class WindowHands : public WindowUnderXvfb {
 protected:
  std::string RootX(const Geometry& window, int x) {
    const Placement p = PlacementIn(window);
    return std::to_string(p.left + x * p.scale + p.scale / 2);
  }
  std::string RootY(const Geometry& window, int y) {
    const Placement p = PlacementIn(window);
    return std::to_string(p.top + y * p.scale + p.scale / 2);
  }
  // The pointer, with the button held, to screen pixel (x, y) in steps of 10 pixels.
  void DragTo(const Geometry& window, int fromX, int toX, int y) {
    const int step = toX > fromX ? 10 : -10;
    for (int x = fromX + step; step > 0 ? x <= toX : x >= toX; x += step) {
      ASSERT_EQ(X({"xdotool", "mousemove", "--sync", RootX(window, x), RootY(window, y)}).status,
                0);
    }
  }
  void Drop(const std::string& id, const Geometry& window, const fs::path& file) {
    Output dropped = X({"/usr/bin/python3", ZIRE_SOURCE_DIR "/tests/e2e/xdnd_drop.py", id,
                        RootX(window, 350), RootY(window, 250), file.string()});
    ASSERT_EQ(dropped.status, 0) << dropped.err;
  }
  void Hold(const Geometry& window, int x, int y, int ms) {
    Press(window, x, y);
    std::this_thread::sleep_for(milliseconds(ms));
    Release();
  }
  // Waits until the window shows `screen` but for the white speckle of the atom highlights
  // (drawn anew, at random, with every picture) and the clock.
  bool ShowsPictureButSpeckle(const Image& screen, const Geometry& window) {
    const Placement p = PlacementIn(window);
    const auto white = StandardRgb(15);
    Image shot;
    for (auto deadline = Clock::now() + std::chrono::seconds(10); Clock::now() < deadline;) {
      if (!Screenshot(shot)) continue;
      int differ = 0;
      for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
          const auto shown = ShownPixel(shot, p, x, y);
          differ += !InClockField(x, y) && shown != screen.At(x, y) && shown != white &&
                    screen.At(x, y) != white;
        }
      }
      if (differ == 0) return true;
    }
    return false;
  }
  std::string Title(const std::string& id) {
    std::string name = X({"xdotool", "getwindowname", id}).out;
    return name.substr(0, name.find('\n'));
  }
};

TEST_F(WindowHands, DropsKeysWheelDragsAndOneActionPerPress) {
  for (const char* tool : {"xdotool", "import"}) ASSERT_TRUE(OnPath(tool)) << tool << " missing";
  // Rock salt in a block of 2 x 2 x 2 cells: more than 100 atoms, so that clips follow each
  // other without a pause.
  const std::vector<std::string> range = {"--range", "0", "0", "0", "2", "2", "2"};
  std::vector<Image> screens = HeadlessScreens(
      "click 95 462\nclick 200 130\nshot nacl\nkey Left\nshot left\nwheel 1\nshot wheel\n"
      "click 290 462\nclick 600 420\nshot options1\nclick 290 462\nclick 600 420\n"
      "shot options2\n",
      {"nacl", "left", "wheel", "options1", "options2"}, range);
  ASSERT_FALSE(HasFailure());
  const Image &nacl = screens[0], &left = screens[1], &wheel = screens[2], &options = screens[4];

  StartProgram(range);
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty());
  const Geometry window = GeometryOf(id);
  EXPECT_EQ(Title(id), "Zire");

  // Rock salt dropped from another folder: the same file is in CELL/, so it opens by its
  // name there, as the list opens it.
  const fs::path elsewhere = temp.path / "elsewhere";
  fs::create_directories(elsewhere);
  fs::copy_file(fs::path(ZIRE_SOURCE_DIR) / "data" / "CELL" / "NACL.CEL", elsewhere / "NACL.CEL");
  Drop(id, window, elsewhere / "NACL.CEL");
  ASSERT_TRUE(ShowsPicture(nacl, window, "dropped"));
  EXPECT_EQ(Title(id), "NACL.CEL - Zire");

  // A dropped file that cannot be read: its message; the click that closes the message
  // picks nothing, and the structure is as it was.
  Drop(id, window, elsewhere / "missing.cel");
  Image shot;
  bool message = false;
  for (auto deadline = Clock::now() + std::chrono::seconds(10);
       !message && Clock::now() < deadline;) {
    message = Screenshot(shot) && Mismatches(nacl, shot, PlacementIn(window), nullptr) > 100;
  }
  EXPECT_TRUE(message) << "no message for a file that cannot be read";
  Click(window, 300, 300, 1);
  ASSERT_TRUE(ShowsPicture(nacl, window, "bad-drop"));

  // A key and a wheel notch: the pictures of their buttons.
  ASSERT_EQ(X({"xdotool", "key", "Left"}).status, 0);
  ASSERT_TRUE(ShowsPicture(left, window, "key-left"));
  ASSERT_EQ(
      X({"xdotool", "mousemove", "--sync", RootX(window, 350), RootY(window, 250), "click", "4"})
          .status,
      0);
  ASSERT_TRUE(ShowsPicture(wheel, window, "wheel"));

  // The options page closed by OK held 100 and 300 ms: OK lies over the picture, and no atom
  // is picked there once the page is gone.
  for (int ms : {100, 300}) {
    Click(window, 290, 462, 1);
    std::this_thread::sleep_for(milliseconds(1500));
    Hold(window, 600, 420, ms);
    ASSERT_TRUE(ShowsPicture(screens[ms == 100 ? 3 : 4], window,
                             ms == 100 ? "options-100" : "options-300"));
  }

  // A drag turns the picture; the drag back brings it back. A drag that leaves the window
  // and comes back to where it started ends with the button, the picture as before.
  Press(window, 300, 250);
  DragTo(window, 300, 420, 250);
  Release();
  bool turned = false;
  for (auto deadline = Clock::now() + std::chrono::seconds(10);
       !turned && Clock::now() < deadline;) {
    turned = Screenshot(shot) && Mismatches(options, shot, PlacementIn(window), nullptr) > 1000;
  }
  EXPECT_TRUE(turned) << "the drag did not turn the picture";
  Press(window, 420, 250);
  DragTo(window, 420, 300, 250);
  Release();
  ASSERT_TRUE(ShowsPictureButSpeckle(options, window)) << "the drag back";
  Press(window, 300, 250);
  ASSERT_EQ(
      X({"xdotool", "mousemove", "--sync", std::to_string(kRootWidth - 1), RootY(window, 250)})
          .status,
      0);
  ASSERT_EQ(X({"xdotool", "mousemove", "--sync", RootX(window, 300), RootY(window, 250)}).status,
            0);
  Release();
  ASSERT_TRUE(ShowsPictureButSpeckle(options, window)) << "the drag out of the window";

  // Clip mode from the command panel: a press held 300 ms clips one atom; Escape ends it.
  Click(window, 350, 250, 3);
  std::this_thread::sleep_for(milliseconds(1500));
  Click(window, 160, 70 + 14 * 9, 1);
  std::this_thread::sleep_for(milliseconds(1500));
  Hold(window, 352, 250, 300);
  std::this_thread::sleep_for(milliseconds(1000));
  ASSERT_EQ(X({"xdotool", "key", "Escape"}).status, 0);
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_EQ(ClippedAtoms(ReadText(temp.path / "window" / "clip.xyz")), 1);
  ASSERT_FALSE(program.status) << "the program ended early";
}

}  // namespace
}  // namespace zire::test
