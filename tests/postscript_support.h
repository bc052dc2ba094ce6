// Helpers of the PostScript tests: Ghostscript as the reader of the pages (rendered to a PNG
// or read back as text), and the structure of a page (its lines, the part after the prolog).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "postscript/writer.h"  // PsProlog
#include "support/test_support.h"

namespace zire::test {

struct GsResult {
  int status = -1;
  std::string log;  // what Ghostscript said, standard output and error together
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs Ghostscript in safe mode on `page` with the device and output given; one point is one
// pixel of the page of 598 x 840 points, (0, 0) at the bottom left.
inline GsResult RunGs(const std::filesystem::path& page, const std::string& device,
                      const std::filesystem::path& out) {
  TempDir capture;
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -r72 -g598x840 -dFIXEDMEDIA " + std::string("-sDEVICE=") +
      device + " -sOutputFile=" + ShellQuote(out.string()) + " " + ShellQuote(page.string()) +
      " >" + ShellQuote((capture.path / "log").string()) + " 2>&1 </dev/null";
  const int raw = std::system(command.c_str());
  GsResult result;
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.log = ReadText(capture.path / "log");
  return result;
}

// Renders the page to a PNG and reads it back; fails the test on any Ghostscript error.
inline Image RenderPage(const std::filesystem::path& page, const std::filesystem::path& png) {
  const GsResult gs = RunGs(page, "png16m", png);
  EXPECT_EQ(gs.status, 0) << gs.log;
  EXPECT_EQ(gs.log.find("Error"), std::string::npos) << gs.log;
  Image image;
  EXPECT_TRUE(ReadPng(png, image)) << png;
  return image;
}

// The text Ghostscript finds on the page (what a reader would copy from it).
inline std::string PageText(const std::filesystem::path& page, const std::filesystem::path& txt) {
  const GsResult gs = RunGs(page, "txtwrite", txt);
  EXPECT_EQ(gs.status, 0) << gs.log;
  EXPECT_EQ(gs.log.find("Error"), std::string::npos) << gs.log;
  return ReadText(txt);
}

// The pixel of a page point (x, y) of the scene, whose origin is translated to (30, 200).
struct PagePixel {
  int x = 0, y = 0;
};
inline PagePixel ScenePixel(int x, int y) {
  return {30 + x, 840 - (200 + y)};
}

inline std::array<uint8_t, 3> Rgb(const Image& image, PagePixel p) {
  return image.At(p.x, p.y);
}
inline bool IsWhite(std::array<uint8_t, 3> c) {
  return c[0] > 245 && c[1] > 245 && c[2] > 245;
}
inline bool IsGrey(std::array<uint8_t, 3> c) {
  return std::abs(c[0] - c[1]) < 4 && std::abs(c[1] - c[2]) < 4;
}

// The lines of a page, without their CR LF ends; `crlf` tells whether every line had one.
inline std::vector<std::string> PageLines(const std::string& text, bool* crlf = nullptr) {
  std::vector<std::string> lines;
  bool all = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size(), all = false;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    } else {
      all = false;
    }
    lines.push_back(line);
    start = end + 1;
  }
  if (crlf) *crlf = all;
  return lines;
}

// The lines after the three header lines and the prolog.
inline std::vector<std::string> SceneLines(const std::string& text) {
  std::vector<std::string> lines = PageLines(text);
  const std::size_t skip = 3 + PsProlog().size();
  if (lines.size() < skip) return {};
  return {lines.begin() + static_cast<std::ptrdiff_t>(skip), lines.end()};
}

inline int CountLines(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& line : lines) n += line == text;
  return n;
}

// Every "gsave" matched by a later "grestore" and never more restores than saves so far.
inline bool Balanced(const std::vector<std::string>& lines) {
  int depth = 0;
  for (const auto& line : lines) {
    if (line == "gsave" || line.rfind("gsave ", 0) == 0) ++depth;
    if (line == "grestore" && --depth < 0) return false;
  }
  return depth == 0;
}

}  // namespace zire::test
