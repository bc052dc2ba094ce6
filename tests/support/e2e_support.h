// Helpers of the end-to-end tests: reading the screen back from shots, scripts of clicks and
// keys, and a fixture that runs the program headless in a fresh working folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "device/graphics.h"    // Glyph: the font the screen is read with
#include "settings/settings.h"  // DefaultSettingsText: a configuration to start from
#include "support/test_support.h"
#include "ui/panels.h"  // CentreOffset: where a centred text stands

namespace zire::test {

namespace fs = std::filesystem;

// --- reading the screen --------------------------------------------------------------------

inline int ColourAt(const Image& image, int x, int y) {
  for (int c = 0; c < 16; ++c) {
    if (image.At(x, y) == test::StandardRgb(c)) return c;
  }
  return -1;
}

// The characters of a size-1 text at (x, y) drawn in `colour`, read back glyph by glyph
// ('?' for a cell that is no glyph).
inline std::string ReadText(const Image& image, int x, int y, int length, int colour) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    std::array<uint8_t, 8> cell{};
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (ColourAt(image, x + 8 * i + col, y + row) == colour) {
          cell[row] = static_cast<uint8_t>(cell[row] | (0x80 >> col));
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

// The text of the status strip's message field (yellow, centred between x 360 and 635) when
// it says `expected`.
inline std::string StatusFieldText(const Image& image, const std::string& expected) {
  const int n = static_cast<int>(expected.size());
  return ReadText(image, 360 + CentreOffset(360, 635, n, 8) + 1, 32, n, 14);
}

// The text of a waiting message box (light cyan, centred between x 120 and 520) when it says
// `expected`; the box stands 300 pixels below the top of the viewport in use.
inline std::string WaitingBoxText(const Image& image, const std::string& expected) {
  const int n = static_cast<int>(expected.size());
  const int x = 120 + CentreOffset(120, 520, n, 8) + 1;
  for (int top : {0, 25}) {
    std::string text = ReadText(image, x, top + 315, n, 11);
    if (text == expected) return text;
  }
  return "";
}

inline bool InClockField(int x, int y) {
  return x >= 5 && x <= 55 && y >= 25 && y <= 45;
}

// Pixels that differ between two screens, leaving out the clock (the time of the run) and
// the white speckle of the atom highlights (random at every drawing).
inline int Differences(const Image& a, const Image& b) {
  if (a.width != 640 || b.width != 640) return -1;
  int count = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (InClockField(x, y)) continue;
      int ca = ColourAt(a, x, y), cb = ColourAt(b, x, y);
      if (ca != cb && ca != 15 && cb != 15) ++count;
    }
  }
  return count;
}

// Pixels that differ inside the rectangle from (x1, y1) to (x2, y2), both inclusive, leaving
// out the white speckle of the atom highlights as Differences does.
inline int DifferencesIn(const Image& a, const Image& b, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int ca = ColourAt(a, x, y), cb = ColourAt(b, x, y);
      count += ca != cb && ca != 15 && cb != 15;
    }
  }
  return count;
}

// The text of a bundled cell file (data/CELL/NAME).
inline std::string BundledCell(const std::string& name) {
  return ReadText(fs::path(ZIRE_SOURCE_DIR) / "data" / "CELL" / name);
}

// `image` with the message field of the status strip (x 360..635, y 25..45) taken from
// `from`: the reference for a screen that differs from an earlier one only by what the field
// says now (a file written is confirmed there).
inline Image WithMessageField(Image image, const Image& from) {
  for (int y = 25; y <= 45; ++y) {
    for (int x = 360; x <= 635; ++x) {
      for (int k = 0; k < 3; ++k) {
        const size_t at = 3 * (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) + k;
        image.rgb[at] = from.rgb[at];
      }
    }
  }
  return image;
}

inline int Count(const Image& image, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += ColourAt(image, x, y) == colour;
  }
  return n;
}

// The centre of the box around the pixels of `colours` inside a rectangle: where a disc of
// that colour (with its white speckle) is drawn.
struct Blob {
  int count = 0;
  double x = 0, y = 0;
};

inline Blob FindBlob(const Image& image, std::vector<int> colours, int x1, int y1, int x2, int y2) {
  Blob blob;
  int left = 640, right = -1, top = 480, bottom = -1;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int c = ColourAt(image, x, y);
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) continue;
      ++blob.count;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (blob.count > 0) blob.x = (left + right) / 2.0, blob.y = (top + bottom) / 2.0;
  return blob;
}

// Picture area and its centre on the screen.
inline constexpr int kLeft = 76, kTop = 56, kRight = 625, kBottom = 442;
inline constexpr int kCentreX = 352, kCentreY = 250;
inline constexpr int kCarbon = 12;  // light red: the default colour of carbon
inline constexpr int kIron = 14;    // yellow: the default colour of iron

// Pixels that differ inside the picture area (leaving out what Differences leaves out there).
inline int PictureDifferences(const Image& a, const Image& b) {
  return DifferencesIn(a, b, kLeft, kTop, kRight, kBottom);
}

// --- scripts -------------------------------------------------------------------------------

