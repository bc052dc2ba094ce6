// The PostScript writer: number formats, escaping, colour tables, every emitter's lines,
// the header and prolog byte for byte, the page written completely or not at all, and the
// prolog procedures run by Ghostscript.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "device/files.h"
#include "postscript/writer.h"
#include "postscript_support.h"
#include "shell/state.h"  // ResetState
#include "support/test_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// Joins the lines into the text expected of the page, with CR LF after each one, the last
// included. Blanks at the end of a line are kept, so they count in the comparisons.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// What an emitter writes on its own.
std::string Emitted(const std::function<void()>& emit) {
  // The writer collects its text in shared state, so it is emptied first: the result then holds
  // the lines of `emit` alone, whatever an earlier case left there. No page is begun, hence no
  // header or prolog in the text.
  ResetPsWriter();
  emit();
  return PsFile().text;
}

// The width is a minimum: shorter numbers get blanks on the left, longer ones are written in full,
// as 12345.6789 in a field of 6 gives the nine characters 12345.679.
TEST(PsWriterTest, FixedPointFieldsRoundAndAlignRight) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  // The rows worth keeping are the edges. The double nearest to 0.995 lies just below it, so two
  // decimals give 0.99, while 0.9951 gives 1.00. A value that rounds to zero loses its minus sign,
  // and NaN and infinity come out as zero, since neither would be a number to a PostScript reader.
  const Case cases[] = {
      {1.5, 6, 3, " 1.500"},
      {766, 6, 3, "766.000"},
      {-2.25, 6, 3, "-2.250"},
      {15, 4, 2, "15.00"},
      {6, 4, 2, "6.00"},
      {0, 5, 2, " 0.00"},
      {598, 5, 2, "598.00"},
      {0.3, 6, 3, " 0.300"},
      {0.995, 4, 2, "0.99"},
      {0.9951, 4, 2, "1.00"},
      {-0.0004, 6, 3, " 0.000"},
      {12345.6789, 6, 3, "12345.679"},
      {std::nan(""), 6, 3, " 0.000"},
      {std::numeric_limits<double>::infinity(), 4, 2, "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.width, c.decimals), c.text) << c.value;
  }
}

TEST(PsWriterTest, StringsEscapeBackslashAndParentheses) {
  EXPECT_EQ(PsStringText("C1"), "C1");
  EXPECT_EQ(PsStringText("a)b("), "a\\)b\\(");
  EXPECT_EQ(PsStringText("\\"), "\\\\");
  // Balanced parentheses are escaped as well, although PostScript would accept them bare inside a
  // string.
  EXPECT_EQ(PsStringText("(09:05/3.7.2004)"), "\\(09:05/3.7.2004\\)");
  EXPECT_EQ(PsStringText("%x{}"), "%x{}");  // nothing else changes inside a string
}

// The tables are separate and must not be derived from one another: index 7 is 0.24 in
// GreyOfColour but 0.7 in ColourText, and index 15 is 0.995 in one and 1 in the other.
TEST(PsWriterTest, ColourTables) {
  EXPECT_EQ(GreyOfColour(0), 0);
  EXPECT_EQ(GreyOfColour(7), 0.24);
  EXPECT_EQ(GreyOfColour(6.6), 0.24);  // the nearest index first
  EXPECT_EQ(GreyOfColour(15), 0.995);
  EXPECT_EQ(ColourText(0), "  0  setgray ");
  EXPECT_EQ(ColourText(7), "  0.7   setgray ");
  EXPECT_EQ(ColourText(8), "  0.35  setgray ");
  EXPECT_EQ(ColourText(15), "  1 setgray ");
  // The colour entries put "sethsbcolor" in one column, index 9 one blank further.
  for (int i = 1; i <= 14; ++i) {
    // These two are greys and end in "setgray", so they have no "sethsbcolor" to look for.
    if (i == 7 || i == 8) continue;
    const std::string_view text = ColourText(i);
    // A missing operator fails here too, because find then returns npos, which is neither 15 nor
    // 16.
    EXPECT_EQ(text.find("sethsbcolor"), i == 9 ? 16u : 15u) << i;
    EXPECT_EQ(text.substr(0, 2), "  ") << i;
    // The closing blank separates the colour from what an emitter puts on the same line, such as
    // the line width in PsLineColour.
    EXPECT_EQ(text.back(), ' ') << i;
  }
  EXPECT_EQ(ColourText(14), "  0.1667 1 1   sethsbcolor ");
  EXPECT_EQ(SphereHue(15), 0.7);
  EXPECT_EQ(SphereHue(4), 0.89);
  const Hsb white = DiscHsb(15);
  EXPECT_EQ(white.s, 0);  // white: no saturation at full brightness
  EXPECT_EQ(white.b, 1);
  EXPECT_EQ(DiscHsb(2).h, 0.32);
  EXPECT_EQ(DiscHsb(2).b, 0.6);
}

