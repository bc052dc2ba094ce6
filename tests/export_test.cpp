// The requests of an exported picture: its format from the file name, its size from "WxH",
// and the default name the panel entry offers.
#include "export/export.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zire {
namespace {

// Pure string-in, value-out checks: each test feeds literal names or sizes to one function and
// compares the result, with no picture drawn and no file touched. The first two walk tables of
// cases and stream the input into each failure, so a broken row names itself. Refusal is an empty
// optional, while the default name falls back to a fixed stem.
TEST(ExportRequestTest, TheFormatComesFromTheExtensionInAnyCase) {
  struct Case {
    const char* name;
    std::optional<PictureFormat> format;
  };
  // Only the text after the last point counts: "out.png.tmp" is refused, yet ".pdf" passes with
  // nothing before its point.
  const Case cases[] = {{"out.png", PictureFormat::kPng}, {"OUT.PNG", PictureFormat::kPng},
                        {"a/b.Svg", PictureFormat::kSvg}, {"x.pdf", PictureFormat::kPdf},
                        {".pdf", PictureFormat::kPdf},    {"out.bmp", std::nullopt},
                        {"out.png.tmp", std::nullopt},    {"png", std::nullopt},
                        {"outpng", std::nullopt},         {"", std::nullopt},
                        {"out.ps", std::nullopt},         {"out.jpeg", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(PictureFormatOf(c.name), c.format) << c.name;
}

TEST(ExportRequestTest, ASizeIsTwoWholeNumbersInRange) {
  struct Case {
    const char* text;
    int width, height;  // 0: refused
  };
  // Each side runs from 1 to 10000. Digits are read as decimal, so "007x08" is 7 by 8 and "0x10"
  // is a zero width, not hexadecimal. "5x99999999999" overflows a 32-bit int and must be refused,
  // not wrapped.
  const Case cases[] = {{"1600x1200", 1600, 1200},
                        {"480X360", 480, 360},
                        {"1x1", 1, 1},
                        {"10000x10000", 10000, 10000},
                        {"007x08", 7, 8},
                        {"0x10", 0, 0},
                        {"10x0", 0, 0},
                        {"10001x5", 0, 0},
                        {"5x99999999999", 0, 0},
                        {"-5x5", 0, 0},
                        {"+5x5", 0, 0},
                        {"5x", 0, 0},
                        {"x5", 0, 0},
                        {"5", 0, 0},
                        {"5 x 5", 0, 0},
                        {"5x5x5", 0, 0},
                        {"1.5x2", 0, 0},
                        {"", 0, 0},
                        {"5*5", 0, 0},
                        {"5x5 ", 0, 0}};
  for (const Case& c : cases) {
    const std::optional<PictureSize> size = ParsePictureSize(c.text);
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.text;
    } else {
      // ASSERT leaves the test here, since the next lines dereference the optional.
      ASSERT_TRUE(size) << c.text;
      EXPECT_EQ(size->width, c.width) << c.text;
      EXPECT_EQ(size->height, c.height) << c.text;
    }
  }
}

TEST(ExportRequestTest, TheDefaultNameIsTheCellFilesStemAsPng) {
  EXPECT_EQ(DefaultPictureName("NACL.CEL"), "NACL.PNG");
  EXPECT_EQ(DefaultPictureName("CELL\\QUARTZ.CEL"), "QUARTZ.PNG");
  EXPECT_EQ(DefaultPictureName("/tmp/x/quartz.cif"), "quartz.PNG");
  // The stem ends at the first point, unlike the format, which follows the last.
  EXPECT_EQ(DefaultPictureName("A.B.CEL"), "A.PNG");
  EXPECT_EQ(DefaultPictureName("NOPOINT"), "NOPOINT.PNG");
  EXPECT_EQ(DefaultPictureName(""), "PICTURE.PNG");
  EXPECT_EQ(DefaultPictureName(".CEL"), "PICTURE.PNG");
}

}  // namespace
}  // namespace zire
