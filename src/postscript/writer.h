// The PostScript writer: one page file at a time, from PsBegin to PsEnd; the header, the
// prolog of drawing procedures (shaded spheres, shaded bonds, discs), one emitter per
// drawing primitive, and the colour tables that turn palette indices into grey levels and
// colours. The page is kept in memory while it grows and written completely or not at all,
// so a page that cannot be written leaves no half-written file.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zire {

// The one page being written; every line ends with CR LF.
struct PsWriter {
  bool open = false;
  std::string fileName;  // DOS path of the page, e.g. "PS\QUARTZ.PS"
  std::string text;      // the page so far
};

PsWriter& PsFile();
void ResetPsWriter();

// F(w,d): `value` in fixed point with d decimals (the nearest such value), right-aligned in
// w characters; a wider number takes the room it needs. A value that rounds to zero is
// written without a sign; a value that is no number at all is written as 0.
std::string FixedText(double value, int width, int decimals);

// `text` as it may stand between PostScript parentheses: backslash, "(" and ")" escaped with
// a backslash, so that no label or file name can end the string and run as code.
std::string PsStringText(std::string_view text);

// Colour tables by palette index 0..15; indices outside are taken as the nearest of 0 and 15.
double GreyOfColour(double index);       // the grey level of black-and-white pages
std::string_view ColourText(int index);  // the colour of lines on colour pages
struct Hsb {
  double h = 0, s = 0, b = 0;
};
Hsb DiscHsb(int index);       // the fill of coloured discs (0, 7 and 8 are drawn in grey)
double SphereHue(int index);  // the hue of coloured spheres and bonds

// The prolog procedures atom, coloratom, bond, colorbond, centerdash, pathlength, edisc,
// fdisc, edisc_c, fdisc_c, one entry per line of the page.
std::span<const std::string_view> PsProlog();

inline constexpr std::string_view kPsCreator = " Zire, a crystal structure viewer ";

// Starts the page `fileName` (a DOS path) with its three header lines and the prolog.
void PsBegin(std::string_view fileName, std::string_view creator, std::string_view timeStamp);
// Ends the page with "showpage" and writes it. False, with `error` saying why, when it could
// not be written; an older file of that name then stays as it was.
bool PsEnd(std::string* error);

void PsWriteLine(std::string_view text);
void PsGsave();
void PsGrestore();
void PsDef(std::string_view text);
void PsSetGray(double level);  // nothing for a level above 1
void PsSetFont(std::string_view fontName, double size);
void PsTranslate(double x, double y);
void PsShowAt(std::string_view text, double x, double y, double level);
void PsShowCentred(std::string_view text, double leftMargin, double rightMargin, double y,
                   double level);
void PsLineGrey(double x1, double y1, double x2, double y2, double dx, double dy, double level,
                double width);
void PsLineColour(double x1, double y1, double x2, double y2, double dx, double dy, double width,
                  int index);
void PsDashedGrey(std::string_view pattern, double x1, double y1, double x2, double y2,
                  double width, double level);
void PsDashedColour(std::string_view pattern, double x1, double y1, double x2, double y2,
                    double width, int index);

// colourCode: a grey level (0 black .. 1 white), or 100 + a palette index on colour pages.
// mode 2 filled disc, 3 empty disc; other modes write nothing.
void PsDisc(double x, double y, double radius, double colourCode, int mode);
void PsSphere(double xm, double ym, double radius, double colourCode, double nstep, double xl,
              double yl);
// lineStyle 0 a shaded stick, 1 dotted, 2 centre line, 3 dashed; widthCode 1..4 scales the
// width (1 always 1 point), other codes leave it.
void PsBond(double x1, double y1, double x2, double y2, double width, double colourCode,
            int lineStyle, int widthCode);

}  // namespace zire