TEST(PsWriterTest, EmittersWriteTheirLines) {
  struct Case {
    const char* name;
    std::function<void()> emit;
    // The whole output expected, line ends included; an empty string means that the call must
    // write nothing.
    std::string text;
  };
  // The argument orders differ and are easily mixed up: PsLineGrey takes the grey before the
  // width, PsLineColour and the dashed emitters take the width first. The two numbers after the
  // end points of a plain line are an offset added to both ends, so (1, 2) moved by (10, 20)
  // becomes (11, 22). A code such as 103 or 105 in place of a grey writes no setgray. PsShowAt
  // sets its grey before gsave, so that grey outlasts the grestore; PsShowCentred sets it inside.
  const std::vector<Case> cases = {
      {"gsave", [] { PsGsave(); }, Lines({"gsave"})},
      {"grestore", [] { PsGrestore(); }, Lines({"grestore"})},
      {"def", [] { PsDef("X 1"); }, Lines({"/X 1 def"})},
      {"line", [] { PsWriteLine("% text"); }, Lines({"% text"})},
      {"grey", [] { PsSetGray(0.5); }, Lines({"0.50 setgray"})},
      {"colour code", [] { PsSetGray(103); }, ""},
      {"font 15", [] { PsSetFont("Times-BoldItalic", 15); },
       Lines({"/Times-BoldItalic findfont 15.00 scalefont setfont"})},
      {"font 6", [] { PsSetFont("Times-Roman", 6); },
       Lines({"/Times-Roman findfont 6.00 scalefont setfont"})},
      {"translate", [] { PsTranslate(30, 200); }, Lines({"30.000 200.000 translate"})},
      {"show", [] { PsShowAt("ZIRE", 50, 766, 0); },
       Lines({"0.00 setgray", "gsave", "50.000 766.000 moveto (ZIRE) show", "grestore"})},
      {"show escaped", [] { PsShowAt("a)b", 1.5, -2.25, 105); },
       Lines({"gsave", " 1.500 -2.250 moveto (a\\)b) show", "grestore"})},
      {"centred", [] { PsShowCentred("QUARTZ.PS", 0, 598, 50, 0); },
       Lines({"gsave", "/LM  0.00 def", "/RM 598.00 def", "RM LM sub",
              "(QUARTZ.PS) stringwidth pop sub", "2 div ", "50.00 moveto", "0.00 setgray",
              "(QUARTZ.PS) show", "grestore"})},
      {"line grey", [] { PsLineGrey(1, 2, 3, 4, 10, 20, 1, 0.5); },
       Lines({"1.00 setgray", "newpath 0.50  setlinewidth",
              "11.000 22.000 moveto 13.000 24.000 lineto  stroke"})},
      {"line colour", [] { PsLineColour(0, 0, 5, -5, 0, 0, 0.5, 9); },
       Lines({"newpath   0.55 1 1      sethsbcolor 0.50  setlinewidth",
              " 0.000  0.000 moveto  5.000 -5.000 lineto  stroke"})},
      {"dashed grey", [] { PsDashedGrey("2 2", 0, 0, 10, 10, 1, 0.4); },
       Lines({"gsave newpath  1.000 setlinewidth  0.400 setgray ",
              " 0.000  0.000 moveto 10.000 10.000 lineto  [2 2] 0 setdash stroke", "grestore"})},
      {"dashed colour", [] { PsDashedColour("6 2", 0, 0, 10, 10, 2, 15); },
       Lines({"gsave newpath  2.000 setlinewidth ", "  1 setgray ",
              " 0.000  0.000 moveto 10.000 10.000 lineto  [6 2] 0 setdash stroke", "grestore"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Emitted(c.emit), c.text) << c.name;
}

// A value such as 0.3 is a grey level, while 100 plus an index picks a colour: 103 is index 3.
// Indices 0, 7 and 8 turn into the greys 0.0, 0.4 and 0.2 and use the grey procedures. The last
// argument of PsDisc chooses the mode: 2 filled, 3 empty, and 1 draws nothing.
TEST(PsWriterTest, AtomsInGreyAndColour) {
  struct Case {
    const char* name;
    std::function<void()> emit;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"filled grey", [] { PsDisc(10, 20, 1.5, 0.3, 2); },
       Lines({"10.000 20.000  1.500  0.300 fdisc"})},
      {"empty grey", [] { PsDisc(10, 20, 5, 0.3, 3); },
       Lines({"10.000 20.000  5.000  0.300 edisc"})},
      {"no disc", [] { PsDisc(10, 20, 5, 0.3, 1); }, ""},
      {"filled 3", [] { PsDisc(10, 20, 5, 103, 2); },
       Lines({"10.000 20.000  5.000  0.500  0.800  1.000 fdisc_c"})},
      {"empty 3", [] { PsDisc(10, 20, 5, 103, 3); },
       Lines({"10.000 20.000  5.000  0.500  0.800  1.000 edisc_c"})},
      {"disc 7", [] { PsDisc(1, 2, 3, 107, 2); }, Lines({" 1.000  2.000  3.000  0.400 fdisc"})},
      {"disc 8", [] { PsDisc(1, 2, 3, 108, 3); }, Lines({" 1.000  2.000  3.000  0.200 edisc"})},
      {"disc 0", [] { PsDisc(1, 2, 3, 100, 2); }, Lines({" 1.000  2.000  3.000  0.000 fdisc"})},
      // White: filled white inside a black outline; the empty disc is the grey one (a
      // coloured outline would be white on white).
      {"filled 15", [] { PsDisc(1, 2, 3, 115, 2); },
       Lines({" 1.000  2.000  3.000  0.000  0.000  1.000 fdisc_c"})},
      {"empty 15", [] { PsDisc(1, 2, 3, 115, 3); }, Lines({" 1.000  2.000  3.000  1.000 edisc"})},
      {"sphere grey", [] { PsSphere(281, 184, 12, 0.44, 20, 0.3, 0.3); },
       Lines({"281.000 184.000 12.000  0.440 20.000  0.300  0.300 atom"})},
      {"sphere 7", [] { PsSphere(1, 2, 3, 107, 20, 0.3, 0.3); },
       Lines({" 1.000  2.000  3.000  0.400 20.000  0.300  0.300 atom"})},
      {"sphere 15", [] { PsSphere(1, 2, 3, 115, 20, 0.3, 0.3); },
       Lines({" 1.000  2.000  3.000  0.700 20.000  0.300  0.300 coloratom"})},
      {"sphere 12", [] { PsSphere(1, 2, 3, 112, 20, 0.3, 0.3); },
       Lines({" 1.000  2.000  3.000  0.000 20.000  0.300  0.300 coloratom"})},
  };
  for (const Case& c : cases) EXPECT_EQ(Emitted(c.emit), c.text) << c.name;
}

// A width code of 1 to 4 replaces the width by the code itself, so width 7.25 with code 1 is
// written as 1.000; code 0 keeps the width given. Style 0 calls the bond procedures of the prolog,
// whereas styles 1, 2 and 3 become dashed lines with the patterns [2 2], [6 1 2 1] and [6 2], to
// which the width code applies as well.
TEST(PsWriterTest, BondsWithWidthCodesStylesAndColours) {
  struct Case {
    const char* name;
    double width, colourCode;
    int style, code;
    std::string text;
  };
  const Case cases[] = {
      {"code 1", 7.25, 0.3, 0, 1, Lines({" 1.000  2.000  3.000  4.000  1.000  0.300 bond"})},
      {"code 2", 3.5, 0.3, 0, 2, Lines({" 1.000  2.000  3.000  4.000  2.000  0.300 bond"})},
      {"code 3", 2.5, 0.3, 0, 3, Lines({" 1.000  2.000  3.000  4.000  3.000  0.300 bond"})},
      {"code 4", 1.5, 0.3, 0, 4, Lines({" 1.000  2.000  3.000  4.000  4.000  0.300 bond"})},
      {"code 0", 2.5, 0.3, 0, 0, Lines({" 1.000  2.000  3.000  4.000  2.500  0.300 bond"})},
      {"colour 100", 1, 100, 0, 0, Lines({" 1.000  2.000  3.000  4.000  1.000  0.000 bond"})},
      {"colour 107", 1, 107, 0, 0, Lines({" 1.000  2.000  3.000  4.000  1.000  0.400 bond"})},
      {"colour 108", 1, 108, 0, 0, Lines({" 1.000  2.000  3.000  4.000  1.000  0.200 bond"})},
      {"colour 115", 1, 115, 0, 0, Lines({" 1.000  2.000  3.000  4.000  1.000  0.700 colorbond"})},
      {"colour 104", 1, 104, 0, 0, Lines({" 1.000  2.000  3.000  4.000  1.000  0.890 colorbond"})},
      {"dotted grey", 2, 0.5, 1, 0,
       Lines({"gsave newpath  2.000 setlinewidth  0.500 setgray ",
              " 1.000  2.000 moveto  3.000  4.000 lineto  [2 2] 0 setdash stroke", "grestore"})},
      {"centre grey", 2, 0.5, 2, 1,
       Lines({"gsave newpath  1.000 setlinewidth  0.500 setgray ",
              " 1.000  2.000 moveto  3.000  4.000 lineto  [6 1 2 1] 0 setdash stroke",
              "grestore"})},
      {"dashed colour", 2, 109, 3, 0,
       Lines({"gsave newpath  2.000 setlinewidth ", "  0.55 1 1      sethsbcolor ",
              " 1.000  2.000 moveto  3.000  4.000 lineto  [6 2] 0 setdash stroke", "grestore"})},
      {"dotted 107", 2, 107, 1, 0,
       Lines({"gsave newpath  2.000 setlinewidth  0.400 setgray ",
              " 1.000  2.000 moveto  3.000  4.000 lineto  [2 2] 0 setdash stroke", "grestore"})},
  };
  for (const Case& c : cases) {
    // The lambda holds `c` by reference, which is sound because Emitted calls it before the loop
    // moves on.
    EXPECT_EQ(Emitted([&] { PsBond(1, 2, 3, 4, c.width, c.colourCode, c.style, c.code); }), c.text)
        << c.name;
  }
}

// The prolog lines as kept in tests/data: "NN|text|", NN the length of the text.
std::vector<std::string> ExpectedProlog() {
  // If the file can't be opened, the result is empty and the count of 137 in the test below fails.
  std::ifstream in(fs::path(ZIRE_SOURCE_DIR) / "tests" / "data" / "postscript_prolog.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The first bar ends the number and the last character closes the text, so the text itself may
    // contain bars.
    const std::size_t bar = line.find('|');
    EXPECT_EQ(line.back(), '|') << line;
    // For "05|gsave|" the size is 9 and the bar is at 2, which leaves 9 - 2 - 2 = 5 characters.
    std::string text = line.substr(bar + 1, line.size() - bar - 2);
    // The stored length shows when blanks in the data file were lost or added, which the eye would
    // miss.
    EXPECT_EQ(text.size(), std::stoul(line.substr(0, bar))) << line;
    lines.push_back(text);
  }
  return lines;
}

TEST(PsWriterTest, HeaderAndPrologByteForByte) {
  const std::vector<std::string> prolog = ExpectedProlog();
  // Fatal, because everything after it builds on these lines; the same 137 is counted in the page
  // of EndWritesThePageWithShowpage.
  ASSERT_EQ(prolog.size(), 137u);
  std::string expected = "%!  " + std::string(kPsCreator) + "\r\n%   (09:05/3.7.2004)\r\n" +
                         "%%BoundingBox 0 0 598 840\r\n";
  for (const std::string& line : prolog) expected += line + "\r\n";
  // The writer is not reset before this call, so PsBegin itself has to drop any lines that earlier
  // tests left in the shared text.
  PsBegin("PS\\X.PS", kPsCreator, "(09:05/3.7.2004)");
  EXPECT_EQ(PsFile().text, expected);
  EXPECT_TRUE(PsFile().open);
  // The procedures in their order, each defined by its first line.
  std::vector<std::string> names;
  for (const std::string& line : prolog) {
    // Six of the procedures have their name alone on a line. A line with a slash and a blank is
    // some other definition, unless it starts one of the four procedures picked out next, whose
    // names are cut at the first blank.
    if (line[0] == '/' && line.find(' ') == std::string::npos) names.push_back(line);
    if (line.rfind("/atom ", 0) == 0 || line.rfind("/coloratom ", 0) == 0 ||
        line.rfind("/bond ", 0) == 0 || line.rfind("/colorbond ", 0) == 0) {
      names.push_back(line.substr(0, line.find(' ')));
    }
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"/atom", "/coloratom", "/bond", "/colorbond", "/centerdash",
                                      "/pathlength", "/edisc", "/fdisc", "/edisc_c", "/fdisc_c"}));
  // The creator names the program between one blank on each side.
  EXPECT_EQ(kPsCreator.front(), ' ');
  EXPECT_EQ(kPsCreator.back(), ' ');
  EXPECT_NE(kPsCreator.find("Zire"), std::string_view::npos);
}

