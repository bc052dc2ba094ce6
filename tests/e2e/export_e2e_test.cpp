// Pictures to publish: `zire --export` and the panel's "export picture" run on rock salt, each
// file read by a real reader (libpng, Python's XML parser, librsvg, Ghostscript) and held
// against the screen the headless program shows; and requests that cannot be done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "postscript_support.h"  // RunGs, ShellQuote
#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr int kNaColour = 5, kClColour = 10;  // the bundled colours of sodium and chlorine
constexpr double kAreaWidth = kRight - kLeft + 1, kAreaHeight = kBottom - kTop + 1;
const std::string kExportEntry = Panel(13);

struct Shell {
  int status = -1;
  std::string out;
};

// Runs a command of the shell, standard error to standard output.
Shell RunCommand(const std::string& command) {
  Shell result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    result.out.append(buffer, n);
  }
  const int raw = pclose(pipe);
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  return result;
}

// What Python's XML parser finds in an SVG file: "width height spheres lines", where a sphere
// is a shape filled with a radial gradient and a line a stroked shape without fill.
std::string SvgCensus(const fs::path& svg) {
  const std::string script =
      "import sys, xml.etree.ElementTree as T\n"
      "root = T.parse(sys.argv[1]).getroot()\n"
      "tag = lambda e: e.tag.split('}')[-1]\n"
      "styles = [e.get('style') or '' for e in root.iter() if tag(e) == 'path']\n"
      "print(root.get('width'), root.get('height'),\n"
      "      sum('fill:url(#radial' in s for s in styles),\n"
      "      sum('fill:none' in s and 'stroke:rgb' in s for s in styles))\n";
  const Shell run =
      RunCommand("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(svg.string()));
  EXPECT_EQ(run.status, 0) << run.out;
  return run.out.empty() ? "" : run.out.substr(0, run.out.size() - 1);
}

// Whether `rgb` is a shade of palette colour `index`: within `slack` of a mix of it with
// white or with black.
bool ShadeOf(std::array<uint8_t, 3> rgb, int index, int slack) {
  const std::array<uint8_t, 3> c = StandardRgb(index);
  for (int step = 0; step <= 100; ++step) {
    const double t = step / 100.0;
    for (double towards : {255.0, 0.0}) {
      int worst = 0;
      for (int k = 0; k < 3; ++k) {
        const double v = c[k] + (towards - c[k]) * t;
        worst = std::max(worst, static_cast<int>(std::abs(rgb[k] - v)));
      }
      if (worst <= slack) return true;
    }
  }
  return false;
}

// The pixel of a picture of width x height where the centre of screen pixel (x, y) of the
// picture area lands.
struct Landing {
  int x = 0, y = 0;
};
Landing LandingOf(int x, int y, int width, int height) {
  const double s = std::min(width / kAreaWidth, height / kAreaHeight);
  const double left = (width - s * kAreaWidth) / 2, top = (height - s * kAreaHeight) / 2;
  return {static_cast<int>(left + (x - kLeft + 0.5) * s),
          static_cast<int>(top + (y - kTop + 0.5) * s)};
}

// Whether the 5 x 5 pixels around (x, y) of the screen all have colour c.
bool Inside(const Image& screen, int x, int y, int c) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (ColourAt(screen, x + dx, y + dy) != c) return false;
    }
  }
  return true;
}

// The share of pixels on which two pictures of one size differ by more than 48 in a channel.
double Unlike(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 1;
  std::size_t unlike = 0;
  for (std::size_t k = 0; k < a.rgb.size(); k += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(a.rgb[k + c] - b.rgb[k + c]) > 48) {
        ++unlike;
        break;
      }
    }
  }
  return static_cast<double>(unlike) / static_cast<double>(a.rgb.size() / 3);
}

