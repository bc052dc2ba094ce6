// Text and number entry driven by scripted input; number conversions; text formatting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/headless/script.h"
#include "device/clock.h"
#include "device/graphics.h"
#include "device/input.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "support/test_support.h"
#include "ui/entry.h"
#include "ui/screen_save.h"

namespace zire {
namespace {

class PromptTest : public ::testing::Test {
 protected:
  // Starts the scripted backend with these input lines on a patterned screen, cursor shown.
  void Script(const std::string& lines) {
    ASSERT_TRUE(test::StartScript(dir.path, lines));
    test::FreshScreen();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) PutPixel(x, y, (x / 7 + y / 5) % 16);
    }
    before.assign(Graphics().pixels.begin(), Graphics().pixels.end());
  }
  void TearDown() override { StopHeadless(); }
  // The prompt put the screen, the cursor and its save slot back as they were.
  void ExpectClosedCleanly() {
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Graphics().pixels.begin()));
    EXPECT_EQ(MouseHideCounter(), 0);
    EXPECT_FALSE(Saved().slots[2].full);
  }
  test::TempDir dir;
  std::vector<uint8_t> before;
};

TEST_F(PromptTest, TextAnswers) {
  const std::string prompt24 = "Name of the new file ?: ";  // 24 characters: room for 22
  ASSERT_EQ(prompt24.size(), 24u);
  const std::string prompt70(70, 'P');  // wider than the window: no field, screen kept
  struct Case {
    std::string prompt, script, defaultText;
    int maxLength;
    std::string answer;
  } cases[] = {
      {"File: ", "type clip2\nkey Enter\n", "X", 255, "CLIP2"},
      {"File: ", "key Enter\n", "DEFAULT", 255, "DEFAULT"},  // empty answer
      {"File: ", "key Backspace\ntype abc\nkey Backspace\nkey Enter\n", "", 255, "AB"},
      {"File: ", "type ab\nkey Backspace\nkey Backspace\nkey Backspace\ntype c\nkey Enter\n", "",
       255, "C"},  // Backspace in an empty field does nothing
      {"File: ", "type a<b>|c'\nkey Enter\n", "", 255, "ABC"},  // outside the allowed set
      {"File: ", "type x:1.5,2;_/\\%$&*~^+-!?=(){}[]\nkey Enter\n", "", 255,
       "X:1.5,2;_/\\%$&*~^+-!?=(){}[]"},
      {"File: ", "type a b\nkey Enter\n", "", 255, "A B"},
      {"File: ", "type ab\nclick 300 300 right\nwait 1\n", "", 255, "AB"},      // right button
      {"File: ", "type a\nclick 300 300\ntype b\nkey Enter\n", "", 255, "AB"},  // left: nothing
      {"File: ", "type abcdef\nkey Enter\n", "", 3, "ABC"},  // the caller's maximum
      {prompt24, "type abcdefghijklmnopqrstuvw\nkey Enter\n", "", 255, "ABCDEFGHIJKLMNOPQRSTUV"},
      {prompt24, "type abcdefghijklmnopqrstuvw\nkey Backspace\ntype z\nkey Enter\n", "", 255,
       "ABCDEFGHIJKLMNOPQRSTUZ"},
      {prompt70, "type ab\nkey Enter\n", "DEF", 255, "DEF"},
      {std::string(46, 'P'), "type ab\nkey Enter\n", "DEF", 255, "DEF"},  // room for none
      {std::string(45, 'P'), "type ab\nkey Enter\n", "DEF", 255, "A"},
  };
  for (const Case& c : cases) {
    Script(c.script);
    EXPECT_EQ(AskText(c.prompt, c.defaultText, c.maxLength), c.answer) << c.script;
    ExpectClosedCleanly();
  }
}

TEST_F(PromptTest, SectionSignAndHashAreTextCharacters) {
  Script("type a\nkey Enter\n");
  KeyTyped(21);  // before the script's keys (a script line takes # as a comment)
  KeyTyped('#');
  EXPECT_EQ(AskText("T: ", "", 255), "\x15#A");
}

TEST_F(PromptTest, NumberAnswers) {
  struct Case {
    std::string script;
    double realDefault, real;
    int16_t integerDefault, integer;
  } cases[] = {
      {"key Enter\n", 5.5, 5.5, 7, 7},        // empty: the default
      {"type -\nkey Enter\n", 5.5, 0, 7, 0},  // "-" is not a number: 0
      {"type +\nkey Enter\n", 5.5, 0, 7, 0},
      {"type 32768\nkey Enter\n", 0, 32768, 0, -32768},  // low 16 bits
      {"type -12\nkey Enter\n", 0, -12, 0, -12},
      {"type 1.25\nkey Enter\n", 0, 1.25, 0, 125},  // the point is no integer character
      {"type 1.2.3\nkey Enter\n", 9, 0, 9, 123},
      {"type 1a2e3\nkey Enter\n", 0, 123, 0, 123},  // letters are ignored
      {"type .5\nkey Enter\n", 0, 0.5, 0, 5},
  };
  for (const Case& c : cases) {
    Script(c.script);
    EXPECT_DOUBLE_EQ(AskReal("Factor: ", c.realDefault), c.real) << c.script;
    ExpectClosedCleanly();
    Script(c.script);
    EXPECT_EQ(AskInteger("Count: ", c.integerDefault), c.integer) << c.script;
    ExpectClosedCleanly();
  }
}

