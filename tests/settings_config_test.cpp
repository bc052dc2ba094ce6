// The configuration file: its exact text, free-format reading, the all-zero rule, start-up
// with a missing, empty or malformed file, and writing completely or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "options/settings_file.h"
#include "settings/free_format.h"  // ParseSingle
#include "settings/settings.h"
#include "settings_fixture.h"
#include "ui/message.h"
#include "ui/panels.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using test::CrLf;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A file with the given colour line and radius lines, and the six settings lines.
std::string FileText(const std::string& colours, const std::vector<std::string>& radii,
                     const std::vector<std::string>& tail) {
  std::string text = colours + "\r\n";
  for (const std::string& r : radii) text += r + "\r\n";
  for (const std::string& t : tail) text += t + "\r\n";
  return text;
}

std::string Repeat(const std::string& item, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += item;
  return text;
}

const std::vector<std::string> kOnes(kElementCount, "1");
const std::vector<std::string> kDefaultTail = {" 7   cell_color",     " 4   bond_color",
                                               " 8   papercolor",     " 3   perspective",
                                               "0.5   radius_factor", "15   rotation angle"};

TEST(ScientificText, TwentyThreeCharactersOfTheSingleValue) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {15.0f, " 1.50000000000000E+0001"},
      {0.5f, " 5.00000000000000E-0001"},
      {0.1f, " 1.00000001490116E-0001"},  // the single-precision value, not 0.1
      {1.5f, " 1.50000000000000E+0000"},
      {3.0f, " 3.00000000000000E+0000"},
      {0.0f, " 0.00000000000000E+0000"},
      {-0.0f, " 0.00000000000000E+0000"},
      {-2.25f, "-2.25000000000000E+0000"},
      {1e-5f, " 9.99999974737875E-0006"},
      {123456.789f, " 1.23456789062500E+0005"},
      {1e30f, " 1.00000001504747E+0030"},
      {std::numeric_limits<float>::denorm_min(), " 1.40129846432482E-0045"},
      {FLT_MAX, " 3.40282346638529E+0038"},
      // Values no reader takes are written as the nearest that it does.
      {std::numeric_limits<float>::infinity(), " 3.40282346638529E+0038"},
      {-std::numeric_limits<float>::infinity(), "-3.40282346638529E+0038"},
      {std::numeric_limits<float>::quiet_NaN(), " 0.00000000000000E+0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScientificText(c.value), c.text) << c.value;
    EXPECT_EQ(ScientificText(c.value).size(), 23u);
  }
}

TEST(DefaultSettings, ExactText) {
  std::string text = DefaultSettingsText();
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 113u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(lines[0],
            "9 3 9 9 12 12 12 12 12 3 9 9 12 12 12 12 12 3 9 9 14 14 14 14 14 14 14 14 14 14 12 "
            "12 12 12 12 3 9 9 14 14 14 14 14 14 14 14 14 14 12 12 12 12 12 3 9 9 14 9 9 9 9 9 9 "
            "9 9 9 9 9 9 9 9 14 14 14 14 14 14 14 14 14 12 12 12 12 12 3 9 9 14 9 9 9 9 9 9 9 9 9 "
            "9 9 9 9 9 14 14 14 ");
  for (int z = 1; z <= kElementCount; ++z) EXPECT_EQ(lines[z], "1 ") << z;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 107, lines.end()), kDefaultTail);
}

TEST(DefaultSettings, ReadsAsTheDefaults) {
  SettingsFile file;
  ASSERT_TRUE(ParseSettingsText(DefaultSettingsText(), file, nullptr));
  for (int z = 1; z <= kElementCount; ++z) {
    EXPECT_EQ(file.color[z - 1], DefaultElementColor(z));
    EXPECT_EQ(file.radius[z - 1], 1.0f);
  }
  EXPECT_EQ(file.color[0], 9);    // hydrogen light blue
  EXPECT_EQ(file.color[1], 3);    // helium cyan
  EXPECT_EQ(file.color[5], 12);   // carbon light red
  EXPECT_EQ(file.color[25], 14);  // iron yellow
  Settings defaults;
  EXPECT_EQ(file.settings.CellColor, 7);
  EXPECT_EQ(file.settings.BondColor, 4);
  EXPECT_EQ(file.settings.PaperColor, 8);
  EXPECT_EQ(file.settings.PerspectiveFactor, 3.0f);
  EXPECT_EQ(file.settings.RadiusFactor, 0.5f);
  EXPECT_EQ(file.settings.RotationAngle, 15.0f);
  EXPECT_EQ(defaults.RadiusFactor, file.settings.RadiusFactor);
}