class ExportE2eTest : public ::testing::Test {
 protected:
  // The program in the working folder (set up from the bundled data on first use).
  RunResult Zire(std::vector<std::string> args) {
    args.insert(args.begin(), {"--workdir", work.string()});
    return RunZire(args);
  }
  // A headless session on rock salt with this script.
  RunResult Session(const std::string& script) {
    WriteText(dir.path / "script", script);
    return Zire({"--script", (dir.path / "script").string(), "NACL"});
  }
  // Writes the picture and checks the run said nothing and ended with status 0.
  void Export(const fs::path& out, const std::string& size, const std::string& cell = "NACL") {
    const RunResult run = Zire({"--export", out.string(), "--size", size, cell});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  Image Png(const fs::path& file) {
    Image image;
    EXPECT_TRUE(ReadPng(file, image)) << file;
    return image;
  }
  Image Svg(const fs::path& svg) {
    const fs::path png = dir.path / "svg.png";
    const Shell run =
        RunCommand("rsvg-convert -o " + ShellQuote(png.string()) + " " + ShellQuote(svg.string()));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
    return Png(png);
  }

  TempDir dir;
  fs::path work = dir.path / "work";
};

TEST_F(ExportE2eTest, PngOfRockSaltHasTheScreensColoursAtTheirPlacesWithSmoothEdges) {
  ASSERT_EQ(Zire({"--render", (dir.path / "screen.png").string(), "NACL"}).status, 0);
  const fs::path out = dir.path / "salt.png";
  Export(out, "1000x900");
  // True colour: an 8-bit RGB PNG, exactly the size asked for.
  const std::string bytes = ReadText(out);
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8);  // bit depth
  EXPECT_EQ(bytes[25], 2);  // colour type RGB
  const Image screen = Png(dir.path / "screen.png"), picture = Png(out);
  ASSERT_EQ(picture.width, 1000);
  ASSERT_EQ(picture.height, 900);
  // The picture area fills the width; the paper colour fills the bands above and below.
  const int paper = ColourAt(screen, kLeft + 1, kBottom - 1);
  for (const Landing at : {Landing{500, 20}, Landing{10, 880}, Landing{990, 95}}) {
    EXPECT_EQ(picture.At(at.x, at.y), StandardRgb(paper)) << at.x << " " << at.y;
  }
  // Where the screen shows an atom's colour, the picture shows a shade of that colour.
  int tested = 0, shaded = 0;
  std::set<int> colours;
  for (int y = kTop + 2; y <= kBottom - 2; ++y) {
    for (int x = kLeft + 2; x <= kRight - 2; ++x) {
      const int c = ColourAt(screen, x, y);
      if (c == paper || c == 15 || !Inside(screen, x, y, c)) continue;
      const Landing at = LandingOf(x, y, picture.width, picture.height);
      ++tested;
      shaded += ShadeOf(picture.At(at.x, at.y), c, 4);
      colours.insert(c);
    }
  }
  EXPECT_EQ(colours, (std::set<int>{kNaColour, kClColour}));
  EXPECT_GT(tested, 5000);
  EXPECT_GE(shaded, tested * 98 / 100) << shaded << " of " << tested;
  // Both element colours appear as the palette has them, and the shading and the smooth
  // edges give many more colours than the screen's 16.
  std::set<int> rgbs;
  for (std::size_t k = 0; k < picture.rgb.size(); k += 3) {
    rgbs.insert(picture.rgb[k] << 16 | picture.rgb[k + 1] << 8 | picture.rgb[k + 2]);
  }
  for (int c : {kNaColour, kClColour}) {
    const auto rgb = StandardRgb(c);
    EXPECT_TRUE(rgbs.count(rgb[0] << 16 | rgb[1] << 8 | rgb[2])) << c;
  }
  EXPECT_GT(rgbs.size(), 1000u);
}

TEST_F(ExportE2eTest, SvgIsXmlWithOneShapePerAtomAndDrawsAsThePng) {
  const RunResult info = Zire({"--info", "NACL"});
  const std::size_t at = info.out.find("\"atoms_shown\": ");
  ASSERT_NE(at, std::string::npos) << info.out;
  const int atoms = std::stoi(info.out.substr(at + 15));
  ASSERT_GT(atoms, 20);
  Export(dir.path / "salt.svg", "800x600");
  Export(dir.path / "salt.png", "800x600");
  // Twelve cell edges and the three lines of the axis cross.
  EXPECT_EQ(SvgCensus(dir.path / "salt.svg"), "800px 600px " + std::to_string(atoms) + " 15");
  const Image drawn = Svg(dir.path / "salt.svg");
  EXPECT_EQ(drawn.width, 800);
  EXPECT_EQ(drawn.height, 600);
  EXPECT_LT(Unlike(drawn, Png(dir.path / "salt.png")), 0.01);
}

