// The PostScript writer (see writer.h): number formats, colour tables and emitters.
#include "postscript/writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "device/files.h"        // ResolvePath, WriteFileAtomic
#include "device/fixed_point.h"  // FixedPoint

namespace zire {

namespace {

// Holds the one page being built. PsBegin replaces it, the emitters append to its text through
// Line, and PsEnd writes the gathered text to disk, so PsBegin has to come before the first
// drawing call of a page.
PsWriter psWriter;

void Line(std::string_view text) {
  psWriter.text += text;
  psWriter.text += "\r\n";
}

// The nearest whole number, an exact half to the even neighbour.
int NearestIndex(double value) {
  // The negated tests also catch NaN, which ends as -1000. Without this check, converting a value
  // outside the range of int would be undefined.
  if (!(value > -1000) || !(value < 1000)) return value > 0 ? 1000 : -1000;
  return static_cast<int>(std::nearbyint(value));
}

// Keeps lookups inside the 16-entry tables: -1000 reads entry 0, 1000 reads entry 15.
std::size_t Slot(int index) {
  return static_cast<std::size_t>(std::clamp(index, 0, 15));
}

// Several numbers, each F(6,3), one blank apart, then the name of the procedure.
std::string Call(std::initializer_list<double> numbers, std::string_view procedure) {
  // PostScript takes operands first, so the order of the numbers must match what the named
  // procedure pops.
  std::string text;
  for (double n : numbers) {
    if (!text.empty()) text += ' ';
    text += FixedText(n, 6, 3);
  }
  text += ' ';
  text += procedure;
  return text;
}

std::string Point(double x, double y) {
  return FixedText(x, 6, 3) + " " + FixedText(y, 6, 3);
}

// Writes neither newpath nor a line width; the caller must have put both in front.
std::string StrokeLine(double x1, double y1, double x2, double y2) {
  return Point(x1, y1) + " moveto " + Point(x2, y2) + " lineto  stroke";
}

// The pattern "6 2" becomes "[6 2] 0 setdash". A dash stays in the graphics state, so callers wrap
// this line in gsave and grestore to keep later lines solid.
std::string DashedLine(std::string_view pattern, double x1, double y1, double x2, double y2) {
  return Point(x1, y1) + " moveto " + Point(x2, y2) + " lineto  [" + std::string(pattern) +
         "] 0 setdash stroke";
}

// Palette indices 0, 7 and 8 have no colour of their own on colour pages: black, and the
// grey levels 0.4 and 0.2. Returns false for every other index.
bool GreyOfColourIndex(int index, double& level) {
  // The level is assigned only when the result is true; callers pass their own colour code in as
  // the level and go on with the new value. On grey pages index 7 gets 0.24 from GreyOfColour
  // instead of the 0.4 here.
  switch (index) {
    case 0:
      level = 0;
      return true;
    case 7:
      level = 0.4;
      return true;
    case 8:
      level = 0.2;
      return true;
    default:
      return false;
  }
}

}  // namespace

PsWriter& PsFile() {
  return psWriter;
}

void ResetPsWriter() {
  psWriter = PsWriter{};
}

std::string FixedText(double value, int width, int decimals) {
  // "nan" or "inf" in the page would not be read as a number by PostScript.
  if (!std::isfinite(value)) value = 0;
  // Beyond 1e30 a page has no use for the digits; the field just stays readable.
  return FixedPoint(std::clamp(value, -1e30, 1e30), width, decimals, ZeroSign::Plain);
}

std::string PsStringText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // A bare parenthesis could end the string early or leave it open, and a backslash starts an
    // escape: "a(1)" is written as "a\(1\)".
    if (c == '\\' || c == '(' || c == ')') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

double GreyOfColour(double index) {
  // No entry exceeds 1, so PsDisc, PsSphere and PsBond read the result as a grey level and not as
  // a colour code.
  static constexpr std::array<double, 16> kGrey = {0,    0.02, 0.04, 0.08, 0.12, 0.16, 0.20, 0.24,
                                                   0.28, 0.32, 0.36, 0.40, 0.44, 0.48, 0.52, 0.995};
  return kGrey[Slot(NearestIndex(index))];
}

std::string_view ColourText(int index) {
  // Each entry is a complete colour command ending in a blank, which lets PsLineColour append the
  // line width directly.
  static constexpr std::array<std::string_view, 16> kText = {
      "  0  setgray ",
      "  0.6 1 1      sethsbcolor ",
      "  0.32 1 0.6   sethsbcolor ",
      "  0.5 0.8 1    sethsbcolor ",
      "  0 1 0.8      sethsbcolor ",
      "  0.73 1 1     sethsbcolor ",
      "  0.05 1 0.5   sethsbcolor ",
      "  0.7   setgray ",
      "  0.35  setgray ",
      "  0.55 1 1      sethsbcolor ",
      "  0.26 1 1     sethsbcolor ",
      "  0.5 0.4 1    sethsbcolor ",
      "  0 0.8 1      sethsbcolor ",
      "  0.83 1 1     sethsbcolor ",
      "  0.1667 1 1   sethsbcolor ",
      "  1 setgray ",
  };
  return kText[Slot(index)];
}

Hsb DiscHsb(int index) {
  // 0, 7 and 8 are drawn with the grey procedures; their entries (the greys of their line
  // colours) are not used. 15 is white, no saturation at full brightness: a filled disc of
  // it is white inside its black outline.
  static constexpr std::array<Hsb, 16> kHsb = {{{0, 0, 0},
                                                {0.6, 1, 1},
                                                {0.32, 1, 0.6},
                                                {0.5, 0.8, 1},
                                                {0, 1, 0.8},
                                                {0.73, 1, 1},
                                                {0.05, 1, 0.5},
                                                {0, 0, 0.7},
                                                {0, 0, 0.35},
                                                {0.55, 1, 1},
                                                {0.26, 1, 1},
                                                {0.5, 0.4, 1},
                                                {0, 0.8, 1},
                                                {0.83, 1, 1},
                                                {0.1667, 1, 1},
                                                {0, 0, 1}}};
  return kHsb[Slot(index)];
}

double SphereHue(int index) {
  // 0, 7 and 8 never get here (they are drawn in grey); their entries are unused.
  static constexpr std::array<double, 16> kHue = {0, 0.62, 0.34, 0.44, 0.89, 0.78, 0.05,  0,
                                                  0, 0.55, 0.27, 0.5,  0,    0.84, 0.167, 0.7};
  return kHue[Slot(index)];
}

void PsBegin(std::string_view fileName, std::string_view creator, std::string_view timeStamp) {
  // Drops whatever an earlier page left behind. The arguments are views read after this point, so
  // they must not refer to the writer's own strings.
  psWriter = PsWriter{};
  psWriter.open = true;
  psWriter.fileName = fileName;
  Line("%!  " + std::string(creator));
  Line("%   " + std::string(timeStamp));
  Line("%%BoundingBox 0 0 598 840");
  // The prolog goes ahead of the drawing lines because a PostScript procedure must be defined
  // before it is called.
  for (std::string_view line : PsProlog()) Line(line);
}

bool PsEnd(std::string* error) {
  Line("showpage");
  psWriter.open = false;
  std::string text = std::move(psWriter.text);
  // A moved-from string has unspecified contents, so it is emptied explicitly. The page text is
  // gone even when the write fails; a second attempt has to build the page again.
  psWriter.text.clear();
  return WriteFileAtomic(ResolvePath(psWriter.fileName), text, error);
}

void PsWriteLine(std::string_view text) {
  Line(text);
}

void PsGsave() {
  Line("gsave");
}

// Brings back the font, origin and colour in force at the matching gsave, so a font chosen in
// between must be set again.
void PsGrestore() {
  Line("grestore");
}

void PsDef(std::string_view text) {
  Line("/" + std::string(text) + " def");
}

void PsSetGray(double level) {
  // A level above 1 writes nothing and leaves the current colour in force.
  if (level <= 1) Line(FixedText(level, 4, 2) + " setgray");
}

void PsSetFont(std::string_view fontName, double size) {
  Line("/" + std::string(fontName) + " findfont " + FixedText(size, 4, 2) + " scalefont setfont");
}

void PsTranslate(double x, double y) {
  Line(Point(x, y) + " translate");
}

void PsShowAt(std::string_view text, double x, double y, double level) {
  // Set before gsave, so this grey remains current after the call; PsShowCentred sets its level
  // inside the pair, where grestore undoes it.
  PsSetGray(level);
  Line("gsave");
  Line(Point(x, y) + " moveto (" + PsStringText(text) + ") show");
  Line("grestore");
}

void PsShowCentred(std::string_view text, double leftMargin, double rightMargin, double y,
                   double level) {
  const std::string string = "(" + PsStringText(text) + ")";
  Line("gsave");
  PsDef("LM " + FixedText(leftMargin, 5, 2));
  PsDef("RM " + FixedText(rightMargin, 5, 2));
  // The interpreter works out x on its stack, since only it knows the text width; the font must
  // therefore be set beforehand. With margins 0 and 598 and a text 100 wide: 598, then 498, then
  // 249, which moveto takes as x together with y.
  Line("RM LM sub");
  Line(string + " stringwidth pop sub");
  Line("2 div ");
  Line(FixedText(y, 5, 2) + " moveto");
  PsSetGray(level);
  Line(string + " show");
  Line("grestore");
}

void PsLineGrey(double x1, double y1, double x2, double y2, double dx, double dy, double level,
                double width) {
  // There is no gsave here, so the grey and the width stay in force for what follows.
  PsSetGray(level);
  Line("newpath " + FixedText(width, 4, 2) + "  setlinewidth");
  Line(StrokeLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy));
}