// Gives each test a work directory of its own with an empty PS folder, in which page names such as
// PS\OLD.PS are looked up.
class PsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    fs::create_directories(dir.path / "PS");
    SetWorkDir(dir.path);
  }
  // The work directory is moved away here, while `dir` still exists: the member is destroyed only
  // after TearDown.
  void TearDown() override {
    SetWorkDir(".");
    ResetState();
  }
  test::TempDir dir;
};

TEST_F(PsFileTest, EndWritesThePageWithShowpage) {
  // The existing file has its name in lower case while the page asks for OLD.PS; the page must
  // replace the contents of this file.
  test::WriteText(dir.path / "PS" / "old.ps", "old");
  PsBegin("PS\\OLD.PS", kPsCreator, "(T)");
  PsGsave();
  PsGrestore();
  std::string error;
  ASSERT_TRUE(PsEnd(&error)) << error;
  EXPECT_FALSE(PsFile().open);
  const std::string text = test::ReadText(dir.path / "PS" / "old.ps");  // found in any case
  bool crlf = false;
  const std::vector<std::string> lines = test::PageLines(text, &crlf);
  EXPECT_TRUE(crlf);
  // Three header lines, 137 of the prolog, then gsave, grestore and showpage: 143 in all, so index
  // 140 is the first line after the prolog.
  ASSERT_EQ(lines.size(), 3 + 137 + 3u);
  EXPECT_EQ(lines[140], "gsave");
  EXPECT_EQ(lines.back(), "showpage");
}

