// Import of XYZ files (see xyz.h).
#include "model/xyz.h"

#include <algorithm>

#include "device/failure.h"
#include "model/model.h"
#include "model/reader.h"
#include "ui/message.h"

namespace zire {

namespace {

std::string TrimmedLabel(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text.substr(0, 4));
}

}  // namespace

void ImportXyz() {
  ModelState& m = Model();
  TextReader in;
  const std::string name = "XYZ\\" + m.xyzFileName;
  if (!OpenText(name, in)) fail("file does not exist!");
  OpenMessage("Importing XYZ data !");

  std::string line;
  bool marker = false;
  while (!marker && in.ReadLine(line)) marker = line.find('[') != std::string::npos;
  if (!marker) fail(name + ": no [ line found!");
  CellParams cell;
  const long n = in.ReadInteger(-32768, 32767);
  ReadLatticeConstants(in, cell);
  cell.natom = static_cast<int16_t>(n);
  cell.sgnr = 1;
  cell.crystal_system = 1;

  in.pos = 0;
  in.line = 1;
  std::vector<std::string> warnings;
  GenAtomList atoms;
  for (long i = 1; i <= n; ++i) {
    if (i > kAtomTableCapacity) {
      warnings.push_back("Too many atoms! List cut to " + std::to_string(kAtomTableCapacity) +
                         " atoms.");
      break;
    }
    GenAtom atom;
    atom.index = static_cast<int16_t>(i);
    atom.x = static_cast<float>(in.ReadReal());
    atom.y = static_cast<float>(in.ReadReal());
    atom.z = static_cast<float>(in.ReadReal());
    atom.element = static_cast<uint8_t>(in.ReadInteger(0, 255));
    atom.label = TrimmedLabel(in.ReadRestOfLine());
    atoms.push_back(std::move(atom));
  }
  std::reverse(atoms.begin(), atoms.end());  // newest first

  m.cell = cell;
  m.genAtoms = std::move(atoms);
  m.warnings = std::move(warnings);
  m.atomTable.built = false;
  CloseMessage();
  ShowModelWarnings();
}

}  // namespace zire
