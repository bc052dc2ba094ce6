// The report file (see report.h).
#include "report/report.h"

#include <cmath>
#include <system_error>

#include "device/files.h"
#include "device/fixed_point.h"  // FixedPoint
#include "model/model.h"
#include "settings/element_table.h"
#include "ui/text_format.h"  // TimeStamp

namespace zire {

namespace {

const std::string kStars(74, '*');
const std::string kRule(74, '-');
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
  out += std::string("ATOMS IN ASYMMETRIC UNIT") + kEnd;
  out += kRule + kEnd;
  for (const AsymAtom& a : m.asymAtoms) {
    out += a.label + kTab + " " + FormatI(a.element) + kTab + "  x=" + FormatF(a.x, 6, 4) + kTab +
           "y=" + FormatF(a.y, 6, 4) + kTab + "z=" + FormatF(a.z, 6, 4) + kEnd;
  }
  out += kEnd;
  out += kEnd;
}

void AddGeneratedAtoms(std::string& out, const ModelState& m) {
  out += std::string("DATA ON ALL GENERATED ATOMS") + kEnd;
  out += kRule + kEnd;
  out += std::string(" No   At.No.   Label       X           Y           Z     Weight  Radius   ") +
         kEnd;
  out += kRule + kEnd;
  out += kEnd;
  for (const GenAtom& a : m.genAtoms) {
    out += FormatI(a.index, 3) + "    " + FormatI(a.element, 3) + "      " + a.label + kTab +
           FormatF(a.x, 6, 4) + kTab + "    " + FormatF(a.y, 6, 4) + kTab + FormatF(a.z, 6, 4) +
           kTab + " " + FormatF(AtomicWeightOf(a.element), 5, 2) + kTab + " " +
           FormatF(RadiusOf(a.element), 4, 3) + kEnd;
  }
}

}  // namespace

std::string ReportTimeStamp() {
  return TimeStamp();
}

std::string ReportFileName(std::string_view cellFileName) {
  size_t dot = cellFileName.find('.');
  std::string_view stem =
      dot == std::string_view::npos ? std::string_view() : cellFileName.substr(0, dot + 1);
  return "REPORT\\" + std::string(stem) + "out";
}

std::string ReportText() {
  const ModelState& m = Model();
  std::string out;
  AddHeader(out, m);
  AddAsymmetricUnit(out, m);
  AddGeneratedAtoms(out, m);
  return out;
}

void WriteReport() {
  ModelState& m = Model();
  const std::string name = ReportFileName(m.cellFileName);
  fs::path path = ResolvePath(name);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomic(path, ReportText(), &error)) {
    m.warnings.push_back("Report " + name + " cannot be written!");
  }
}

}  // namespace zire
