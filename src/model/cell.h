// The unit cell and the asymmetric unit of the structure, and the cell file they come from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/failure.h"  // Status

namespace zire {

struct CellParams {
  float a = 0, b = 0, c = 0;             // lattice constants, Angstrom
  float alpha = 0, beta = 0, gamma = 0;  // cell angles, degrees
  int32_t natom = 0;                     // atoms of the asymmetric unit (or of an XYZ file)
  int32_t ncell = 0;                     // generated atoms inside the unit cell
  int16_t crystal_system = 0;            // 1..6, see CrystalSystemOf
  int16_t sgnr = 0;                      // space-group number 1..230
  float volume = 0;                      // cubic Angstrom
  float mass = 0;                        // relative mass of the cell contents
  float density = 0;                     // g/cm^3
};

struct AsymAtom {
  int32_t index = 0;  // position in the file, 1..natom
  float x = 0, y = 0, z = 0;
  std::string label;  // at most 4 characters, blanks kept
  uint8_t element = 0;
  float b_factor = 0;
};

// Newest first: the last atom of the file comes first.
using AsymAtomList = std::vector<AsymAtom>;

// The displacement parameters B (in A^2) a structure may have: finite, from -10 (a small
// negative refined value) to 1000. Anything else is no B but a fault of the file.
inline constexpr double kMinBFactor = -10, kMaxBFactor = 1000;
inline bool IsUsableBFactor(double b) {
  return b >= kMinBFactor && b <= kMaxBFactor;  // false for NaN too
}
// "B must be finite, from -10 to 1000 A^2": the end of a refusal's message.
inline constexpr const char* kBFactorRule = "B must be finite, from -10 to 1000 A^2!";

struct TextReader;

// What a cell file holds.
struct CellFileData {
  CellParams cell;
  AsymAtomList atoms;  // newest first
  uint8_t setting = 1;
};

// Reads a cell file from the reader's text; fails with a message naming the file (and the
// line where one is known) when the text cannot be used: a word where a number belongs, a
// negative atom count, fewer atom lines than the count says, no space-group line, a
// space-group number out of range.
CellFileData ReadCellFile(TextReader& in);

// Reads "CELL\" + CellFileName into a fresh CellParams, AsymAtomList and SgSetting; the
// failure, with its message, when the file cannot be used (the model then stays as it was).
Status LoadCellFile();
// The same from a text held in memory (a converted CIF), named as "CELL\" + CellFileName.
Status LoadCellText(std::string text);
void InstallCellFile(CellFileData data);

float CellVolume(float a, float b, float c, float alpha, float beta, float gamma);
int CrystalSystemOf(int sgnr);
std::string CrystalSystemName(int sgnr, int code);

}  // namespace zire