TEST(SettingsText, ExactTextOfAWrittenFile) {
  SettingsFile file;
  for (int z = 1; z <= kElementCount; ++z) {
    file.color[z - 1] = static_cast<uint8_t>(z % 16);
    file.radius[z - 1] = 1.0f;
  }
  file.radius[0] = 1.5f;
  file.radius[1] = 0.1f;
  file.radius[105] = -0.5f;
  file.settings = Settings{0, 15, 3, 15.0f, 0.5f, 0.1f};
  std::vector<std::string> lines = Lines(SettingsText(file));
  ASSERT_EQ(lines.size(), 113u);
  std::string colours;
  for (int z = 1; z <= kElementCount; ++z) colours += std::to_string(z % 16) + " ";
  EXPECT_EQ(lines[0], colours);
  EXPECT_EQ(lines[1], " 1.50000000000000E+0000");
  EXPECT_EQ(lines[2], " 1.00000001490116E-0001");
  EXPECT_EQ(lines[3], " 1.00000000000000E+0000");
  EXPECT_EQ(lines[106], "-5.00000000000000E-0001");
  EXPECT_EQ(lines[107], "0   cell_color");
  EXPECT_EQ(lines[108], "15   bond_color");
  EXPECT_EQ(lines[109], "3   papercolor");
  EXPECT_EQ(lines[110], " 1.50000000000000E+0001   perspective");
  EXPECT_EQ(lines[111], " 5.00000000000000E-0001   radius_factor");
  EXPECT_EQ(lines[112], " 1.00000001490116E-0001   rotation angle");
}

TEST(SettingsText, RoundTripKeepsEveryBit) {
  const float awkward[] = {
      0.1f,    1.0f / 3.0f, 1e-38f,    std::numeric_limits<float>::denorm_min(),
      FLT_MAX, -0.5f,       123456.8f, 2.5f,
      1e-7f,   -FLT_MAX,    7.0f,      0.3f};
  SettingsFile file;
  for (int z = 1; z <= kElementCount; ++z) {
    file.color[z - 1] = static_cast<uint8_t>((z * 7) % 256);  // out-of-range colours survive
    float value = awkward[z % std::size(awkward)];
    file.radius[z - 1] = z % 2 == 0 ? value : -value;
  }
  file.settings = Settings{200, 0, 15, 1e-3f, 0.1f, -12.75f};
  SettingsFile back;
  std::string error;
  ASSERT_TRUE(ParseSettingsText(SettingsText(file), back, &error)) << error;
  EXPECT_EQ(back.color, file.color);
  for (int i = 0; i < kElementCount; ++i) {
    EXPECT_TRUE(SameBits(back.radius[i], file.radius[i])) << i << " " << back.radius[i];
  }
  EXPECT_EQ(back.settings.CellColor, 200);
  EXPECT_EQ(back.settings.BondColor, 0);
  EXPECT_EQ(back.settings.PaperColor, 15);
  EXPECT_TRUE(SameBits(back.settings.PerspectiveFactor, 1e-3f));
  EXPECT_TRUE(SameBits(back.settings.RadiusFactor, 0.1f));
  EXPECT_TRUE(SameBits(back.settings.RotationAngle, -12.75f));
}