void PsLineColour(double x1, double y1, double x2, double y2, double dx, double dy, double width,
                  int index) {
  Line("newpath " + std::string(ColourText(index)) + FixedText(width, 4, 2) + "  setlinewidth");
  Line(StrokeLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy));
}

void PsDashedGrey(std::string_view pattern, double x1, double y1, double x2, double y2,
                  double width, double level) {
  Line("gsave newpath " + FixedText(width, 6, 3) + " setlinewidth " + FixedText(level, 6, 3) +
       " setgray ");
  Line(DashedLine(pattern, x1, y1, x2, y2));
  Line("grestore");
}

void PsDashedColour(std::string_view pattern, double x1, double y1, double x2, double y2,
                    double width, int index) {
  Line("gsave newpath " + FixedText(width, 6, 3) + " setlinewidth ");
  Line(ColourText(index));
  Line(DashedLine(pattern, x1, y1, x2, y2));
  Line("grestore");
}

void PsDisc(double x, double y, double radius, double colourCode, int mode) {
  if (mode != 2 && mode != 3) return;
  const bool filled = mode == 2;
  // A code up to 1 is a grey level; above 1 it is 100 plus a palette index. For example, 104 gives
  // index 4 and the HSB procedure, while 107 is turned into level 0.4 and falls through to the
  // grey call at the end.
  if (colourCode > 1) {
    const int index = NearestIndex(colourCode - 100);
    // A white atom's empty disc would have a white outline on white paper: it is drawn as
    // the grey empty disc, white with a black outline.
    const bool whiteEmpty = !filled && Slot(index) == 15;
    if (whiteEmpty) {
      colourCode = 1;
    } else if (!GreyOfColourIndex(index, colourCode)) {
      const Hsb c = DiscHsb(index);
      Line(Call({x, y, radius, c.h, c.s, c.b}, filled ? "fdisc_c" : "edisc_c"));
      return;
    }
  }
  Line(Call({x, y, radius, colourCode}, filled ? "fdisc" : "edisc"));
}

