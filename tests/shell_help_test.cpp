// The help viewer: page markers, rows and colour codes of a page, the page count, and the
// viewer itself driven by scripted clicks on a small help file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "device/files.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/mouse.h"
#include "shell/help.h"
#include "shell/state.h"  // ResetState
#include "support/test_support.h"
#include "ui/screen_save.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

TEST(HelpFormatTest, MarkerNeedsTheNumberFollowedByABlankOrTheLineEnd) {
  struct Case {
    const char* line;
    int page;
    bool marker;
  };
  for (const Case& c :
       {Case{"page 1", 1, true}, Case{"the end of page 1", 1, true},
        Case{"page 1 of the manual", 1, true}, Case{"page 12", 1, false}, Case{"page 12", 12, true},
        Case{"page 1", 12, false}, Case{"Page 1", 1, false}, Case{"page  1", 1, false},
        Case{"see page 3 below", 3, true}, Case{"page 10", 1, false}}) {
    EXPECT_EQ(IsMarkerLine(c.line, c.page), c.marker) << c.line << " / " << c.page;
  }
  EXPECT_EQ(HelpMarker(7), "page 7 ");
}

TEST(HelpFormatTest, PageCountFromTheFirstLine) {
  struct Case {
    const char* line;
    int count;
  };
  for (const Case& c : {Case{"12", 12}, Case{"  3 pages", 3}, Case{"+4", 4}, Case{"pages", 1},
                        Case{"", 1}, Case{"0", 1}, Case{"-5", 1}, Case{"99999999999", 32767}}) {
    EXPECT_EQ(HelpPageCount(c.line), c.count) << '"' << c.line << '"';
  }
}

TEST(HelpFormatTest, ColourCodeReadsUpToFiveCharacters) {
  struct Case {
    const char* text;
    int colour;
  };
  for (const Case& c : {Case{"14", 14}, Case{"0", 0}, Case{"15", 15}, Case{"", 0}, Case{"x", 0},
                        Case{"14 and more", 0}, Case{"00010text", 10}, Case{" 9 ", 9},
                        Case{"16", 0}, Case{"-1", 0}, Case{"1 4", 0}}) {
    EXPECT_EQ(HelpColourCode(c.text), c.colour) << '"' << c.text << '"';
  }
}

std::vector<std::string> Lines(const std::vector<std::string>& lines) {
  return lines;
}

TEST(HelpFormatTest, RowsOfAPage) {
  auto lines = Lines({"3", "page 1", "Intro#14", "Plain text", "*", "Green#10", "Black#",
                      "see page 3 below", "Last of one", "------", "page 2", "Second",
                      "------ closing line with more", "page 3", "Third", "Three", "------"});
  bool found = false;
  auto rows = HelpPageRows(lines, 1, &found);
  ASSERT_TRUE(found);
  struct Want {
    const char* text;
    int colour, row;
  };
  std::vector<Want> want = {{"Intro", 14, 2},     {"Plain text", 3, 3}, {" ", 3, 4},
                            {"Green", 10, 5},     {"Black", 0, 6},      {"see page 3 below", 3, 7},
                            {"Last of one", 3, 8}};
  ASSERT_EQ(rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(rows[i].text, want[i].text) << i;
    EXPECT_EQ(rows[i].colour, want[i].colour) << i;
    EXPECT_EQ(rows[i].row, want[i].row) << i;
  }

  // A plain title is row 1 in light magenta; the closing line is not shown.
  rows = HelpPageRows(lines, 2, &found);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, "Second");
  EXPECT_EQ(rows[0].colour, 13);
  EXPECT_EQ(rows[0].row, 1);

  // Page 3 starts at the first line that mentions it, inside page 1.
  rows = HelpPageRows(lines, 3, &found);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, "Last of one");
  EXPECT_EQ(rows[0].colour, 13);
}

TEST(HelpFormatTest, MissingMarkerOrClosingLineStopsAtTheEnd) {
  auto lines = Lines({"3", "page 1", "Title", "runs to the end", "page 2 is here too"});
  bool found = true;
  EXPECT_TRUE(HelpPageRows(lines, 4, &found).empty());
  EXPECT_FALSE(found);
  auto rows = HelpPageRows(lines, 1, &found);
  EXPECT_TRUE(found);
  ASSERT_EQ(rows.size(), 3u);  // no "------": the page ends with the file
  EXPECT_EQ(rows[2].text, "page 2 is here too");
  EXPECT_EQ(rows[2].row, 4);
  EXPECT_TRUE(HelpPageRows({}, 1, &found).empty());
  EXPECT_FALSE(found);
  // The count line is never a marker.
  EXPECT_TRUE(HelpPageRows({"page 1"}, 1, &found).empty());
  EXPECT_FALSE(found);
}

