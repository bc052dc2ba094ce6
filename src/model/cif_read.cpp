// Reading a CIF file into a CifStructure (see cif.h). It includes gemmi's CIF document, which
// clang does not accept in C++20 mode with libstdc++ 12: it is compiled as C++17 (see
// CMakeLists.txt), so it keeps to what C++17 has.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <gemmi/cif.hpp>       // cif::read_memory: the CIF parser
#include <gemmi/elem.hpp>      // Element: the symbol of a site without a label
#include <gemmi/numb.hpp>      // cif::as_number: numbers with their uncertainty removed
#include <gemmi/unitcell.hpp>  // UnitCell::calculate_u_eq: B of a site with only U_ij
#include <map>

#include "device/failure.h"
#include "device/files.h"
#include "model/cell.h"
#include "model/cif.h"
#include "model/cif_symmetry.h"  // OperationsOfHall, GroupOfName, GroupOfNumber
#include "model/generate.h"      // kMaxAtoms, CheckImageCount
#include "model/reader.h"

namespace zire {

namespace {

namespace cif = gemmi::cif;

constexpr double kMaxCoordinate = 1000;
constexpr double kEightPiSquared = 78.95683520871486;
constexpr size_t kMaxTitle = 200;

[[noreturn]] void Problem(const std::string& file, std::string_view what) {
  fail(file, file + ": " + std::string(what));
}

// " (line 4)" from a parser message "cif:4:1: unterminated text field".
std::string LineOf(std::string_view message) {
  size_t colon = message.find(':');
  if (colon == std::string_view::npos) return "";
  size_t end = colon + 1;
  while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) ++end;
  if (end == colon + 1) return "";
  return " (line " + std::string(message.substr(colon + 1, end - colon - 1)) + ")";
}

// Printable ASCII with runs of blanks made one, at most `limit` characters.
std::string Printable(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text) {
    bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (c > ' ' && c < 127) {
      out += c;
    }
    if (out.size() >= limit) break;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A label as the cell file can hold it: printable characters without blanks.
std::string LabelText(std::string_view text) {
  std::string label = Printable(text, 64);
  label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
  return label;
}

// The first value of a tag that is given (not "?" or "."), unquoted; empty when none.
std::string Value(cif::Block& block, std::initializer_list<const char*> tags) {
  for (const char* tag : tags) {
    cif::Column column = block.find_values(tag);
    for (int i = 0; i < column.length(); ++i) {
      if (!cif::is_null(column[i])) return cif::as_string(column[i]);
    }
  }
  return "";
}

bool Has(cif::Block& block, const char* tag) {
  return static_cast<bool>(block.find_values(tag));
}

// An operation in 42 bits, and back: rotation entries -2..2, translations 0..23 (cif.h). A
// list of keys takes a sixth of the memory of the operations, and sorts as integers.
uint64_t OperationKey(const SymOp& op) {
  uint64_t key = 0;
  for (const int r : op.rot) key = key << 3 | static_cast<uint64_t>(r + 2);
  for (const int t : op.tran) key = key << 5 | static_cast<uint64_t>(t);
  return key;
}

SymOp OperationOfKey(uint64_t key) {
  SymOp op;
  for (size_t i = 3; i-- > 0; key >>= 5) op.tran[i] = static_cast<int>(key & 31);
  for (size_t i = 9; i-- > 0; key >>= 3) op.rot[i] = static_cast<int>(key & 7) - 2;
  return op;
}

// The different operations of the symmetry loop, in either dictionary's tag, as sorted keys;
// none when neither tag has one.
std::vector<uint64_t> ListedOperations(cif::Block& block, const std::string& file) {
  std::vector<uint64_t> keys;
  for (const char* tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
    cif::Column column = block.find_values(tag);
    keys.reserve(static_cast<size_t>(std::max(column.length(), 0)));
    for (int i = 0; i < column.length(); ++i) {
      if (cif::is_null(column[i])) continue;
      const std::string triplet = cif::as_string(column[i]);
      std::optional<SymOp> op = ParseSymOp(triplet);
      if (!op) Problem(file, "bad symmetry operation '" + Printable(triplet, 30) + "'!");
      keys.push_back(OperationKey(*op));
    }
    if (!keys.empty()) break;
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

struct Symmetry {
  std::vector<SymOp> ops;
  std::string name;
  bool given = true;
  bool closed = false;  // ops are a whole group in order already (a named group)
};

// The symmetry of the block. A listed set of operations too large for `sites` sites (the group
// they make has at least as many) is refused before the operations are made.
Symmetry ReadSymmetry(cif::Block& block, const std::string& file, const std::array<double, 6>& cell,
                      size_t sites) {
  Symmetry sym;
  const std::string hm =
      Value(block, {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"});
  const std::string hall =
      Value(block, {"_space_group_name_Hall", "_symmetry_space_group_name_Hall"});
  const std::string number =
      Value(block, {"_space_group_IT_number", "_symmetry_Int_Tables_number"});
  if (const std::vector<uint64_t> listed = ListedOperations(block, file); !listed.empty()) {
    CheckImageCount(sites, listed.size(), file);
    sym.ops.reserve(listed.size());
    for (const uint64_t key : listed) sym.ops.push_back(OperationOfKey(key));
    sym.name = hm.empty() ? "symmetry operations" : hm;
  } else if (!hall.empty()) {
    std::optional<std::vector<SymOp>> ops = OperationsOfHall(hall);
    if (!ops) Problem(file, "unknown Hall symbol '" + Printable(hall, 30) + "'!");
    sym.ops = std::move(*ops);
    sym.name = "Hall " + hall;
  } else if (!hm.empty() || !number.empty()) {
    std::optional<NamedGroup> group;
    if (!hm.empty()) {
      group = GroupOfName(hm, cell);
    } else if (long n = 0; ParseInteger(number, n) && n >= 1 && n <= 230) {
      group = GroupOfNumber(static_cast<int>(n), cell);
    }
    if (!group)
      Problem(file, "unknown space group '" + Printable(hm.empty() ? number : hm, 30) + "'!");
    sym.ops = std::move(group->ops);
    sym.name = std::move(group->name);
    sym.closed = true;
  } else {
    sym.ops = {IdentityOp()};
    sym.name = "P 1";
    sym.given = false;
  }
  return sym;
}

// The data block with cell constants and fractional coordinates; a message for what is
// missing when no block has both.
cif::Block& StructureBlock(cif::Document& doc, const std::string& file) {
  if (doc.blocks.empty()) Problem(file, "not a CIF file (no data block)!");
  bool cell = false, sites = false;
  for (cif::Block& block : doc.blocks) {
    bool hasCell = Has(block, "_cell_length_a");
    if (hasCell && Has(block, "_atom_site_fract_x")) return block;
    cell = cell || hasCell;
    sites = sites || Has(block, "_atom_site_label") || Has(block, "_atom_site_type_symbol") ||
            Has(block, "_atom_site_fract_x");
  }
  if (!cell) Problem(file, "no cell constants!");
  if (!sites) Problem(file, "no atom sites!");
  Problem(file, "atom sites without fractional coordinates!");
}

std::array<double, 6> ReadCell(cif::Block& block, const std::string& file) {
  static const char* const kTags[6] = {"_cell_length_a",   "_cell_length_b",
                                       "_cell_length_c",   "_cell_angle_alpha",
                                       "_cell_angle_beta", "_cell_angle_gamma"};
  std::array<double, 6> cell{};
  for (size_t i = 0; i < 6; ++i) {
    std::string text = Value(block, {kTags[i]});
    if (text.empty()) Problem(file, "no cell constants!");
    cell[i] = cif::as_number(text);
    bool length = i < 3;
    if (!(cell[i] > 0) || !(cell[i] < (length ? 10000 : 180))) {
      Problem(file, "bad cell constants!");
    }
  }
  if (!(CellVolume(static_cast<float>(cell[0]), static_cast<float>(cell[1]),
                   static_cast<float>(cell[2]), static_cast<float>(cell[3]),
                   static_cast<float>(cell[4]), static_cast<float>(cell[5])) > 0)) {
    Problem(file, "bad cell constants!");
  }
  return cell;
}

// B from B_iso, else 8 pi^2 U_iso; NaN when neither is a number. `field` names the item read.
double IsotropicB(const cif::Table::Row& row, size_t bColumn, size_t uColumn, const char** field) {
  double b = NAN;
  if (row.has2(bColumn)) {
    b = cif::as_number(row[bColumn]);
    *field = "_atom_site_B_iso_or_equiv";
  } else if (row.has2(uColumn)) {
    b = kEightPiSquared * cif::as_number(row[uColumn]);
    *field = "_atom_site_U_iso_or_equiv";
  }
  return b;
}

// A B that no displacement has (-1e9, 1e6) is a fault of the file, named with its source.
void CheckB(double b, const std::string& file, const std::string& label, const char* field) {
  if (IsUsableBFactor(b)) return;
  char value[32];
  std::snprintf(value, sizeof value, "%g", b);
  Problem(file, "site " + Printable(label, 12) + ": " + field + " gives B = " + value + ": " +
                    kBFactorRule);
}

// 8 pi^2 U_eq of every site with anisotropic displacements (U_ij, or B_ij), by its label.
std::map<std::string, double> AnisotropicB(cif::Block& block, const std::array<double, 6>& c) {
  std::map<std::string, double> result;
  const gemmi::UnitCell cell(c[0], c[1], c[2], c[3], c[4], c[5]);
  for (const char* kind : {"U", "B"}) {
    const std::string k(kind);
    cif::Table table = block.find("_atom_site_aniso_", {"label", k + "_11", k + "_22", k + "_33",
                                                        k + "_12", k + "_13", k + "_23"});
    if (!table.ok()) continue;
    const double scale = k == "U" ? 1.0 : 1.0 / kEightPiSquared;
    for (size_t i = 0; i < table.length(); ++i) {
      cif::Table::Row row = table[static_cast<int>(i)];
      double u[6];
      for (size_t j = 0; j < 6; ++j) u[j] = row.has2(j + 1) ? cif::as_number(row[j + 1]) : NAN;
      const gemmi::SMat33<double> ani{u[0] * scale, u[1] * scale, u[2] * scale,
                                      u[3] * scale, u[4] * scale, u[5] * scale};
      const double b = kEightPiSquared * cell.calculate_u_eq(ani);
      if (std::isfinite(b) && row.has2(0)) result.emplace(cif::as_string(row[0]), b);
    }
  }
  return result;
}

// The element of a site: from its type symbol, else from its label.
int SiteElement(const std::string& type, const std::string& label, const std::string& file,
                size_t row) {
  int element = type.empty() ? 0 : ElementOfSymbol(type);
  if (element == 0) element = ElementOfSymbol(label);
  if (element == 0 && type.empty() && label.empty()) {
    Problem(file, "site " + std::to_string(row) + " has neither a label nor a type symbol!");
  }
  if (element == 0) {
    Problem(file, "unknown element '" + Printable(type.empty() ? label : type, 12) + "' (site " +
                      Printable(label.empty() ? std::to_string(row) : label, 12) + ")!");
  }
  return element;
}

// Sites with every coordinate unknown are passed over; a site with some coordinates and not
// others cannot be placed and is refused.
std::vector<CifSite> ReadSites(cif::Block& block, const std::string& file,
                               const std::array<double, 6>& cell) {
  enum : size_t { kX, kY, kZ, kLabel, kType, kB, kU };
  cif::Table table =
      block.find("_atom_site_", {"fract_x", "fract_y", "fract_z", "?label", "?type_symbol",
                                 "?B_iso_or_equiv", "?U_iso_or_equiv"});
  if (!table.ok()) Problem(file, "atom sites without fractional coordinates!");
  if (table.length() > static_cast<size_t>(kMaxAtoms)) Problem(file, "too many atom sites!");
  const std::map<std::string, double> anisotropic = AnisotropicB(block, cell);
  std::vector<CifSite> sites;
  for (size_t i = 0; i < table.length(); ++i) {
    cif::Table::Row row = table[static_cast<int>(i)];
    if (!row.has2(kX) && !row.has2(kY) && !row.has2(kZ)) continue;  // a site not placed
    CifSite site;
    const std::string rawLabel = row.has2(kLabel) ? cif::as_string(row[kLabel]) : "";
    const std::string type = row.has2(kType) ? cif::as_string(row[kType]) : "";
    site.label = LabelText(rawLabel);
    site.element = static_cast<uint8_t>(SiteElement(type, site.label, file, i + 1));
    if (site.label.empty()) {
      site.label = gemmi::Element(static_cast<int>(site.element)).name() + std::to_string(i + 1);
    }
    double* coordinates[3] = {&site.x, &site.y, &site.z};
    for (size_t k = 0; k < 3; ++k) {
      double v = row.has2(k) ? cif::as_number(row[k]) : NAN;
      if (!(std::fabs(v) < kMaxCoordinate)) {
        Problem(file, "site " + Printable(site.label, 12) + " has no coordinates!");
      }
      *coordinates[k] = v;
    }
    const char* field = "";
    double b = IsotropicB(row, kB, kU, &field);
    if (std::isnan(b)) {
      auto ani = anisotropic.find(rawLabel);
      b = ani != anisotropic.end() ? ani->second : 0.0;
      field = "_atom_site_aniso_";
    }
    CheckB(b, file, site.label, field);
    site.b = b;
    sites.push_back(std::move(site));
  }
  if (sites.empty()) Problem(file, "no atom sites with coordinates!");
  return sites;
}

}  // namespace

CifStructure ReadCif(const fs::path& path) {
  CifStructure s;
  s.fileName = path.filename().string();
  const std::string& file = s.fileName;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) Problem(file, "file does not exist!");
  std::string text;
  if (!ReadWholeFile(path, text)) Problem(file, "file cannot be read!");
  cif::Document doc;
  try {
    doc = cif::read_memory(text.data(), text.size(), "cif");
  } catch (const std::exception& e) {
    Problem(file, "not a CIF file" + LineOf(e.what()) + "!");
  }
  try {
    cif::Block& block = StructureBlock(doc, file);
    s.block = block.name;
    s.cell = ReadCell(block, file);
    s.sites = ReadSites(block, file, s.cell);
    Symmetry sym = ReadSymmetry(block, file, s.cell, s.sites.size());
    s.group = sym.closed ? std::move(sym.ops) : CloseGroup(sym.ops);
    CheckImageCount(s.sites.size(), s.group.size(), file);
    if (s.group.empty()) Problem(file, "symmetry operations make no space group!");
    s.symmetry = sym.name;
    s.symmetryGiven = sym.given;
    s.title = Printable(Value(block, {"_chemical_name_mineral", "_chemical_name_common",
                                      "_chemical_name_systematic", "_chemical_formula_sum"}),
                        kMaxTitle);
  } catch (const std::exception& e) {  // a structure gemmi could not take apart
    Problem(file, "unreadable CIF (" + Printable(e.what(), 40) + ")!");
  }
  return s;
}

}  // namespace zire
