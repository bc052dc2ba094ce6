// Import of XYZ files (see xyz.h).
#include "model/xyz.h"

#include <algorithm>

#include "device/failure.h"
#include "model/generate.h"  // kMaxAtoms
#include "model/model.h"
#include "model/reader.h"

namespace zire {

namespace {

std::string TrimmedLabel(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text.substr(0, 4));
}

// The line at the reader is the "[" line that ends the atom lines.
bool AtMarkerLine(const TextReader& in) {
  return in.PeekRestOfLine().find('[') != std::string_view::npos;
}

}  // namespace

Status ImportXyz(const StageNotice& notice) {
  return Attempt([&] {
    ModelState& m = Model();
    TextReader in;
    const std::string name = "XYZ\\" + m.xyzFileName;
    if (!OpenText(name, in)) fail(name, "file does not exist!");
    notice(kImportingXyz);
    XyzData data = ReadXyzFile(in);
    notice("");
    m.cell = data.cell;
    m.genAtoms = std::move(data.atoms);
    m.warnings.clear();
    m.atomTable.built = false;
  });
}

XyzData ReadXyzFile(TextReader& in) {
  std::string line;
  bool marker = false;
  while (!marker && in.ReadLine(line)) marker = line.find('[') != std::string::npos;
  if (!marker) fail(in.name, in.name + ": no [ line found!");
  XyzData data;
  CellParams& cell = data.cell;
  const long n = in.ReadInteger(-kMaxAtoms, kMaxAtoms);
  if (n < 0) in.Fail("the atom count " + std::to_string(n) + " cannot be negative!");
  ReadLatticeConstants(in, cell);
  cell.natom = static_cast<int32_t>(n);
  cell.sgnr = 1;
  cell.crystal_system = 1;

  in.pos = 0;
  in.line = 1;
  // Reserved by the count only as far as the text can hold atom lines (four numbers and their
  // separators, 7 characters at least): a count may announce millions.
  GenAtomList& atoms = data.atoms;
  atoms.reserve(std::min(static_cast<size_t>(n), (in.text.size() - in.pos) / 7 + 1));
  for (long i = 1; i <= n; ++i) {
    if (in.AtEnd() || AtMarkerLine(in)) {
      in.Fail("the count is " + std::to_string(n) + ", but the file has only " +
              AtomLineCount(i - 1) + "!");
    }
    GenAtom atom;
    atom.index = static_cast<int32_t>(i);
    atom.x = static_cast<float>(in.ReadReal());
    atom.y = static_cast<float>(in.ReadReal());
    atom.z = static_cast<float>(in.ReadReal());
    atom.element = static_cast<uint8_t>(in.ReadInteger(0, 255));
    atom.label = TrimmedLabel(in.ReadRestOfLine());
    atoms.push_back(std::move(atom));
  }
  std::reverse(atoms.begin(), atoms.end());  // newest first
  return data;
}

}  // namespace zire