TEST_F(ExportE2eTest, PdfIsOnePageThatGhostscriptDrawsAsThePngWithoutAWord) {
  Export(dir.path / "salt.pdf", "800x600");
  Export(dir.path / "salt.png", "800x600");
  const std::string pdf = ReadText(dir.path / "salt.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 800 600 ]"), std::string::npos);
  const fs::path png = dir.path / "pdf.png";
  const Shell gs = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -r72 -sDEVICE=png16m -o " +
                              ShellQuote(png.string()) + " " +
                              ShellQuote((dir.path / "salt.pdf").string()) + " </dev/null");
  EXPECT_EQ(gs.status, 0);
  EXPECT_EQ(gs.out, "");
  const Image drawn = Png(png);
  EXPECT_EQ(drawn.width, 800);
  EXPECT_EQ(drawn.height, 600);
  EXPECT_LT(Unlike(drawn, Png(dir.path / "salt.png")), 0.01);
}

// The panel entry with its defaults and a size: the file of EXPORT\ (made for it) is the
// picture the command line writes of the same view, and the message field names it.
TEST_F(ExportE2eTest, ThePanelEntryWritesThePictureOfTheCommandLine) {
  const fs::path shot = dir.path / "shot.png", panel = dir.path / "panel.png";
  const RunResult run =
      Session(Click(350, 250, "right") + "shot " + panel.string() + "\n" + Click(160, 252) +
              Answer("") + Answer("1000x900") + "shot " + shot.string() + "\n" + kExportEntry +
              Answer("SALT.SVG") + Answer(""));
  EXPECT_EQ(ReadText(Png(panel), 95, 67 + 14 * 13, 14, 3), "export picture");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Export(dir.path / "line.png", "1000x900");
  const Image fromPanel = Png(work / "EXPORT" / "NACL.PNG");
  const Image line = Png(dir.path / "line.png");
  EXPECT_EQ(fromPanel.width, 1000);
  EXPECT_TRUE(fromPanel.rgb == line.rgb);
  EXPECT_EQ(StatusFieldText(Png(shot), "written: EXPORT\\NACL.PNG"), "written: EXPORT\\NACL.PNG");
  // The default size.
  EXPECT_EQ(SvgCensus(work / "EXPORT" / "SALT.SVG").substr(0, 14), "1600px 1200px ");
}

