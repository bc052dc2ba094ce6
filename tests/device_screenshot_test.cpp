// Screenshots: the screen as it is, 4-bit indices into its 16 colours, read back pixel for pixel.
#include <gtest/gtest.h>

#include "device/graphics.h"
#include "device/palette.h"
#include "device/screenshot.h"
#include "shell/state.h"
#include "support/test_support.h"

namespace zire {
namespace {

TEST(ScreenshotTest, TheScreenIsWrittenAsFourBitIndicesThroughTheCurrentColours) {
  ResetState();
  auto& pixels = Graphics().pixels;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      pixels[static_cast<size_t>(y * kScreenWidth + x)] = static_cast<uint8_t>((x / 3 + y) % 16);
    }
  }
  WriteDacRegister(DacRegisterOf(6), {10, 20, 30});  // a colour changed, as a fade does
  test::TempDir dir;
  const auto file = dir.path / "s.png";
  std::string error;
  ASSERT_TRUE(WriteScreenPng(file, &error)) << error;

  const std::string bytes = test::ReadText(file);
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes[24], 4);  // bit depth
  EXPECT_EQ(bytes[25], 3);  // colour type: palette

  test::Image image;
  ASSERT_TRUE(test::ReadPng(file, image));
  ASSERT_EQ(image.width, kScreenWidth);
  ASSERT_EQ(image.height, kScreenHeight);
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      wrong += image.At(x, y) != RgbOf((x / 3 + y) % 16);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(image.At(18, 0), (std::array<uint8_t, 3>{40, 81, 121}));  // index 6, as changed
  ResetState();
}

}  // namespace
}  // namespace zire