// The viewer on a file in a temporary working directory, driven by a script.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path / "system");
    SetWorkDir(dir.path);
  }
  void TearDown() override {
    StopHeadless();
    ResetState();
  }
  void HelpFile(const std::string& text) {
    test::WriteText(dir.path / "system" / "zire.hlp", text);
  }
  void Run(const std::string& script, std::string_view name = kHelpFileName) {
    ASSERT_TRUE(test::StartScript(dir.path, script));
    test::FreshScreen();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) PutPixel(x, y, (x / 3 + y / 4) % 16);
    }
    before.assign(Graphics().pixels.begin(), Graphics().pixels.end());
    ShowHelp(name);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Graphics().pixels.begin()))
        << "the screen under the viewer is back";
    EXPECT_TRUE(Saved().bands.empty());
    EXPECT_EQ(MouseHideCounter(), 0);
  }
  std::string Shot(const std::string& name) {
    return "shot " + (dir.path / (name + ".png")).string() + "\n";
  }
  test::Image Image(const std::string& name) {
    test::Image image;
    EXPECT_TRUE(test::ReadPng(dir.path / (name + ".png"), image)) << name;
    return image;
  }
  test::TempDir dir;
  std::vector<uint8_t> before;
};

// Glyph pixels of `text` at screen (x, y) that do not show `colour`.
int TextMisses(const test::Image& image, int x, int y, int colour, const std::string& text) {
  if (image.width != 640) return -1;
  int misses = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = Glyph(static_cast<uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[row] >> (7 - col)) & 1) {
          misses +=
              image.At(x + 8 * static_cast<int>(i) + col, y + row) != test::StandardRgb(colour);
        }
      }
    }
  }
  return misses;
}

int RowY(int row) {
  return 10 * row + 65;
}

constexpr const char* kThreePages =
    "3\r\n"
    "page 1\r\n"
    "Intro#14\r\n"
    "Plain text on page one\r\n"
    "*\r\n"
    "Green line#10\r\n"
    "see page 3 below\r\n"
    "Rest of page one\r\n"
    "------\r\n"
    "page 2\r\n"
    "Second page\r\n"
    "Two\r\n"
    "------\r\n"
    "page 3\r\n"
    "Third page\r\n"
    "------\r\n";

// Button centres on the screen.
constexpr const char* kBack = "click 95 420\n";
constexpr const char* kForward = "click 255 420\n";
constexpr const char* kGoto = "click 415 420\n";
constexpr const char* kQuit = "click 545 420\n";

TEST_F(HelpViewerTest, PagesTurnForwardAndBackWithinTheirBounds) {
  HelpFile(kThreePages);
  Run(Shot("p1") + kBack + Shot("still1") + kForward + Shot("p2") + kForward + Shot("p3") +
      kForward + Shot("still3") + kBack + Shot("back2") + kQuit);
  test::Image p1 = Image("p1");
  EXPECT_EQ(TextMisses(p1, 30, RowY(2), 14, "Intro"), 0);
  EXPECT_EQ(TextMisses(p1, 30, RowY(3), 3, "Plain text on page one"), 0);
  EXPECT_EQ(TextMisses(p1, 30, RowY(5), 10, "Green line"), 0);
  EXPECT_EQ(TextMisses(p1, 30, RowY(7), 3, "Rest of page one"), 0);
  EXPECT_EQ(TextMisses(p1, 550, 55, 3, "page 1"), 0);
  EXPECT_EQ(p1.At(30, RowY(1)), test::StandardRgb(8));  // the title row is empty
  EXPECT_EQ(p1.At(10, 40), test::StandardRgb(8));       // inside the viewer's window
  EXPECT_EQ(p1.At(3, 31), test::StandardRgb(7));        // its outline
  // Buttons: captions in light cyan, "Quit" in light magenta.
  EXPECT_EQ(TextMisses(p1, 20 + 15 + 1, 417, 11, "Scroll backward"), 0);
  EXPECT_EQ(TextMisses(p1, 510 + 19 + 1, 417, 13, "Quit"), 0);

  EXPECT_EQ(Image("still1").rgb, p1.rgb);  // no page before the first
  test::Image p2 = Image("p2");
  EXPECT_EQ(TextMisses(p2, 30, RowY(1), 13, "Second page"), 0);
  EXPECT_EQ(TextMisses(p2, 30, RowY(3), 3, "Two"), 0);
  EXPECT_EQ(TextMisses(p2, 550, 55, 3, "page 2"), 0);
  EXPECT_EQ(p2.At(30 + 3, RowY(2) + 3), test::StandardRgb(8));  // the old page is gone
  // Page 3 begins where page 1 mentions it.
  test::Image p3 = Image("p3");
  EXPECT_EQ(TextMisses(p3, 30, RowY(1), 13, "Rest of page one"), 0);
  EXPECT_EQ(Image("still3").rgb, p3.rgb);  // no page after the last
  EXPECT_EQ(Image("back2").rgb, p2.rgb);
}

