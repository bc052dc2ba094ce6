// Generation of the atoms of the unit cell (or a block of cells) from the asymmetric unit,
// the symmetry operators and the lattice centring; the atom counts, mass and density.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/spacegroup.h"

namespace zire {

struct GenAtom {
  int16_t index = 0;  // generation order 1..N
  float x = 0, y = 0, z = 0;
  std::string label;
  uint8_t element = 0;
  float b_factor = 0;
};

// Newest first: the atom with the highest index comes first.
using GenAtomList = std::vector<GenAtom>;

inline constexpr int kCellSitesCapacity = 1500;
inline constexpr int kAtomTableCapacity = 2222;

struct CellSite {
  Fractional p;  // in [0, 1)
  std::string label;
  uint8_t element = 0;
  float b_factor = 0;
};

// Distinct positions inside the cell, in the order found; lives during one generation.
struct CellSites {
  std::vector<CellSite> entries;
  bool overflowed = false;  // a new site found no room
};

struct CellRange {
  float xmin = 0, xmax = 1, ymin = 0, ymax = 1, zmin = 0, zmax = 1;
};

// Translations tried on one axis: low .. high - 1.
struct TranslationBounds {
  int low = 0, high = 0;
};

// The displayed atoms, indexed 1..count; filled from GenAtomList by the view preparation.
struct AtomTable {
  std::array<int16_t, kAtomTableCapacity + 1> order{};
  std::array<std::array<float, 3>, kAtomTableCapacity + 1> pos{};
  std::array<uint8_t, kAtomTableCapacity + 1> element{};
  std::array<std::string, kAtomTableCapacity + 1> label{};
  std::array<uint8_t, kAtomTableCapacity + 1> shown{};
  std::array<std::array<float, 3>, kAtomTableCapacity + 1> frac{};
  int16_t count = 0;
  bool built = false;
};
void ResetAtomTable(AtomTable& table);

// Tolerance of positions that coincide, also allowed at the bounds of CellRange.
inline constexpr double kSiteTolerance = 0.001;

void GenerateCell();
TranslationBounds TranslationBoundsOf(float min, float max);
// True when none of the first `count` entries lies within kSiteTolerance of p on all three
// axes, measured across the cell edges (0.9995 and 0.0003 are 0.0008 apart).
bool IsNewSite(const CellSites& sites, Fractional p, size_t count);
// Appends a site; false (and `overflowed` set) when the table is full.
bool AddSite(CellSites& sites, const CellSite& site);
void AddCentredImages(CellSites& sites, const CellSite& site);
void ReadFormFactorTable();
void CellStatistics();

}  // namespace zire
