// Fresh settings and element data in a temporary working directory with a system/ folder,
// and scripted input for the message boxes, menus and prompts of the settings room.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/files.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "settings/element_table.h"
#include "settings/settings.h"
#include "shell/state.h"  // ResetState
#include "support/test_support.h"
#include "ui/panels.h"
#include "ui/screen_save.h"

namespace zire::test {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    std::filesystem::create_directories(dir.path / "system");
    SetWorkDir(dir.path);
  }
  void TearDown() override {
    StopHeadless();
    ResetState();
    SetWorkDir(".");
  }

  // Starts the scripted backend with these input lines on a black screen, cursor shown.
  void Script(const std::string& lines) {
    ASSERT_TRUE(StartScript(dir.path, lines));
    FreshScreen();
    ResetRandom();
  }
  std::string Shot(const std::string& name) const { return (dir.path / name).string(); }
  std::string ShotLine(const std::string& name) const { return "shot " + Shot(name) + "\n"; }
  Image Read(const std::string& name) {
    Image image;
    EXPECT_TRUE(ReadPng(dir.path / name, image)) << name;
    return image;
  }

  // The scripted backend on a patterned screen, whole-screen viewport, as the main loop
  // leaves it when a command starts; ScreenAsBefore tells whether a dialog restored it.
  void OpenOnPattern(const std::string& script) {
    Script(script);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) PutPixel(x, y, (x / 3 + y / 2) % 16);
    }
    before.assign(Graphics().pixels.begin(), Graphics().pixels.end());
    UseWholeScreen();
  }
  bool ScreenAsBefore() const {
    return std::equal(before.begin(), before.end(), Graphics().pixels.begin());
  }

  // The waiting message box of the screenshot shows exactly `text`; `top` is the screen row
  // of the current viewport's origin (25 in the structure window).
  void ExpectMessage(const std::string& shotName, const std::string& text, int top = 0) {
    Image shot;
    ASSERT_TRUE(ReadPng(dir.path / shotName, shot)) << shotName;
    ResetGraphics();
    SetViewPort(0, top, 639, 479, true);
    DrawMessageFrame(120, 300, 400, 40, 8, 7, 8, 0, "");
    CentredShadowText(120, 520, 315, 11, text);
    SetViewPort(0, 0, 639, 479, true);
    int wrong = 0;
    for (int y = 300 + top; y <= 340 + top; ++y) {
      for (int x = 120; x <= 520; ++x) wrong += shot.At(x, y) != StandardRgb(GetPixel(x, y));
    }
    EXPECT_EQ(wrong, 0) << shotName << " does not show \"" << text << "\"";
  }

  std::filesystem::path Config() const { return dir.path / "system" / "zqstrc.cfg"; }
  void Put(const std::string& name, const std::string& text) { WriteText(dir.path / name, text); }
  std::string Get(const std::string& name) const { return ReadText(dir.path / name); }

  TempDir dir;
  std::vector<uint8_t> before;  // the patterned screen
};

// Lines joined with CR LF, each line ended.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Pixels of colour `colour` in the rectangle (x1, y1)-(x2, y2) of a screenshot.
inline int CountColour(const Image& shot, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += shot.At(x, y) == StandardRgb(colour);
  }
  return n;
}

}  // namespace zire::test