TEST_F(HelpViewerTest, GotoPageClampsTheAnswerAndKeepsThePageOnAnEmptyOne) {
  HelpFile(kThreePages);
  // Each answer: the click on the button, the keys, and one poll more for the Enter to be read.
  Run(std::string(kGoto) + "type 99\nkey Enter\nwait 0\nwait 0\n" + Shot("to99") + kGoto +
      "key Enter\nwait 0\n" + Shot("empty") + kGoto + "type 0\nkey Enter\nwait 0\n" + Shot("to0") +
      kGoto + "type -7\nkey Enter\nwait 0\nwait 0\n" + Shot("tominus") + kGoto +
      "type 2\nkey Enter\nwait 0\n" + Shot("to2") + kQuit);
  EXPECT_EQ(TextMisses(Image("to99"), 550, 55, 3, "page 3"), 0);
  EXPECT_EQ(TextMisses(Image("empty"), 550, 55, 3, "page 3"), 0);
  EXPECT_EQ(TextMisses(Image("to0"), 550, 55, 3, "page 1"), 0);
  EXPECT_EQ(TextMisses(Image("tominus"), 550, 55, 3, "page 1"), 0);
  EXPECT_EQ(TextMisses(Image("to2"), 550, 55, 3, "page 2"), 0);
  EXPECT_EQ(TextMisses(Image("to2"), 30, RowY(1), 13, "Second page"), 0);
}

TEST_F(HelpViewerTest, ClicksBesideTheButtonsDoNothing) {
  HelpFile(kThreePages);
  // Strict bounds: x 170 and 180 lie between two buttons, y 403 and 437 above and below.
  Run(Shot("p1") + "click 170 420\nclick 180 420\nclick 255 403\nclick 255 437\nclick 300 200\n" +
      "click 580 420\n" + Shot("after") + kQuit);
  EXPECT_EQ(Image("after").rgb, Image("p1").rgb);
}

TEST_F(HelpViewerTest, MissingPageAndMissingClosingLine) {
  HelpFile("3\r\npage 1\r\nOnly page\r\nno closing line\r\npage 3\r\n");
  // Page 2 has no marker: the page says so. Page 3 runs to the end of the file (empty).
  Run(Shot("p1") + kForward + Shot("p2") + kForward + Shot("p3") + kQuit);
  test::Image p1 = Image("p1");
  EXPECT_EQ(TextMisses(p1, 30, RowY(1), 13, "Only page"), 0);
  EXPECT_EQ(TextMisses(p1, 30, RowY(3), 3, "no closing line"), 0);
  EXPECT_EQ(TextMisses(p1, 30, RowY(4), 3, "page 3"), 0);
  EXPECT_EQ(TextMisses(Image("p2"), 30, RowY(1), 13, "This page is missing from the help file."),
            0);
  EXPECT_EQ(TextMisses(Image("p3"), 550, 55, 3, "page 3"), 0);
}