TEST_F(PsFileTest, APageThatCannotBeWrittenLeavesNothing) {
  // A folder where the file belongs: the old folder stays and no temporary file is left.
  fs::create_directories(dir.path / "PS" / "TAKEN.PS");
  PsBegin("PS\\TAKEN.PS", kPsCreator, "(T)");
  std::string error;
  EXPECT_FALSE(PsEnd(&error));
  EXPECT_NE(error, "");
  EXPECT_TRUE(fs::is_directory(dir.path / "PS" / "TAKEN.PS"));
  // A missing folder.
  PsBegin("NOWHERE\\A.PS", kPsCreator, "(T)");
  // Begins again straight after a failed end, so a failure must not block the next page. The
  // missing folder must not be created either, as the listing below would show it.
  EXPECT_FALSE(PsEnd(&error));
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
    left.push_back(entry.path().filename().string());
  }
  // The order is certain although directory listings have none: each level holds a single entry,
  // and a folder is listed before its contents.
  EXPECT_EQ(left, std::vector<std::string>({"PS", "TAKEN.PS"}));
}

TEST_F(PsFileTest, EveryProcedureRunsUnderGhostscript) {
  // One call of every procedure and emitter on a page; Ghostscript reports no error and
  // draws where the calls say.
  PsBegin("PS\\ALL.PS", kPsCreator, "(T)");
  PsGsave();
  // The same shift that ScenePixel undoes; change one and the other has to follow, or the pixel
  // checks look in the wrong places.
  PsTranslate(30, 200);
  PsSetFont("Times-Roman", 6);
  PsSphere(100, 400, 30, 0.44, 20, 0.3, 0.3);
  PsSphere(200, 400, 30, 103, 20, 0.3, 0.3);
  PsDisc(300, 400, 30, 0.3, 2);
  PsDisc(400, 400, 30, 0.3, 3);
  PsDisc(100, 300, 30, 109, 2);
  PsDisc(200, 300, 30, 109, 3);
  PsDisc(300, 300, 30, 115, 2);
  PsDisc(400, 300, 30, 115, 3);
  PsBond(50, 200, 450, 200, 4, 0.5, 0, 4);
  PsBond(50, 180, 450, 180, 4, 104, 0, 2);
  // Grey lines at heights 160, 150 and 140, coloured ones at 120, 110 and 100. No pixel of them is
  // checked below; they only have to run without an error.
  for (int style = 1; style <= 3; ++style) {
    PsBond(50, 170 - 10 * style, 450, 170 - 10 * style, 4, 0.3, style, 3);
    PsBond(50, 130 - 10 * style, 450, 130 - 10 * style, 4, 112, style, 1);
  }
  PsLineGrey(10, 10, 60, 10, 0, 0, 0, 0.5);
  PsLineColour(10, 20, 60, 20, 0, 0, 0.5, 4);
  // Without the escapes the string would end at the first parenthesis and the rest would be read
  // as PostScript.
  PsShowAt("a)b(", 10, 30, 0);
  // pathlength measures the current path (an undefined name would stop the page otherwise).
  PsWriteLine("newpath 0 0 moveto 30 40 lineto pathlength 50 sub abs 0.001 gt {wrong} if");
  // Ends the shift by (30, 200), so the centred text that follows is placed in page coordinates,
  // between 0 and 598.
  PsGrestore();
  PsShowCentred("ALL.PS", 0, 598, 50, 0);
  std::string error;
  ASSERT_TRUE(PsEnd(&error)) << error;
  const test::Image image = test::RenderPage(dir.path / "PS" / "ALL.PS", dir.path / "all.png");
  // One point must be one pixel for the lookups below to hold. Scene point (100, 400), for
  // example, is pixel (130, 240), as 840 - (200 + 400) = 240.
  ASSERT_EQ(image.width, 598);
  using test::ScenePixel;
  // Sphere centres are shaded, the grey one grey, the coloured one not; paper stays white.
  EXPECT_TRUE(test::IsGrey(Rgb(image, ScenePixel(100, 400))));
  EXPECT_FALSE(test::IsWhite(Rgb(image, ScenePixel(100, 400))));
  EXPECT_FALSE(test::IsGrey(Rgb(image, ScenePixel(200, 400))));
  // A point between the sphere at 200 and the disc at 300 and above both, where nothing is drawn.
  EXPECT_TRUE(test::IsWhite(Rgb(image, ScenePixel(250, 450))));
  // Filled grey disc of level 0.3, empty disc white inside with a black rim.
  const auto filled = Rgb(image, ScenePixel(300, 400));
  // Level 0.3 is 76.5 of 255; the margin of 3 allows for rounding.
  EXPECT_NEAR(filled[0], 0.3 * 255, 3);
  EXPECT_TRUE(test::IsWhite(Rgb(image, ScenePixel(400, 400))));
  // The rim is probed at the centre plus the radius, 400 + 30; the other rim checks do the same.
  EXPECT_LT(Rgb(image, ScenePixel(430, 400))[0], 128);
  // Colour 9 (light blue) fills its disc; the empty one has a blue rim.
  const auto blue = Rgb(image, ScenePixel(100, 300));
  EXPECT_GT(blue[2], 200);
  EXPECT_LT(blue[0], 100);
  EXPECT_TRUE(test::IsWhite(Rgb(image, ScenePixel(200, 300))));
  const auto rim = Rgb(image, ScenePixel(230, 300));
  EXPECT_GT(rim[2], rim[0] + 50);
  // White discs: white inside, a dark rim in both modes.
  EXPECT_TRUE(test::IsWhite(Rgb(image, ScenePixel(300, 300))));
  EXPECT_LT(Rgb(image, ScenePixel(330, 300))[0], 128);
  EXPECT_TRUE(test::IsWhite(Rgb(image, ScenePixel(400, 300))));
  EXPECT_LT(Rgb(image, ScenePixel(430, 300))[0], 128);
  // The grey bond is drawn along its line.
  EXPECT_FALSE(test::IsWhite(Rgb(image, ScenePixel(250, 200))));
  EXPECT_FALSE(test::IsWhite(Rgb(image, ScenePixel(250, 180))));
}

}  // namespace
}  // namespace zire
