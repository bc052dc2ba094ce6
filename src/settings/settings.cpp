// The configuration file (see settings.h).
#include "settings/settings.h"

#include <cfloat>        // FLT_MAX
#include <charconv>      // std::from_chars for exponents
#include <cmath>         // std::isnan, std::isinf, std::fabs
#include <cstdio>        // std::snprintf
#include <system_error>  // std::error_code

#include "device/files.h"          // ResolvePath, ReadWholeFile, WriteFileAtomic
#include "settings/free_format.h"  // FreeReader, ReadColor, ReadSingle

namespace zire {

namespace {

Settings settings;

constexpr std::string_view kEnd = "\r\n";

// --- the text of the file -------------------------------------------------------------------

std::string ColorLine(const std::array<uint8_t, kElementCount>& colors) {
  std::string line;
  for (uint8_t c : colors) line += std::to_string(c) + " ";
  return line += kEnd;
}

// --- start-up helpers -----------------------------------------------------------------------

fs::path SettingsPath() {
  return ResolvePath(kSettingsPath);
}

SettingsFile DefaultSettingsFile() {
  SettingsFile file;
  ParseSettingsText(DefaultSettingsText(), file, nullptr);
  return file;
}

// Moves a malformed file out of the way under the first free name of zqstrc.bad, zqstrc.b01,
// ..., zqstrc.b99 in its folder; returns the name as shown to the user, empty on failure.
std::string KeepBadFile(const fs::path& path) {
  for (int n = 0; n < 100; ++n) {
    std::string name = n == 0 ? "zqstrc.bad" : "zqstrc.b" + std::to_string(100 + n).substr(1);
    std::error_code ec;
    if (fs::exists(ResolvePath("system\\" + name), ec) || ec) continue;
    fs::rename(path, path.parent_path() / name, ec);
    if (ec) return "";
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
  }
  return "";
}

}  // namespace

Settings& CurrentSettings() {
  return settings;
}

void ResetSettings() {
  settings = Settings{};
}

uint8_t DefaultElementColor(int z) {
  auto in = [z](int first, int last) { return z >= first && z <= last; };
  if (z == 2 || z == 10 || z == 18 || z == 36 || z == 54 || z == 86) return 3;
  if (in(5, 9) || in(13, 17) || in(31, 35) || in(49, 53) || in(81, 85)) return 12;
  if (in(21, 30) || in(39, 48) || z == 57 || in(72, 80) || z == 89 || in(104, 106)) return 14;
  return 9;  // hydrogen, the s-block metals, the lanthanides and actinides
}

std::string DefaultSettingsText() {
  std::array<uint8_t, kElementCount> colors{};
  for (int z = 1; z <= kElementCount; ++z) colors[z - 1] = DefaultElementColor(z);
  std::string text = ColorLine(colors);
  for (int z = 1; z <= kElementCount; ++z) (text += "1 ") += kEnd;
  for (const char* line : {" 7   cell_color", " 4   bond_color", " 8   papercolor",
                           " 3   perspective", "0.5   radius_factor", "15   rotation angle"}) {
    (text += line) += kEnd;
  }
  return text;
}

std::string ScientificText(float value) {
  double v = value;
  if (std::isnan(v) || v == 0) v = 0;  // NaN has no text a reader takes; -0 is written as 0
  if (std::isinf(v)) v = v > 0 ? FLT_MAX : -FLT_MAX;
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.14E", std::fabs(v));  // 1.50000000000000E+01
  std::string_view text(digits);
  size_t e = text.find('E');
  int exponent = 0;
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
  char out[40];
  std::snprintf(out, sizeof out, "%c%.*sE%c%04d", v < 0 ? '-' : ' ', static_cast<int>(e), digits,
                text[e + 1], exponent);
  return out;
}

std::string SettingsText(const SettingsFile& file) {
  std::string text = ColorLine(file.color);
  for (float r : file.radius) (text += ScientificText(r)) += kEnd;
  const Settings& s = file.settings;
  (text += std::to_string(s.CellColor) + "   cell_color") += kEnd;
  (text += std::to_string(s.BondColor) + "   bond_color") += kEnd;
  (text += std::to_string(s.PaperColor) + "   papercolor") += kEnd;
  (text += ScientificText(s.PerspectiveFactor) + "   perspective") += kEnd;
  (text += ScientificText(s.RadiusFactor) + "   radius_factor") += kEnd;
  (text += ScientificText(s.RotationAngle) + "   rotation angle") += kEnd;
  if (s.AutoBondsOnOpen) (text += "1   bonds_on_open") += kEnd;
  return text;
}

bool ParseSettingsText(std::string_view text, SettingsFile& file, std::string* error) {
  // A DOS end-of-file mark ends the text.
  FreeReader in(text.substr(0, text.find('\x1a')));
  bool ok = true;
  for (uint8_t& c : file.color) ok = ok && ReadColor(in, c);
  in.SkipLine();
  for (float& r : file.radius) {
    ok = ok && ReadSingle(in, r);
    in.SkipLine();
  }
  Settings& s = file.settings;
  for (uint8_t* c : {&s.CellColor, &s.BondColor, &s.PaperColor}) {
    ok = ok && ReadColor(in, *c);
    in.SkipLine();
  }
  for (float* r : {&s.PerspectiveFactor, &s.RadiusFactor, &s.RotationAngle}) {
    ok = ok && ReadSingle(in, *r);
    in.SkipLine();
  }
  // Missing in older files: the end of the text reads as 0, off.
  uint8_t autoBonds = 0;
  ok = ok && ReadColor(in, autoBonds);
  s.AutoBondsOnOpen = autoBonds == 1;
  if (!ok && error) *error = in.error;
  return ok;
}

bool IsAllZero(const SettingsFile& file) {
  const Settings& s = file.settings;
  return s.PerspectiveFactor == 0 && s.RadiusFactor == 0 && s.RotationAngle == 0;
}

SettingsFile SettingsFromState() {
  SettingsFile file;
  for (int z = 1; z <= kElementCount; ++z) {
    const ElementEntry& e = Elements().entry[static_cast<size_t>(z)];
    file.color[static_cast<size_t>(z - 1)] = e.color;
    file.radius[static_cast<size_t>(z - 1)] = e.radius;
  }
  file.settings = settings;
  return file;
}

void ApplySettingsFile(const SettingsFile& file) {
  for (int z = 1; z <= kElementCount; ++z) {
    ElementEntry& e = Elements().entry[static_cast<size_t>(z)];
    e.color = file.color[static_cast<size_t>(z - 1)];
    e.radius = file.radius[static_cast<size_t>(z - 1)];
  }
  settings = file.settings;
}

SettingsReading ReadSettingsFile() {
  fs::path path = SettingsPath();
  std::string text;
  SettingsFile file;
  SettingsReading reading;
  if (!ReadWholeFile(path, text)) {
    reading.defaultsWanted = true;
  } else if (!ParseSettingsText(text, file, nullptr)) {
    std::string kept = KeepBadFile(path);
    if (kept.empty()) {
      // The bad file cannot be moved aside: leave it as it is and run on the defaults.
      reading.problem = "Bad ZQSTRC.CFG! Defaults used. Click Mouse!";
    } else {
      reading.problem = "Bad ZQSTRC.CFG kept as " + kept + "! Click Mouse!";
      reading.defaultsWanted = true;
    }
  } else if (IsAllZero(file)) {
    reading.defaultsWanted = true;
  }
  // The run goes on with the defaults whether or not the default file can be written.
  ApplySettingsFile(reading.problem.empty() && !reading.defaultsWanted ? file
                                                                       : DefaultSettingsFile());
  FillElementLayout();
  return reading;
}

bool SaveSettingsFile(std::string* error) {
  return WriteFileAtomic(SettingsPath(), SettingsText(SettingsFromState()), error);
}

bool SaveDefaultSettingsFile() {
  return WriteFileAtomic(SettingsPath(), DefaultSettingsText(), nullptr);
}

}  // namespace zire