TEST_F(PromptTest, RightButtonHeldWhenThePromptOpensGivesTheDefaultAfterThePause) {
  Script("wait 1\nwait 1\n");
  ButtonDown(1);
  int64_t start = MonotonicMs();
  EXPECT_EQ(AskInteger("Count: ", 42), 42);
  // 1000 ms before the field takes input, one poll of each kind, 1000 ms after.
  EXPECT_EQ(MonotonicMs() - start, 2002);
}

TEST_F(PromptTest, WindowAndFieldAsShownWhileTyping) {
  Script("type ab\nshot " + (dir.path / "typing.png").string() + "\nkey Enter\n");
  EXPECT_EQ(AskText("File: ", "", 255), "AB");
  test::Image shot;
  ASSERT_TRUE(test::ReadPng(dir.path / "typing.png", shot));
  EXPECT_EQ(shot.At(118, 218), test::StandardRgb(13));  // light magenta outline
  EXPECT_EQ(shot.At(300, 222), test::StandardRgb(8));   // frame
  EXPECT_EQ(shot.At(523, 263), test::StandardRgb(0));   // shadow
  // The field starts at 8 L + 146 = 194: two light cyan characters there, nothing after.
  auto litIn = [&](int colour, int x1, int x2, int y1, int y2) {
    int lit = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) lit += shot.At(x, y) == test::StandardRgb(colour);
    }
    return lit;
  };
  EXPECT_GT(litIn(11, 194, 201, 237, 244), 0);
  EXPECT_GT(litIn(11, 202, 209, 237, 244), 0);
  EXPECT_EQ(litIn(11, 120, 193, 224, 256) + litIn(11, 210, 516, 224, 256), 0);
  EXPECT_GT(litIn(13, 130, 177, 237, 244), 0);  // the prompt "File: "
}

TEST(EntryTest, FieldCapacityIsFortySixLessThePrompt) {
  struct Case {
    int length, capacity;
  } cases[] = {{0, 46}, {6, 40}, {24, 22}, {46, 0}, {50, -4}};
  for (const Case& c : cases) EXPECT_EQ(FieldCapacity(c.length), c.capacity) << c.length;
}

TEST(EntryTest, TypedNumbers) {
  struct Case {
    const char* text;
    double real;
    int16_t integer;
  } cases[] = {
      {"", 0, 0},
      {"+", 0, 0},
      {"-", 0, 0},
      {"-.", 0, 0},
      {"1.2.3", 0, 0},
      {".5", 0.5, 0},
      {"5.", 5, 0},
      {"-1.25", -1.25, 0},
      {"+3", 3, 3},
      {"1-2", 0, 0},
      {"+-1", 0, 0},
      {"-0", 0, 0},
      {"32767", 32767, 32767},
      {"32768", 32768, -32768},
      {"-32768", -32768, -32768},
      {"-32769", -32769, 32767},
      {"65536", 65536, 0},
      {"99999999999999999999", 1e20, -1},
      {"007", 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(TextToReal(c.text), c.real) << c.text;
    EXPECT_EQ(TextToInteger(c.text), c.integer) << c.text;
  }
}

TEST(FormatTest, ExactTexts) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {IntText(12), "12 "},
      {IntText(0), "0 "},
      {IntText(-5), "-5 "},
      {IntTextPlain(-32768), "-32768"},
      {IntTextPlain(151), "151"},
      {TrimText("  a b  "), "a b"},
      {TrimText("   "), ""},
      {TrimText(""), ""},
      {TrimText("x"), "x"},
      {RealText(15, 3, 1), "15.0 "},
      {RealText(0.5, 3, 1), "0.5 "},
      {RealText(0.05, 6, 3), "0.050 "},
      {RealText(1234.5678, 3, 2), "1234.57 "},  // wider than the width
      {RealText(-2.04, 8, 1), "-2.0 "},
      {RealText(2.06, 3, 1), "2.1 "},
      {RealText(0.125, 6, 2), "0.12 "},  // an exact half goes to the even digit
      {RealText(0.375, 6, 2), "0.38 "},
      {RealText(7.6, 3, 0), "8 "},
      {TwoDigits(7), "07"},
      {TwoDigits(0), "00"},
      {TwoDigits(12), "12"},
      {TwoDigits(59), "59"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, TimeStampFromTheClock) {
  DateTime t;
  t.year = 2004;
  t.month = 7;
  t.day = 3;
  t.hour = 9;
  t.minute = 5;
  SetFixedClock(t);
  EXPECT_EQ(TimeStamp(), "(09:05/3.7.2004)");
  t.year = 2031;
  t.month = 12;
  t.day = 24;
  t.hour = 23;
  t.minute = 59;
  SetFixedClock(t);
  EXPECT_EQ(TimeStamp(), "(23:59/24.12.2031)");
  ClearFixedClock();
}

}  // namespace
}  // namespace zire
