// The cell file and the unit-cell record (see cell.h).
#include "model/cell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "device/failure.h"
#include "model/model.h"
#include "model/reader.h"

namespace zire {

namespace {

constexpr long kInt16Min = -32768, kInt16Max = 32767;
constexpr double kDegreesToRadians = 0.01745329252;

AsymAtom ReadAtomLine(TextReader& in, int16_t index) {
  AsymAtom atom;
  atom.index = index;
  atom.label = in.ReadChars(4);
  atom.element = static_cast<uint8_t>(in.ReadInteger(0, 255));
  atom.x = static_cast<float>(in.ReadReal());
  atom.y = static_cast<float>(in.ReadReal());
  atom.z = static_cast<float>(in.ReadReal());
  atom.b_factor = static_cast<float>(FieldReal(in.ReadRestOfLine()));
  return atom;
}

}  // namespace

void LoadCellFile() {
  ModelState& m = Model();
  TextReader in;
  if (!OpenText("CELL\\" + m.cellFileName, in)) fail("file does not exist!");

  CellParams cell;
  in.ReadChars(4);
  ReadLatticeConstants(in, cell);
  in.SkipLine();

  in.ReadChars(5);
  const auto n = static_cast<int16_t>(in.ReadInteger(kInt16Min, kInt16Max));
  in.SkipLine();
  cell.natom = n;
  cell.volume = CellVolume(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma);

  AsymAtomList atoms;
  for (int i = 1; i <= n; ++i) atoms.push_back(ReadAtomLine(in, static_cast<int16_t>(i)));
  std::reverse(atoms.begin(), atoms.end());  // newest first

  std::string key = in.ReadChars(4);
  if (key.find("GNR") == std::string::npos && key.find("gnr") == std::string::npos) {
    fail("input file error: 'rgnr' not found!");
  }
  std::string rest = in.ReadRestOfLine();
  long number = 0;
  uint8_t setting = 1;
  size_t slash = rest.find('/');
  if (slash == std::string::npos) {
    number = FieldInteger(rest);
  } else {
    number = FieldInteger(std::string_view(rest).substr(0, slash));
    setting = static_cast<uint8_t>(FieldInteger(std::string_view(rest).substr(slash + 1, 2)));
  }
  number = std::labs(number);
  if (number == 0 || number > 230) fail("spacegroup number out of range!");
  cell.sgnr = static_cast<int16_t>(number);
  cell.crystal_system = static_cast<int16_t>(CrystalSystemOf(cell.sgnr));

  m.cell = cell;
  m.asymAtoms = std::move(atoms);
  m.sgSetting = setting;
  m.atomTable.built = false;
}

float CellVolume(float a, float b, float c, float alpha, float beta, float gamma) {
  const double ca = std::cos(alpha * kDegreesToRadians);
  const double cb = std::cos(beta * kDegreesToRadians);
  const double cg = std::cos(gamma * kDegreesToRadians);
  const double radicand = 1 + 2 * ca * cb * cg - ca * ca - cb * cb - cg * cg;
  if (!(radicand > 0)) return 0.0f;  // angles that make no cell
  return static_cast<float>(static_cast<double>(a) * b * c * std::sqrt(radicand));
}

int CrystalSystemOf(int sgnr) {
  if (sgnr < 1 || sgnr > 230) return 0;
  if (sgnr <= 2) return 1;
  if (sgnr <= 15) return 2;
  if (sgnr <= 74) return 3;
  if (sgnr <= 142) return 4;
  if (sgnr <= 194) return 5;
  return 6;
}

std::string CrystalSystemName(int sgnr, int code) {
  switch (code) {
    case 1:
      return "TRICLINIC";
    case 2:
      return "MONOCLINIC";
    case 3:
      return "ORTHORHOMBIC";
    case 4:
      return "TETRAGONAL";
    case 5:
      return sgnr <= 167 ? "TRIGONAL" : "HEXAGONAL";
    case 6:
      return "CUBIC";
    default:
      return "";
  }
}

}  // namespace zire