// A page longer and wider than the frame is cut at it: the page shows what the same page cut
// to 30 rows of 73 characters shows, and nothing is drawn over the frame or the buttons.
TEST_F(HelpViewerTest, APageBeyondTheFrameIsCutAtIt) {
  auto page = [](int rows, size_t width) {
    std::string text = "1\r\npage 1\r\n";
    for (int row = 1; row <= rows; ++row) {
      text += std::string(width, static_cast<char>('A' + row % 26)) + "\r\n";
    }
    return text + "------\r\n";
  };
  HelpFile(page(29, 73));  // 29 lines: the title, its empty row, and rows 3 to 30
  Run(Shot("fits") + kQuit);
  HelpFile(page(45, 200));
  Run(Shot("long") + kQuit);
  EXPECT_EQ(Image("long").rgb, Image("fits").rgb);
}

TEST_F(HelpViewerTest, MissingFileIsReportedAndTheViewerCloses) {
  Run(Shot("message") + "click 300 300\n", "nohelp.hlp");
  test::Image shot = Image("message");
  EXPECT_EQ(shot.At(125, 330), test::StandardRgb(8));  // the message box, structure window
  int cyan = 0;
  for (int y = 335; y < 350; ++y) {
    for (int x = 120; x < 520; ++x) cyan += shot.At(x, y) == test::StandardRgb(11);
  }
  EXPECT_GT(cyan, 100);
}

// The help file that comes with the program: every page is found, closed and fits the frame,
// and its list of numbers with several settings is the table's.
TEST(BundledHelpTest, EveryPageIsThereAndFitsTheFrame) {
  fs::path data = fs::path(ZIRE_SOURCE_DIR) / "data";
  SetWorkDir(data);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadHelpFile(kHelpFileName, lines));
  SetWorkDir(".");
  std::string raw = test::ReadText(data / "system" / "zire.hlp");
  size_t lf = std::count(raw.begin(), raw.end(), '\n');
  EXPECT_EQ(std::count(raw.begin(), raw.end(), '\r'), static_cast<long>(lf)) << "CR LF line ends";

  const int pages = HelpPageCount(lines[0]);
  EXPECT_GE(pages, 20);
  for (int page = 1; page <= pages; ++page) {
    bool found = false;
    auto rows = HelpPageRows(lines, page, &found);
    ASSERT_TRUE(found) << page;
    // Each marker is a line of its own and the page ends with its closing line before the
    // next marker: no text line mentions a marker by accident.
    size_t at = 0;
    while (!IsMarkerLine(lines[at], page) || at == 0) ++at;
    EXPECT_EQ(lines[at], "page " + std::to_string(page)) << "first line naming page " << page;
    size_t end = at + 1;
    while (end < lines.size() && lines[end].find("------") == std::string::npos) {
      EXPECT_FALSE(lines[end].rfind("page ", 0) == 0) << lines[end];
      ++end;
    }
    ASSERT_LT(end, lines.size()) << "page " << page << " is closed";
    ASSERT_FALSE(rows.empty()) << page;
    EXPECT_EQ(rows[0].row, 1) << "a plain title on page " << page;
    EXPECT_EQ(rows[0].colour, 13);
    for (const HelpRow& row : rows) {
      EXPECT_LE(row.row, 30) << "page " << page << " runs into the buttons";
      EXPECT_LE(row.text.size(), 73u) << "page " << page << ": " << row.text;
      EXPECT_TRUE(row.colour == 3 || row.colour == 13 || row.colour == 14) << row.text;
    }
  }
  EXPECT_FALSE(HelpPageRows(lines, pages + 1, nullptr).size() > 0);

  // "number/1-last" entries against the table's list of settings.
  std::map<int, int> settings;
  std::istringstream table(test::ReadText(data / "system" / "settings.txt"));
  for (std::string line; std::getline(table, line);) {
    int number = 0, setting = 0;
    if (std::sscanf(line.c_str(), "%d/%d", &number, &setting) == 2) {
      settings[number] = std::max(settings[number], setting);
    }
  }
  std::map<int, int> listed;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      int number = 0, last = 0;
      char tail = 0;
      if (std::sscanf(word.c_str(), "%d/1-%d%c", &number, &last, &tail) == 2) listed[number] = last;
    }
  }
  std::map<int, int> several;
  for (auto [number, count] : settings) {
    if (count > 1) several[number] = count;
  }
  EXPECT_EQ(listed, several);
  EXPECT_EQ(settings.size(), 230u);
}

}  // namespace
}  // namespace zire