// Labels, when the PostScript options ask for them, are text of the PDF; labels with XML's
// marks and bytes outside ASCII leave the SVG well-formed.
TEST_F(ExportE2eTest, LabelsOfThePostScriptOptionsAreTextInThePicture) {
  ASSERT_EQ(Zire({"--info", "NACL"}).status, 0);  // sets up the working folder
  WriteText(work / "CELL" / "ODD.CEL",
            "CELL  5.6 5.6 5.6 90 90 90\r\nNATOM    2\r\n<&'\"  11  0 0 0  0.0\r\n"
            "Cl\xE9  17  0.5 0.5 0.5  0.0\r\nRGNR  225\r\n");
  const std::string labelsOn = Click(596, 462) + Click(500, 359) + Click(500, 419);
  WriteText(dir.path / "script", labelsOn + kExportEntry + Answer("ODD.PDF") + Answer("600x450") +
                                     kExportEntry + Answer("ODD.SVG") + Answer("600x450"));
  const RunResult run = Zire({"--script", (dir.path / "script").string(), "ODD"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = PageText(work / "EXPORT" / "ODD.PDF", dir.path / "odd.txt");
  EXPECT_NE(text.find("<&'\""), std::string::npos) << text;
  EXPECT_NE(text.find("Cl?"), std::string::npos) << text;
  EXPECT_EQ(SvgCensus(work / "EXPORT" / "ODD.SVG").substr(0, 12), "600px 450px ");
  EXPECT_EQ(Svg(work / "EXPORT" / "ODD.SVG").width, 600);
}

// A styled connection (colour 13, width code 3, dashed) is one stroked shape of the SVG in its
// colour, three times as wide as the cell edges and dashed, beside the twelve edges and the
// axis cross.
TEST_F(ExportE2eTest, AConnectionKeepsItsColourWidthAndStyle) {
  const RunResult run =
      Session(Panel(11) + Click(kCentreX, kCentreY) + Click(kCentreX + 100, kCentreY) +
              Click(222, 450) + Click(170, 425) + Click(230, 436) + Click(300, 450) + kExportEntry +
              Answer("LINK.SVG") + Answer("1100x774"));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string script =
      "import sys, xml.etree.ElementTree as T\n"
      "for e in T.parse(sys.argv[1]).getroot().iter():\n"
      "  s = dict(p.split(':') for p in (e.get('style') or '').split(';') if ':' in p)\n"
      "  if e.tag.endswith('path') and s.get('fill') == 'none':\n"
      "    print(s['stroke'], s['stroke-width'], 'stroke-dasharray' in s)\n";
  const Shell census = RunCommand("/usr/bin/python3 -c " + ShellQuote(script) + " " +
                                  ShellQuote((work / "EXPORT" / "LINK.SVG").string()));
  ASSERT_EQ(census.status, 0) << census.out;
  std::istringstream lines(census.out);
  int plain = 0, styled = 0;
  for (std::string stroke, width, dashed; lines >> stroke >> width >> dashed;) {
    if (stroke == "rgb(100%,33.333333%,100%)" && dashed == "True") {
      ++styled;
      EXPECT_NEAR(std::stod(width), 3 * 1.2, 1e-6);  // width code 3, in picture-area pixels
    } else if (dashed == "False") {
      ++plain;
      EXPECT_NEAR(std::stod(width), 1.2, 1e-6) << stroke;
    }
  }
  EXPECT_EQ(styled, 1);
  EXPECT_EQ(plain, 15);
}

// Requests that cannot be done: a bad command line ends with status 2, a file that cannot be
// written (or a structure refused) with status 1; the file that was there stays as it was,
// and no temporary file is left.
TEST_F(ExportE2eTest, BadRequestsLeaveTheFileThatWasThere) {
  const fs::path kept = dir.path / "kept.png";
  WriteText(kept, "not touched");
  fs::create_directories(dir.path / "folder.png");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const std::string k = kept.string();
  const Case cases[] = {
      {{"--export", k, "--size", "0x10", "NACL"}, 2, "--size 0x10: the size is WxH"},
      {{"--export", k, "--size", "800", "NACL"}, 2, "the size is WxH"},
      {{"--export", k, "--size", "20000x10", "NACL"}, 2, "each from 1 to 10000"},
      {{"--export", k, "--size"}, 2, "the size is WxH"},
      {{"--export", dir.path / "out.bmp", "NACL"}, 2, "the name ends in .png, .svg or .pdf"},
      {{"--size", "10x10", "NACL"}, 2, "--size goes with --export"},
      {{"--export", k}, 2, "--export needs one cell file"},
      {{"--export", k, "NACL", "QUARTZ"}, 2, "--export needs one cell file"},
      {{"--export", k, "NOSUCH"}, 1, "NOSUCH.CEL"},
      {{"--export", dir.path / "no" / "such.png", "NACL"}, 1, "cannot create"},
      {{"--export", dir.path / "folder.png", "NACL"}, 1, "cannot replace"},
  };
  for (const Case& c : cases) {
    const RunResult run = Zire(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[1] << " " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(kept), "not touched");
  }
  EXPECT_TRUE(fs::is_directory(dir.path / "folder.png"));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder.png", "kept.png", "work"}));
}

// In the panel, a name with a folder, an unknown type, a size not understood and an EXPORT
// that is a file are each a problem shown (status 1), and nothing is written.
TEST_F(ExportE2eTest, BadAnswersInThePanelWriteNothing) {
  const std::string next = "click 300 300\n";  // closes the waiting message
  const RunResult run =
      Session(kExportEntry + Answer("../OUT.PNG") + next + kExportEntry + Answer("OUT.BMP") + next +
              kExportEntry + Answer("OUT.PDF") + Answer("12") + next);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "zire: EXPORT/../OUT.PNG: a picture is a file of EXPORT/\n"
            "zire: EXPORT/OUT.BMP: unknown picture type (the name ends in .png, .svg or .pdf)\n"
            "zire: size 12 not understood: the size is WxH, each from 1 to 10000\n");
  EXPECT_FALSE(fs::exists(work / "EXPORT"));
  EXPECT_FALSE(fs::exists(work / "OUT.PNG"));
  // EXPORT taken by a file: the picture cannot be written there.
  WriteText(work / "EXPORT", "a file");
  const RunResult blocked = Session(kExportEntry + Answer("") + Answer("") + next);
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("cannot create"), std::string::npos) << blocked.err;
  EXPECT_EQ(ReadText(work / "EXPORT"), "a file");
}

}  // namespace
}  // namespace zire