void PsSphere(double xm, double ym, double radius, double colourCode, double nstep, double xl,
              double yl) {
  if (colourCode > 1) {
    const int index = NearestIndex(colourCode - 100);
    // Code 108 becomes level 0.2 and is drawn by "atom"; code 104 keeps its colour and goes to
    // "coloratom" with hue 0.89.
    if (!GreyOfColourIndex(index, colourCode)) {
      Line(Call({xm, ym, radius, SphereHue(index), nstep, xl, yl}, "coloratom"));
      return;
    }
  }
  Line(Call({xm, ym, radius, colourCode, nstep, xl, yl}, "atom"));
}

void PsBond(double x1, double y1, double x2, double y2, double width, double colourCode,
            int lineStyle, int widthCode) {
  // Exact comparison works because DrawBond adds 100.0 to a whole colour number. These three must
  // be replaced before the test for codes up to 1 below, which picks the grey branch.
  if (colourCode == 100) colourCode = 0;
  if (colourCode == 107) colourCode = 0.4;
  if (colourCode == 108) colourCode = 0.2;
  // Code 1 fixes the width at 1 whatever the depth; codes 2 to 4 scale the given width, so 4
  // becomes about 2.29, 4.8 or 10.67. Other codes keep it.
  switch (widthCode) {
    case 1:
      width = 1;
      break;
    case 2:
      width = width * 2 / 3.5;
      break;
    case 3:
      width = width * 3 / 2.5;
      break;
    case 4:
      width = width * 4 / 1.5;
      break;
    default:
      break;
  }
  std::string_view pattern;
  switch (lineStyle) {
    case 1:
      pattern = "2 2";
      break;
    case 2:
      pattern = "6 1 2 1";
      break;
    case 3:
      pattern = "6 2";
      break;
    default:
      break;
  }
  // A line style other than 1 to 3 leaves the pattern empty and is drawn solid.
  const bool solid = pattern.empty();
  if (colourCode <= 1) {
    if (solid) {
      Line(Call({x1, y1, x2, y2, width, colourCode}, "bond"));
    } else {
      PsDashedGrey(pattern, x1, y1, x2, y2, width, colourCode);
    }
    return;
  }
  const int index = NearestIndex(colourCode - 100);
  if (solid) {
    // A solid stick takes its hue from the sphere table, so it matches atoms of the same index.
    // The dashed form is a plain stroked line and uses the line colours of ColourText.
    Line(Call({x1, y1, x2, y2, width, SphereHue(index)}, "colorbond"));
  } else {
    PsDashedColour(pattern, x1, y1, x2, y2, width, index);
  }
}

}  // namespace zire