TEST(ParseSettings, ColoursOverSeveralLinesAndRealsInAnyForm) {
  // 106 colours over three lines with blank lines between; after the 106th colour the rest
  // of its line is skipped.
  std::string text = "   1 2 3\r\n\r\n" + Repeat("4 ", 100) + "\n  5 6 7 ignored words 99\r\n";
  const char* radii[] = {
      "1", "1.5", "2.5e-1", ".5", "+3.", "1E+0000", "-0.25", "7e2", "  \t 4.125   trailing text"};
  for (int z = 1; z <= kElementCount; ++z) text += std::string(radii[z % 9]) + "\n";
  text += "12 cell\n13\n14   papercolor\n2.5   perspective\n0.75\n1.5E+0001   rotation angle\n";
  SettingsFile file;
  std::string error;
  ASSERT_TRUE(ParseSettingsText(text, file, &error)) << error;
  EXPECT_EQ(file.color[0], 1);
  EXPECT_EQ(file.color[2], 3);
  EXPECT_EQ(file.color[3], 4);
  EXPECT_EQ(file.color[102], 4);
  EXPECT_EQ(file.color[103], 5);
  EXPECT_EQ(file.color[105], 7);
  const float values[] = {1, 1.5f, 0.25f, 0.5f, 3, 1, -0.25f, 700, 4.125f};
  for (int z = 1; z <= kElementCount; ++z) EXPECT_EQ(file.radius[z - 1], values[z % 9]) << z;
  EXPECT_EQ(file.settings.CellColor, 12);
  EXPECT_EQ(file.settings.BondColor, 13);
  EXPECT_EQ(file.settings.PaperColor, 14);
  EXPECT_EQ(file.settings.PerspectiveFactor, 2.5f);
  EXPECT_EQ(file.settings.RadiusFactor, 0.75f);
  EXPECT_EQ(file.settings.RotationAngle, 15.0f);
}

TEST(ParseSettings, ColoursKeepTheirLowEightBits) {
  struct Case {
    const char* text;
    uint8_t value;
  } cases[] = {{"256", 0}, {"257", 1},   {"15", 15},
               {"16", 16}, {"-1", 255},  {"+3", 3},
               {"-0", 0},  {"65536", 0}, {"99999999999999999999", 255}};
  for (const Case& c : cases) {
    std::string colours = Repeat(std::string(c.text) + " ", kElementCount);
    SettingsFile file;
    ASSERT_TRUE(ParseSettingsText(FileText(colours, kOnes, {c.text, c.text, c.text, "1", "1", "1"}),
                                  file, nullptr))
        << c.text;
    EXPECT_EQ(file.color[0], c.value) << c.text;
    EXPECT_EQ(file.color[105], c.value) << c.text;
    EXPECT_EQ(file.settings.CellColor, c.value) << c.text;
    EXPECT_EQ(file.settings.PaperColor, c.value) << c.text;
  }
}

