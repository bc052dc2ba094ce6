// Generation of the atoms of the unit cell (or a block of cells) from the asymmetric unit,
// the symmetry operators and the lattice centring; the atom counts, mass and density.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device/failure.h"  // Status
#include "model/cell.h"
#include "model/spacegroup.h"

namespace zire {

struct TextReader;

// An atom's label held in place, 16 bytes where a string takes 32: a generated atom takes 40
// bytes rather than 56. Up to 15 characters are kept; every label the program
// reads is four at most (cell and XYZ files, and CIF labels as they are made short).
class InlineLabel {
 public:
  static constexpr std::size_t kCapacity = 15;
  InlineLabel() = default;
  InlineLabel(std::string_view text);  // NOLINT: a text is a label
  InlineLabel(const std::string& text) : InlineLabel(std::string_view(text)) {}  // NOLINT
  InlineLabel(const char* text) : InlineLabel(std::string_view(text)) {}         // NOLINT
  std::string_view view() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return view(); }          // NOLINT: read as a text
  operator std::string() const { return std::string(view()); }  // NOLINT
  bool empty() const { return size_ == 0; }
  friend bool operator==(const InlineLabel& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, kCapacity> chars_{};
  uint8_t size_ = 0;
};
std::ostream& operator<<(std::ostream& out, const InlineLabel& label);

struct GenAtom {
  int32_t index = 0;  // generation order 1..N
  float x = 0, y = 0, z = 0;
  InlineLabel label;
  uint8_t element = 0;
  float b_factor = 0;
};

// Newest first: the atom with the highest index comes first.
using GenAtomList = std::vector<GenAtom>;

// The tables grow as a structure needs; only input beyond any real structure is refused:
// more atoms than this in the cell, in the block of cells or in a file.
inline constexpr int32_t kMaxAtoms = 20'000'000;

struct CellSite {
  Fractional p;  // in [0, 1)
  InlineLabel label;
  uint8_t element = 0;
  float b_factor = 0;
};

// The sites of `CellSites` binned on a grid of kSiteBins per axis, so that a new position is
// compared only with the sites of the bins that can hold one within the tolerance.
inline constexpr int kSiteBins = 256;
struct SiteGrid {
  std::unordered_map<uint32_t, int32_t> last;  // bin -> the newest entry in it
  std::vector<int32_t> previous;               // entry -> the entry before it in its bin, or -1
};

// Distinct positions inside the cell, in the order found; lives during one generation.
struct CellSites {
  std::vector<CellSite> entries;
  SiteGrid grid;  // holds entries 0 .. grid.previous.size() - 1 (AddSite keeps it whole)
};

struct CellRange {
  float xmin = 0, xmax = 1, ymin = 0, ymax = 1, zmin = 0, zmax = 1;
};

// Translations tried on one axis: low .. high - 1.
struct TranslationBounds {
  int low = 0, high = 0;
};

// The displayed atoms, indexed 1..count (slot 0 unused); filled from GenAtomList by the view
// preparation. A slot holds what the depth sort and the drawing read; the label and the
// fractional position stay in GenAtomList, found through `order` (AtomLabel, AtomFractional).
// Whatever replaces GenAtomList clears `built`, so that the table is built anew before use.
struct AtomTable {
  std::vector<int32_t> order;  // 1-based place in GenAtomList; 0 in a cleared slot
  std::vector<std::array<float, 3>> pos;
  std::vector<uint8_t> element;
  std::vector<uint8_t> shown;
  int32_t count = 0;
  bool built = false;
};
void ResetAtomTable(AtomTable& table);
// `count` atoms, every slot 1..count cleared (shown 0, order 0).
void ResizeAtomTable(AtomTable& table, int32_t count);

// Tolerance of positions that coincide, also allowed at the bounds of CellRange.
inline constexpr double kSiteTolerance = 0.001;

// What a long step is doing, for whoever shows it: a stage's text, or "" when it ends.
using StageNotice = std::function<void(const std::string& stage)>;
inline constexpr const char* kReadingFormFactors = "Reading Formfactor Table!";

// The atoms of the block of cells (CellRange) from the asymmetric unit and the operator lines
// of the selected block (ModelState.sgOperators), the weights from the form-factor table, and the
// cell's statistics; warnings go to ModelState.warnings.
Status GenerateCell(const StageNotice& notice = [](const std::string&) {});
TranslationBounds TranslationBoundsOf(float min, float max);
// Refuses (fail, naming `file`), before any atom is made, a structure whose `sites` under its
// `operations` (every operation of the group, centrings and inversion counted) could make more
// than kMaxAtoms positions in the cell: the count is known before the memory is filled.
void CheckImageCount(size_t sites, size_t operations, const std::string& file);
// True when none of the first `count` entries lies within kSiteTolerance of p on all three
// axes, measured across the cell edges (0.9995 and 0.0003 are 0.0008 apart). Entries in the
// grid are found through it; entries beyond it are compared one by one.
bool IsNewSite(const CellSites& sites, Fractional p, size_t count);
// Appends a site and puts it in the grid; a cell of more than kMaxAtoms sites is refused.
void AddSite(CellSites& sites, const CellSite& site);
void AddCentredImages(CellSites& sites, const CellSite& site);
void ReadFormFactorTable(const StageNotice& notice = [](const std::string&) {});
// The atomic weight of every element of `atoms` from the table text into the element table;
// a missing entry sets the weight to 0 and adds a warning.
void ReadWeights(TextReader& in, const AsymAtomList& atoms, std::vector<std::string>& warnings);
void CellStatistics();

}  // namespace zire
