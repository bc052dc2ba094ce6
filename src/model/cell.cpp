// The cell file and the unit-cell record (see cell.h).
#include "model/cell.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "device/angles.h"  // Radians
#include "device/failure.h"
#include "model/generate.h"  // kMaxAtoms
#include "model/model.h"
#include "model/reader.h"

namespace zire {

namespace {

// Whether a text that is no usable number still names a value: nan, inf (with a sign or not,
// in any case), or a number too large for a single.
bool NamesAValue(std::string_view text) {
  text = TrimBlanks(text);
  if (IsRealSyntax(text)) return true;  // a number ParseReal refused: too large
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "nan" || lower == "inf" || lower == "infinity";
}

// The B of an atom line: the rest of the line read as one number (0 for any other text); a B
// no displacement has (nan, 1e9, -50) is refused with the atom named.
float ReadBFactor(TextReader& in, const std::string& label) {
  const int line = in.line;
  const std::string text = in.ReadRestOfLine();
  double b = 0;
  if (ParseReal(text, b) ? IsUsableBFactor(b) : !NamesAValue(text)) return static_cast<float>(b);
  fail(in.name, in.name + " line " + std::to_string(line) + ": atom '" + label + "' has B " +
                    std::string(TrimBlanks(text).substr(0, 20)) + ": " + kBFactorRule);
}

AsymAtom ReadAtomLine(TextReader& in, int32_t index) {
  AsymAtom atom;
  atom.index = index;
  atom.label = in.ReadChars(4);
  atom.element = static_cast<uint8_t>(in.ReadInteger(0, 255));
  atom.x = static_cast<float>(in.ReadReal());
  atom.y = static_cast<float>(in.ReadReal());
  atom.z = static_cast<float>(in.ReadReal());
  atom.b_factor = ReadBFactor(in, atom.label);
  return atom;
}

bool HasSpaceGroupKey(std::string_view firstFour) {
  return firstFour.find("GNR") != std::string_view::npos ||
         firstFour.find("gnr") != std::string_view::npos;
}

size_t Words(std::string_view text) {
  size_t words = 0;
  bool inWord = false;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

// The line at the reader is the space-group line, not an atom line: the key in its first four
// characters and fewer values after it than an atom line has.
bool AtSpaceGroupLine(const TextReader& in) {
  const std::string_view line = in.PeekRestOfLine();
  const size_t key = std::min<size_t>(4, line.size());
  return HasSpaceGroupKey(line.substr(0, key)) && Words(line.substr(key)) < 4;
}

// The atom lines the count line announces, newest first. A count that is negative, or more
// lines announced than the file has, is refused: the structure would be drawn part-read.
AsymAtomList ReadAtomLines(TextReader& in, int32_t n) {
  // Reserved by the count only as far as the text can hold atom lines (of eight characters
  // at least): a short file may announce millions.
  AsymAtomList atoms;
  atoms.reserve(std::min<size_t>(static_cast<size_t>(n), (in.text.size() - in.pos) / 8));
  for (int32_t i = 1; i <= n; ++i) {
    if (in.AtEnd() || AtSpaceGroupLine(in)) {
      in.Fail("NATOM is " + std::to_string(n) + ", but the file has only " + AtomLineCount(i - 1) +
              "!");
    }
    atoms.push_back(ReadAtomLine(in, i));
  }
  std::reverse(atoms.begin(), atoms.end());  // newest first
  return atoms;
}

}  // namespace

CellFileData ReadCellFile(TextReader& in) {
  CellFileData data;
  CellParams& cell = data.cell;
  in.ReadChars(4);
  ReadLatticeConstants(in, cell);
  in.SkipLine();

  in.ReadChars(5);
  const auto n = static_cast<int32_t>(in.ReadInteger(-kMaxAtoms, kMaxAtoms));
  if (n < 0) in.Fail("NATOM is " + std::to_string(n) + ": an atom count cannot be negative!");
  in.SkipLine();
  cell.natom = n;
  cell.volume = CellVolume(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma);
  data.atoms = ReadAtomLines(in, n);

  std::string key = in.ReadChars(4);
  if (!HasSpaceGroupKey(key)) fail(in.name, "input file error: 'rgnr' not found!");
  std::string rest = in.ReadRestOfLine();
  long number = 0;
  size_t slash = rest.find('/');
  if (slash == std::string::npos) {
    number = FieldInteger(rest);
  } else {
    number = FieldInteger(std::string_view(rest).substr(0, slash));
    // A setting is a positive whole number: -2 is not read as 254, nor a word as 0.
    const long setting = FieldInteger(std::string_view(rest).substr(slash + 1, 2));
    if (setting < 1) fail(in.name, "spacegroup setting out of range!");
    data.setting = static_cast<uint8_t>(setting);
  }
  // A negative number is refused, not read as its absolute value.
  if (number < 1 || number > 230) fail(in.name, "spacegroup number out of range!");
  cell.sgnr = static_cast<int16_t>(number);
  cell.crystal_system = static_cast<int16_t>(CrystalSystemOf(cell.sgnr));
  return data;
}

Status LoadCellFile() {
  return Attempt([] {
    ModelState& m = Model();
    TextReader in;
    const std::string name = "CELL\\" + m.cellFileName;
    if (!OpenText(name, in)) fail(name, "file does not exist!");
    InstallCellFile(ReadCellFile(in));
  });
}

Status LoadCellText(std::string text) {
  return Attempt([&] {
    TextReader in;
    in.name = "CELL\\" + Model().cellFileName;
    in.text = std::move(text);
    InstallCellFile(ReadCellFile(in));
  });
}

void InstallCellFile(CellFileData data) {
  ModelState& m = Model();
  m.cell = data.cell;
  m.asymAtoms = std::move(data.atoms);
  m.sgSetting = data.setting;
  m.atomTable.built = false;
}

float CellVolume(float a, float b, float c, float alpha, float beta, float gamma) {
  const double ca = std::cos(Radians(alpha));
  const double cb = std::cos(Radians(beta));
  const double cg = std::cos(Radians(gamma));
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