TEST(ParseSettings, AllZeroRule) {
  std::string colours = Repeat("9 ", kElementCount);
  struct Case {
    const char* name;
    std::string text;
    bool allZero;
    float perspective, radiusFactor, rotation;
  } cases[] = {
      {"empty", "", true, 0, 0, 0},
      {"colours only", colours + "\r\n", true, 0, 0, 0},
      {"ends after the radii", FileText(colours, kOnes, {}), true, 0, 0, 0},
      {"ends after the colours of the settings", FileText(colours, kOnes, {"7", "4", "8"}), true, 0,
       0, 0},
      {"three zeros", FileText(colours, kOnes, {"7", "4", "8", "0", "0.0", "0e5"}), true, 0, 0, 0},
      {"0, 0 and 5", FileText(colours, kOnes, {"7", "4", "8", "0", "0", "5"}), false, 0, 0, 5},
      {"only the perspective", FileText(colours, kOnes, {"7", "4", "8", "-1"}), false, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SettingsFile file;
    ASSERT_TRUE(ParseSettingsText(c.text, file, nullptr)) << c.name;
    EXPECT_EQ(IsAllZero(file), c.allZero) << c.name;
    EXPECT_EQ(file.settings.PerspectiveFactor, c.perspective) << c.name;
    EXPECT_EQ(file.settings.RadiusFactor, c.radiusFactor) << c.name;
    EXPECT_EQ(file.settings.RotationAngle, c.rotation) << c.name;
  }
}

TEST(ParseSettings, MalformedNumbersAreRefusedWithTheirLine) {
  std::string colours = Repeat("9 ", kElementCount);
  std::vector<std::string> radii = kOnes;
  struct Case {
    std::string text;
    const char* token;
    int line;
  } cases[] = {
      {"9 9 x7 " + colours, "x7", 1},
      {FileText(colours.substr(2) + "9b", kOnes, kDefaultTail), "9b", 1},
      {FileText(colours, {"1", "1.2.3"}, {}), "1.2.3", 3},
      {FileText(colours, {"abc"}, {}), "abc", 2},
      {FileText(colours, kOnes, {"seven   cell_color"}), "seven", 108},
      {FileText(colours, kOnes, {"7", "4", "8", "1e"}), "1e", 111},
      {FileText(colours, kOnes, {"7", "4", "8", "3", "nan"}), "nan", 112},
      {FileText(colours, kOnes, {"7", "4", "8", "3", "1", "inf"}), "inf", 113},
      {FileText(colours, {"0x10"}, {}), "0x10", 2},
      {FileText(colours, {"1e39"}, {}), "1e39", 2},  // beyond single precision
      {FileText(colours, {"--1"}, {}), "--1", 2},
      {FileText(colours, {"1,5"}, {}), "1,5", 2},
      {FileText(colours, kOnes, {"+", "4", "8", "3", "1", "1"}), "+", 108},
  };
  for (const Case& c : cases) {
    SettingsFile file;
    std::string error;
    EXPECT_FALSE(ParseSettingsText(c.text, file, &error)) << c.token;
    EXPECT_NE(error.find(std::string("'") + c.token + "'"), std::string::npos) << error;
    EXPECT_NE(error.find("line " + std::to_string(c.line) + ":"), std::string::npos) << error;
  }
}

TEST(ParseSettings, TinyRealsReadAsZeroAndADosEndMarkEndsTheText) {
  SettingsFile file;
  ASSERT_TRUE(
      ParseSettingsText(FileText(Repeat("9 ", kElementCount), {"1e-400"}, {}), file, nullptr));
  EXPECT_EQ(file.radius[0], 0.0f);
  std::string text = DefaultSettingsText();
  text.insert(text.find(" 8   papercolor"), "\x1a");  // the rest is beyond the end
  ASSERT_TRUE(ParseSettingsText(text, file, nullptr));
  EXPECT_EQ(file.settings.BondColor, 4);
  EXPECT_EQ(file.settings.PaperColor, 0);
  EXPECT_TRUE(IsAllZero(file));
}

TEST(ParseSettings, RealsReadAsTheNearestDoubleMadeSingle) {
  // Every token gives the single of the double strtod reads, as the settings file's reals
  // always did: long digit strings, signs, exponents past the double's range either way.
  const auto expected = [](const std::string& token, float& value) {
    const double d = std::strtod(token.c_str(), nullptr);
    if (!(std::fabs(d) < static_cast<double>(FLT_MAX) + 0x1p103)) return false;
    value = std::fabs(d) <= static_cast<double>(FLT_MAX) ? static_cast<float>(d)
                                                         : (d > 0 ? FLT_MAX : -FLT_MAX);
    return true;
  };
  std::vector<std::string> tokens = {"3.10000002384186E-0001",
                                     "+1.65999996662140E+0000",
                                     "-0",
                                     "+.5",
                                     "1.",
                                     "3.40282356779733661637539395458142568448e38",
                                     "3.4028236e38",
                                     "-3.4028237e38",
                                     "1e-400",
                                     "-1e-400",
                                     "1e400",
                                     "4.9406564584124654e-324",
                                     "0.1000000000000000055511151231257827021181583404541015625",
                                     "0.1000000000000000055511151231257827021181583404541015626"};
  std::mt19937 random(17);
  for (int i = 0; i < 2000; ++i) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14E", std::ldexp(static_cast<double>(random()), -30));
    tokens.push_back(text);
  }
  for (const std::string& token : tokens) {
    float want = 0, got = 0;
    const bool ok = expected(token, want);
    ASSERT_EQ(ParseSingle(token, got), ok) << token;
    if (!ok) continue;
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << token << ": " << got << " " << want;
  }
}

// --- start-up and exit, with the message boxes ------------------------------------------------

class ReadSettingsTest : public test::SettingsTest {
 protected:
  // Colours 1..14 outside the message box: the dots.
  int Dots(const std::string& shotName) {
    test::Image shot;
    if (!test::ReadPng(dir.path / shotName, shot)) return -1;
    int dots = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        bool inBox = x >= 115 && x <= 525 && y >= 295 && y <= 345;
        if (inBox) continue;
        for (int c = 1; c <= 14; ++c) dots += shot.At(x, y) == test::StandardRgb(c);
      }
    }
    return dots;
  }
  bool ScreenIsBlack() {
    for (uint8_t p : Graphics().pixels) {
      if (p != 0) return false;
    }
    return true;
  }
  void ExpectDefaultsInUse() {
    for (int z = 1; z <= kElementCount; ++z) {
      EXPECT_EQ(Elements().entry[z].radius, 1.0f) << z;
      EXPECT_EQ(Elements().entry[z].color, DefaultElementColor(z)) << z;
    }
    EXPECT_EQ(ColorOf(1), 9);
    EXPECT_EQ(ColorOf(2), 3);
    EXPECT_EQ(ColorOf(6), 12);
    EXPECT_EQ(ColorOf(26), 14);
    EXPECT_EQ(CurrentSettings().RotationAngle, 15.0f);
    EXPECT_EQ(CurrentSettings().RadiusFactor, 0.5f);
    EXPECT_EQ(CurrentSettings().PaperColor, 8);
  }
};

