// Start-up: the cell file name from the command line, the command line itself, the fade.
#include <gtest/gtest.h>

#include "device/palette.h"
#include "shell/command_line.h"
#include "shell/startup.h"

namespace zire {
namespace {

TEST(CellFileNameTest, UpperCasesAndAddsExtension) {
  struct Case {
    const char* argument;
    const char* name;
  } cases[] = {
      {"quartz", "QUARTZ.CEL"},
      {"Quartz.cel", "QUARTZ.CEL"},
      {"nacl.dat", "NACL.DAT"},
      {"a.b.c", "A.B.C"},
      {"..\\x", "..\\X"},                  // a dot in a folder part: nothing appended
      {"caf\xc3\xa9", "CAF\xc3\xa9.CEL"},  // bytes above 127 are kept
      {"z_1-[q]", "Z_1-[Q].CEL"},
  };
  for (const Case& c : cases) EXPECT_EQ(CellFileNameFor(c.argument), c.name) << c.argument;
}

TEST(CellFileNameTest, UpperCaseNameChangesOnlyLetters) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  std::string upper = UpperCaseName(all);
  ASSERT_EQ(upper.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(all[i]);
    unsigned char want = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
    EXPECT_EQ(static_cast<unsigned char>(upper[i]), want) << int(c);
  }
}

TEST(FadeTest, RegistersReachBlackAndRegisterZeroStays) {
  ResetPalette();
  WriteDacRegister(0, {5, 6, 7});
  WriteDacRegister(100, {63, 10, 0});
  for (int pass = 0; pass < 62; ++pass) FadeStep();
  EXPECT_EQ(ReadDacRegister(100), (DacColor{1, 0, 0}));
  FadeStep();
  EXPECT_EQ(ReadDacRegister(100), (DacColor{0, 0, 0}));
  FadeStep();
  EXPECT_EQ(ReadDacRegister(100), (DacColor{0, 0, 0}));  // stays black
  EXPECT_EQ(ReadDacRegister(0), (DacColor{5, 6, 7}));
}

TEST(FadeTest, FadeOutDarkensEveryRegisterButZero) {
  ResetPalette();
  for (int reg = 0; reg < 256; ++reg) WriteDacRegister(reg, {63, 63, 63});
  FadeOut();
  EXPECT_EQ(ReadDacRegister(0), (DacColor{63, 63, 63}));
  for (int reg = 1; reg < 256; ++reg) EXPECT_EQ(ReadDacRegister(reg), (DacColor{})) << reg;
  ResetPalette();
}

TEST(PaletteTest, StandardColoursOfTheSixteenIndices) {
  ResetPalette();
  EXPECT_EQ(RgbOf(6), (std::array<uint8_t, 3>{170, 85, 0}));     // brown
  EXPECT_EQ(RgbOf(8), (std::array<uint8_t, 3>{85, 85, 85}));     // dark grey
  EXPECT_EQ(RgbOf(7), (std::array<uint8_t, 3>{170, 170, 170}));  // light grey
  EXPECT_EQ(RgbOf(9), (std::array<uint8_t, 3>{85, 85, 255}));
  EXPECT_EQ(RgbOf(15), (std::array<uint8_t, 3>{255, 255, 255}));
}

TEST(CommandLineTest, OptionsAndErrors) {
  std::string error;
  auto line = ParseCommandLine({"--scale", "3", "--workdir", "w", "quartz", "extra"}, &error);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->scale, 3);
  EXPECT_EQ(line->workdir, "w");
  EXPECT_EQ(line->cellFile, "quartz");  // further arguments are ignored
  EXPECT_FALSE(line->headless);

  line = ParseCommandLine({"--render", "o.png", "nacl"}, &error);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->render, "o.png");

  for (auto bad : std::vector<std::vector<std::string>>{
           {"--scale", "0"}, {"--scale", "x"}, {"--script"}, {"--bogus"}, {"--workdir", ""}}) {
    error.clear();
    EXPECT_FALSE(ParseCommandLine(bad, &error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace zire
