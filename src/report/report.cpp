// The report file (see report.h).
#include "report/report.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "device/files.h"
#include "device/fixed_point.h"  // FormatF, FormatI, AddF, AddI
#include "model/model.h"
#include "settings/element_table.h"
#include "ui/text_format.h"  // TimeStamp

namespace zire {

namespace {

const std::string kStars(74, '*');
const std::string kRule(74, '-');
// A single char, so it must be added to a std::string: added to a bare literal it would shift the
// pointer instead of joining text.
constexpr char kTab = '\t';
constexpr const char* kEnd = "\r\n";

void AddHeader(std::string& out, const ModelState& m) {
  const CellParams& c = m.cell;
  out += kStars + kEnd;
  out += "REPORT ON CELL CONTENTS FOR : " + m.cellFileName + "     " + kStars + kEnd;
  out += ReportTimeStamp() + kEnd;
  out += kEnd;
  out += "Spacegroup              :   " + FormatI(c.sgnr) + " -> " + m.sgBlock.symbol + kEnd;
  out += "Crystal System          :   " + CrystalSystemName(c.sgnr, c.crystal_system) + kEnd;
  out += "Lattice Constants  [A]  :   " + FormatF(c.a, 6, 3) + kTab + FormatF(c.b, 6, 3) + kTab +
         FormatF(c.c, 6, 3) + kEnd;
  out += "Angles           [deg]  :   " + FormatF(c.alpha, 6, 3) + kTab + FormatF(c.beta, 6, 3) +
         kTab + FormatF(c.gamma, 6, 3) + kEnd;
  out += "Cell Volume      [A^3]  :   " + FormatF(c.volume, 8, 4) + kEnd;
  out += "Rel. Mass of Unit Cell  :   " + FormatF(c.mass, 8, 4) + kEnd;
  out += "Density       [g/cm^3]  :   " + FormatF(c.density, 8, 4) + kEnd;
  out += "Atoms per Unit Cell     :   " + FormatI(c.ncell) + kEnd;
  out += kEnd;
}

void AddAsymmetricUnit(std::string& out, const ModelState& m) {
  // The std::string wrapper is needed because two C strings cannot be joined with +.
  out += std::string("ATOMS IN ASYMMETRIC UNIT") + kEnd;
  out += kRule + kEnd;
  for (const AsymAtom& a : m.asymAtoms) {  // appended part by part (no temporary line)
    out += a.label;
    out += kTab;
    out += " ";
    AddI(out, a.element);
    out += kTab;
    out += "  x=";
    AddF(out, a.x, 6, 4);
    out += kTab;
    out += "y=";
    AddF(out, a.y, 6, 4);
    out += kTab;
    out += "z=";
    AddF(out, a.z, 6, 4);
    out += kEnd;
  }
  out += kEnd;
  out += kEnd;
}

void AddGeneratedAtomsHeader(std::string& out) {
  out += std::string("DATA ON ALL GENERATED ATOMS") + kEnd;
  out += kRule + kEnd;
  out += std::string(" No   At.No.   Label       X           Y           Z     Weight  Radius   ") +
         kEnd;
  out += kRule + kEnd;
  out += kEnd;
}

// One line a generated atom, appended part by part (no temporary line).
void AddGeneratedAtom(std::string& out, const GenAtom& a) {
  AddI(out, a.index, 3);
  out += "    ";
  AddI(out, a.element, 3);
  out += "      ";
  out += a.label;
  out += kTab;
  AddF(out, a.x, 6, 4);
  out += kTab;
  out += "    ";
  AddF(out, a.y, 6, 4);
  out += kTab;
  AddF(out, a.z, 6, 4);
  out += kTab;
  out += " ";
  // Weight and radius are looked up by element as the line is written; the atom record supplies
  // only its number, element, label and position.
  AddF(out, AtomicWeightOf(a.element), 5, 2);
  out += kTab;
  out += " ";
  AddF(out, RadiusOf(a.element), 4, 3);
  out += kEnd;
}

// The text goes out in pieces of about this size: a report of many atoms is never held whole.
constexpr std::size_t kPieceSize = 1 << 16;

}  // namespace

// Builds the report in one reused buffer and hands it to `put` piece by piece. The sink must use
// or copy each piece before it returns, because the buffer is then cleared and refilled.
void WriteReportText(const TextSink& put) {
  const ModelState& m = Model();
  std::string piece;
  // The size is tested only after a whole atom line, so a piece can overshoot 65536 by part of a
  // line; the spare 256 characters take that up without a reallocation.
  piece.reserve(kPieceSize + 256);
  AddHeader(piece, m);
  AddAsymmetricUnit(piece, m);
  AddGeneratedAtomsHeader(piece);
  for (const GenAtom& a : m.genAtoms) {
    AddGeneratedAtom(piece, a);
    if (piece.size() >= kPieceSize) {
      put(piece);
      piece.clear();
    }
  }
  // Sends what is left since the last full piece. With no generated atoms this is the only call
  // and carries the headers and the asymmetric unit.
  put(piece);
}

std::string ReportTimeStamp() {
  return TimeStamp();
}

std::string ReportFileName(std::string_view cellFileName) {
  // `own` must outlive the views below: both the reassigned parameter and `stem` point into it
  // until the result is built.
  const std::string own = LastNameComponent(cellFileName);  // never a path out of the folder
  cellFileName = own;
  // The first dot counts, and the stem keeps it: "a.b.cel" gives "REPORT\a.out". A name with no
  // dot gives "REPORT\out".
  size_t dot = cellFileName.find('.');
  std::string_view stem =
      dot == std::string_view::npos ? std::string_view() : cellFileName.substr(0, dot + 1);
  return "REPORT\\" + std::string(stem) + "out";
}

std::string ReportText() {
  std::string out;
  WriteReportText([&out](std::string_view piece) { out += piece; });
  return out;
}

void WriteReport() {
  ModelState& m = Model();
  const std::string name = ReportFileName(m.cellFileName);
  fs::path path = ResolvePath(name);
  std::error_code ec;
  // The error code overload keeps a failure here from throwing; `ec` is not read, and a folder
  // that is still absent shows up as a failed write below.
  fs::create_directories(path.parent_path(), ec);
  std::string error;
  // The text producer itself is passed, so the report goes out in pieces. Failure ends as a model
  // warning, not as a result to the caller.
  if (!WriteFileAtomic(path, WriteReportText, &error)) {
    m.warnings.push_back("Report " + name + " cannot be written!");
  }
}

}  // namespace zire