TEST_F(ReadSettingsTest, MissingFileIsGeneratedAnnouncedAndUsed) {
  Script("shot " + Shot("box.png") + "\nclick 320 240\n");
  CurrentSettings().RotationAngle = 99;
  ReadSettings();
  EXPECT_TRUE(ScreenIsBlack());  // cleared afterwards
  EXPECT_EQ(MouseHideCounter(), 0);
  EXPECT_EQ(test::ReadText(Config()), DefaultSettingsText());
  ExpectMessage("box.png", "ZQSTRC.CFG newly generated! Click Mouse!");
  int dots = Dots("box.png");
  EXPECT_GT(dots, 800);  // 1000 dots, some under the box or on the same pixel
  EXPECT_LE(dots, 1000);
  ExpectDefaultsInUse();
  EXPECT_EQ(Elements().entry[57].row, 6);  // the periodic-table places are filled
  EXPECT_EQ(Elements().entry[57].column, 3);
}

TEST_F(ReadSettingsTest, EmptyAndAllZeroFilesAreReplaced) {
  for (std::string text :
       {std::string(), Repeat("5 ", kElementCount) + "\r\n",
        FileText(Repeat("5 ", kElementCount), kOnes, {"1", "2", "3", "0", "0", "0"})}) {
    test::WriteText(Config(), text);
    Script("shot " + Shot("box.png") + "\nclick 320 240\n");
    ResetSettings();
    ReadSettings();
    EXPECT_EQ(test::ReadText(Config()), DefaultSettingsText());
    ExpectMessage("box.png", "ZQSTRC.CFG newly generated! Click Mouse!");
    ExpectDefaultsInUse();
    StopHeadless();
  }
}

TEST_F(ReadSettingsTest, ZeroZeroFiveIsTakenAsReadWithoutAMessage) {
  std::string text = FileText(Repeat("0 ", kElementCount), kOnes, {"0", "0", "0", "0", "0", "5"});
  test::WriteText(Config(), text);
  Script("");  // a message would wait for input that never comes
  ReadSettings();
  EXPECT_EQ(CurrentSettings().PerspectiveFactor, 0.0f);
  EXPECT_EQ(CurrentSettings().RadiusFactor, 0.0f);
  EXPECT_EQ(CurrentSettings().RotationAngle, 5.0f);
  EXPECT_EQ(CurrentSettings().CellColor, 0);  // black cell edges after cycling to 0
  EXPECT_EQ(ColorOf(8), 0);
  EXPECT_EQ(test::ReadText(Config()), text);  // untouched
}

TEST_F(ReadSettingsTest, MalformedFileIsKeptAndTheDefaultsTakeItsPlace) {
  std::string bad = FileText(Repeat("5 ", kElementCount), {"1", "one"}, {});
  test::WriteText(Config(), bad);
  test::WriteText(dir.path / "system" / "zqstrc.bad", "an older bad file");
  Script("shot " + Shot("kept.png") + "\nclick 320 240\nshot " + Shot("new.png") +
         "\nclick 320 240\n");
  ReadSettings();
  EXPECT_EQ(test::ReadText(dir.path / "system" / "zqstrc.b01"), bad);
  EXPECT_EQ(test::ReadText(dir.path / "system" / "zqstrc.bad"), "an older bad file");
  EXPECT_EQ(test::ReadText(Config()), DefaultSettingsText());
  ExpectMessage("kept.png", "Bad ZQSTRC.CFG kept as ZQSTRC.B01! Click Mouse!");
  ExpectMessage("new.png", "ZQSTRC.CFG newly generated! Click Mouse!");
  ExpectDefaultsInUse();
}

