// Settings: the global settings and the configuration file "system\zqstrc.cfg" that keeps
// them from one run to the next together with the colour and radius of every element.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/element_table.h"  // kElementCount, the colours and radii the file keeps

namespace zire {

struct Settings {
  uint8_t CellColor = 7;         // cell edges and axis cross
  uint8_t BondColor = 4;         // searched bonds
  uint8_t PaperColor = 8;        // picture background, underlay of bonds and edges
  float PerspectiveFactor = 3;   // perspective distance in units of 45 view units
  float RadiusFactor = 0.5f;     // multiplier of all element radii on the screen
  float RotationAngle = 15;      // degrees per rotation step
  bool AutoBondsOnOpen = false;  // "bonds on open: auto": bonds by covalent radii at every open
};

Settings& CurrentSettings();  // the one instance
void ResetSettings();         // back to the defaults above

inline constexpr std::string_view kSettingsPath = "system\\zqstrc.cfg";

// Everything the configuration file holds, as read or about to be written.
struct SettingsFile {
  std::array<uint8_t, kElementCount> color{};  // index Z - 1
  std::array<float, kElementCount> radius{};   // index Z - 1
  Settings settings;
};

// The default colour code of element Z (1..106): 3 noble gases, 9 s-block and f-block,
// 12 p-block non-noble, 14 d-block.
uint8_t DefaultElementColor(int element);

// The 113 lines of the file, each ending in CR LF. A 114th line "1   bonds_on_open" follows
// when AutoBondsOnOpen is set; a file without it (every file of earlier versions) reads as off.
std::string DefaultSettingsText();
std::string SettingsText(const SettingsFile& file);

// A real in 23 characters: blank or minus, one digit, point, 14 digits, E, sign, four
// exponent digits, of the single-precision value (0.1 gives " 1.00000001490116E-0001").
std::string ScientificText(float value);

// Free-format reading: numbers separated by blanks and line ends; the end of the text reads
// as 0. False, with `error` naming the bad text, when something that is not a number stands
// where a number belongs. Colours keep their low 8 bits (256 reads as 0).
bool ParseSettingsText(std::string_view text, SettingsFile& file, std::string* error);
// The three reals all exactly 0: an empty or truncated file, replaced by the defaults.
bool IsAllZero(const SettingsFile& file);

SettingsFile SettingsFromState();                  // the current settings and element data
void ApplySettingsFile(const SettingsFile& file);  // into Settings and ElementTable

// What reading the configuration file found: a problem to show ("Bad ZQSTRC.CFG kept as
// ZQSTRC.BAD! Click Mouse!"), and whether the default file should take the file's place (it
// was missing, empty, all zero, or malformed and moved aside).
struct SettingsReading {
  std::string problem;
  bool defaultsWanted = false;
};
// Start-up: reads the file into Settings and the element colours and radii (the defaults
// where the file cannot be used), then fills the periodic-table places. A file with a
// malformed number is moved aside under another name (zqstrc.bad).
SettingsReading ReadSettingsFile();
// Writes the file from the current values, completely or not at all; on a failure the old
// file stays and `error` says why.
bool SaveSettingsFile(std::string* error);
// Writes the default file, completely or not at all.
bool SaveDefaultSettingsFile();

}  // namespace zire