inline std::string Click(int x, int y, const char* button = "left") {
  return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
}
inline std::string Repeat(const std::string& line, int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) lines += line;
  return lines;
}
// Typing an answer into a prompt: the keys, Enter, and a poll for every key to be read.
inline std::string Answer(const std::string& text) {
  std::string lines = text.empty() ? "" : "type " + text + "\n";
  return lines + "key Enter\n" + Repeat("wait 0\n", static_cast<int>(text.size()) + 1);
}

// Buttons of the main screen.
inline const std::string kRotate2 = Click(40, 65);   // about the horizontal axis
inline const std::string kRotate3 = Click(40, 98);   // about the vertical axis
inline const std::string kRotate1 = Click(40, 131);  // about the depth axis
inline const std::string kMoveUp = Click(40, 165), kMoveDown = Click(40, 197);
inline const std::string kMoveRight = Click(40, 231), kMoveLeft = Click(40, 264);
inline const std::string kZoomOut = Click(40, 297), kZoomIn = Click(40, 330);
inline const std::string kCloser = Click(40, 362), kFarther = Click(40, 395);
inline const std::string kStereo = Click(12, 380), kSwatch = Click(40, 440), kBox = Click(12, 440);
inline const std::string kAngle = Click(12, 100), kRange = Click(12, 200), kFactor = Click(12, 310);
inline const std::string kOpenCel = Click(95, 462), kOpenXyz = Click(150, 462);
inline const std::string kExitBox = Click(590, 8);
// An entry of the command panel: the right click that opens it, then the entry's row.
inline std::string Panel(int entry) {
  return Click(350, 250, "right") + Click(160, 70 + 14 * entry);
}
inline constexpr int kHelpEntry = 1, kResetEntry = 2, kFitEntry = 5, kPerspectiveEntry = 6,
                     kRenameEntry = 10, kAutoBondsEntry = 14;

// A cubic P1 cell of 10 A with a carbon atom at the centre and an iron atom at (0.5, y, 0.5):
// in the start orientation the iron lies (y - 0.5) * 20 view units right of the carbon.
inline std::string TwoAtomCell(const char* y) {
  return std::string("CELL  10 10 10 90 90 90\r\nNATOM    2\r\nC     6  0.5  0.5  0.5  0.0\r\n") +
         "Fe   26  0.5  " + y + "  0.5  0.0\r\nRGNR    1\r\n";
}

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work / "CELL");
    fs::create_directories(work / "system");
    fs::create_directories(work / "XYZ");
    Configure(0.2, 3);
  }
  // A configuration with every radius 1 A and the given radius and perspective factors:
  // an atom's disc has the radius zoom * factor * 2 pixels in a 10 A cell.
  void Configure(double radiusFactor, double perspectiveFactor) {
    std::istringstream lines(DefaultSettingsText());
    std::string text;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      if (number == 111) line = std::to_string(perspectiveFactor) + "   perspective\r";
      if (number == 112) line = std::to_string(radiusFactor) + "   radius_factor\r";
      text += line + "\n";
    }
    test::WriteText(work / "system" / "zqstrc.cfg", text);
  }
  void Cell(const std::string& name, const std::string& text) {
    test::WriteText(work / "CELL" / name, text);
  }
  std::string Shot(const std::string& name) {
    return "shot " + (dir.path / (name + ".png")).string() + "\n";
  }
  test::Image Screen(const std::string& name) {
    Image image;
    EXPECT_TRUE(test::ReadPng(dir.path / (name + ".png"), image)) << name;
    return image;
  }
  // Runs the program on the script (and a cell file named on the command line); it ends
  // with status 0 when the script is used up.
  test::RunResult Run(const std::string& script, const std::string& cellFile = "") {
    test::WriteText(dir.path / "script", script);
    std::vector<std::string> args = {"--script", (dir.path / "script").string(), "--workdir",
                                     work.string()};
    if (!cellFile.empty()) args.push_back(cellFile);
    test::RunResult run = test::RunZire(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run;
  }
  // The same for a session in which a file is refused: the session goes on to the end of the
  // script, and ends with status 1 and the refusal on standard error.
  test::RunResult RunRefused(const std::string& script, const std::string& cellFile,
                             const std::string& err) {
    test::WriteText(dir.path / "script", script);
    std::vector<std::string> args = {"--script", (dir.path / "script").string(), "--workdir",
                                     work.string()};
    if (!cellFile.empty()) args.push_back(cellFile);
    test::RunResult run = test::RunZire(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, err);
    return run;
  }
  // The iron atom's disc right of the carbon one (x > from).
  Blob Iron(const Image& image, int from = kCentreX + 10) {
    return FindBlob(image, {kIron, 15}, from, kTop, kRight, kBottom);
  }
  Blob Carbon(const Image& image, int x1 = kLeft, int x2 = kRight) {
    return FindBlob(image, {kCarbon}, x1, kTop, x2, kBottom);
  }

  test::TempDir dir;
  fs::path work = dir.path / "work";
};

inline std::string AtomsField(const Image& image) {
  return ReadText(image, 245, 32, 10, 7);
}

}  // namespace zire::test