TEST_F(ReadSettingsTest, WriteSettingsWritesTheCurrentValues) {
  test::WriteText(Config(), DefaultSettingsText());
  Script("");
  ReadSettings();
  Elements().entry[6].color = 13;
  Elements().entry[6].radius = 1.5f;
  CurrentSettings().CellColor = 0;
  CurrentSettings().RotationAngle = 0.1f;
  ASSERT_TRUE(WriteSettings());
  std::vector<std::string> lines = Lines(test::ReadText(Config()));
  ASSERT_EQ(lines.size(), 113u);
  EXPECT_EQ(lines[6], " 1.50000000000000E+0000");
  EXPECT_EQ(lines[107], "0   cell_color");
  EXPECT_EQ(lines[112], " 1.00000001490116E-0001   rotation angle");

  ResetSettings();
  ResetElementTable();
  ReadSettings();  // the next start
  EXPECT_EQ(ColorOf(6), 13);
  EXPECT_EQ(RadiusOf(6), 1.5f);
  EXPECT_EQ(CurrentSettings().CellColor, 0);
  EXPECT_EQ(CurrentSettings().RotationAngle, 0.1f);
  EXPECT_EQ(CurrentSettings().PerspectiveFactor, 3.0f);
}

// Writing stops part-way (the file size limit stands in for a full disk; it holds for root
// too): the old file stays whole and no partial file is left.
TEST_F(ReadSettingsTest, WriteThatFailsMidwayLeavesTheOldFile) {
  std::string old = DefaultSettingsText();
  test::WriteText(Config(), old);
  Script("");
  ReadSettings();
  CurrentSettings().CellColor = 2;
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 1000;  // the file needs about 2.8 kB
  setrlimit(RLIMIT_FSIZE, &limit);
  std::string error;
  bool written = SaveSettingsFile(&error);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::ReadText(Config()), old);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path / "system")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "zqstrc.cfg");
  }
  EXPECT_EQ(files, 1);
  ASSERT_TRUE(SaveSettingsFile(&error)) << error;  // with room again it is written
  EXPECT_EQ(Lines(test::ReadText(Config()))[107], "2   cell_color");
}

TEST_F(ReadSettingsTest, WriteIntoAReadOnlyFolderLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::string old = DefaultSettingsText();
  test::WriteText(Config(), old);
  Script("click 320 240\n");
  ReadSettings();
  CurrentSettings().CellColor = 2;
  fs::permissions(dir.path / "system", fs::perms::owner_read | fs::perms::owner_exec);
  bool written = WriteSettings();
  fs::permissions(dir.path / "system", fs::perms::owner_all);
  EXPECT_FALSE(written);
  EXPECT_EQ(test::ReadText(Config()), old);
}

// No system folder can be made where a regular file stands: the defaults are used and the
// message says the file cannot be written; the program goes on.
TEST_F(ReadSettingsTest, DefaultFileThatCannotBeWrittenStillGivesTheDefaults) {
  fs::remove(dir.path / "system");
  test::WriteText(dir.path / "system", "a file, not a folder");
  Script("shot " + Shot("box.png") + "\nclick 320 240\nshot " + Shot("exit.png") +
         "\nclick 320 240\n");
  ReadSettings();
  ExpectDefaultsInUse();
  EXPECT_FALSE(WriteSettings());  // at the exit command the same
  EXPECT_EQ(test::ReadText(dir.path / "system"), "a file, not a folder");
  ExpectMessage("box.png", "ZQSTRC.CFG cannot be written! Click Mouse!");
  ExpectMessage("exit.png", "ZQSTRC.CFG cannot be written! Click Mouse!");
}

TEST_F(ReadSettingsTest, BundledConfigurationReadsWithoutAMessage) {
  fs::copy_file(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "zqstrc.cfg", Config());
  Script("");
  ReadSettings();
  EXPECT_FLOAT_EQ(RadiusOf(6), 0.73f);  // covalent radius of carbon
  EXPECT_EQ(CurrentSettings().RadiusFactor, 0.5f);
  EXPECT_EQ(CurrentSettings().PaperColor, 8);
  EXPECT_EQ(test::ReadText(Config()),
            test::ReadText(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "zqstrc.cfg"));
  // It is written back exactly as it came.
  ASSERT_TRUE(WriteSettings());
  EXPECT_EQ(test::ReadText(Config()),
            test::ReadText(fs::path(ZIRE_SOURCE_DIR) / "data" / "system" / "zqstrc.cfg"));
}

}  // namespace
}  // namespace zire
