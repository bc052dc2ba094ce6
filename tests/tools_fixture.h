// The view fixture with scripted input in a temporary working directory, for the tests of the
// tools room: atoms are placed and drawn first, then a script clicks on them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "device/files.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "render/redraw.h"  // Redraw
#include "render/render.h"
#include "support/test_support.h"
#include "ui/screen_save.h"
#include "view_fixture.h"

namespace zire::test {

class ToolsTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetWorkDir(dir.path);
  }
  void TearDown() override {
    SetWorkDir(".");
    ViewTest::TearDown();
  }
  // Builds and draws the structure in the start orientation.
  static void Draw() { Redraw(9, 0, 0); }
  // From here on input comes from these script lines; an exhausted script ends a wait with
  // InputClosed.
  void Script(const std::string& lines) {
    StopHeadless();
    ASSERT_TRUE(StartScript(dir.path, lines));
    ShowMouse();
  }
  // The screen point where atom n was drawn.
  static std::array<int, 2> AtomOnScreen(int atom) {
    for (const ProjectedAtom& a : ProjectedAtoms()) {
      if (a.index == atom) return {a.X + kPictureLeft, a.Y + kPictureTop};
    }
    ADD_FAILURE() << "atom " << atom << " was not drawn";
    return {0, 0};
  }
  // A scripted click on atom n, or `dy` pixels below it.
  static std::string ClickAtom(int atom, const char* button = "left", int dy = 0) {
    const auto at = AtomOnScreen(atom);
    return "click " + std::to_string(at[0]) + " " + std::to_string(at[1] + dy) + " " + button +
           "\n";
  }
  static std::string MoveToAtom(int atom, int dy = 0) {
    const auto at = AtomOnScreen(atom);
    return "move " + std::to_string(at[0]) + " " + std::to_string(at[1] + dy) + "\n";
  }
  // The characters of a size-1 text at screen point (x, y) in `colour`, read from the
  // framebuffer glyph by glyph ('?' for a cell that is no glyph).
  static std::string ScreenText(int x, int y, int length, int colour) {
    std::string text;
    for (int i = 0; i < length; ++i) {
      std::array<uint8_t, 8> cell{};
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          if (Pixel(x + 8 * i + col, y + row) == colour) {
            cell[static_cast<size_t>(row)] |= static_cast<uint8_t>(0x80 >> col);
          }
        }
      }
      char found = '?';
      for (int code = 32; code < 256 && found == '?'; ++code) {
        if (Glyph(static_cast<uint8_t>(code)) == cell) found = static_cast<char>(code);
      }
      text += found;
    }
    return text;
  }
  // The atom of the table that was generated as atoms[k - 1] (its label).
  static int AtomLabelled(const std::string& label) {
    const AtomTable& t = Model().atomTable;
    for (int i = 1; i <= t.count; ++i) {
      if (AtomLabel(i) == label) return i;
    }
    ADD_FAILURE() << "no atom " << label;
    return 0;
  }

  TempDir dir;
};

}  // namespace zire::test
