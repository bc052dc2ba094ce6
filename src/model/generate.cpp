// Generation of the atoms of the cell (see generate.h).
#include "model/generate.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "device/failure.h"
#include "model/model.h"
#include "model/reader.h"
#include "settings/element_table.h"

namespace zire {

InlineLabel::InlineLabel(std::string_view text)
    : size_(static_cast<uint8_t>(std::min(text.size(), kCapacity))) {
  std::copy_n(text.begin(), size_, chars_.begin());
}

std::ostream& operator<<(std::ostream& out, const InlineLabel& label) {
  return out << label.view();
}

namespace {

constexpr int kMaxTranslation = 127;  // translations stay small signed integers

// The cell file of the structure, for messages.
std::string StructureFile() {
  return "CELL\\" + Model().cellFileName;
}

// The operator lines of the selected block, split into components.
std::vector<OperatorText> BlockOperators() {
  std::vector<OperatorText> ops;
  for (const std::string& line : Model().sgOperators) ops.push_back(SplitOperator(line));
  return ops;
}

// Positions that are one site: within kSiteTolerance on every axis, across the cell edges
// too.
bool SitesCoincide(const Fractional& a, const Fractional& b) {
  auto close = [](float u, float v) {
    double d = std::fabs(static_cast<double>(u) - v);
    return std::min(d, 1.0 - d) < kSiteTolerance;
  };
  return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

// The bins of one axis that can hold a coordinate within the tolerance of v: its own, and
// the neighbour on a side that v lies near (across the cell edge as well). Multiplying by a
// power of two is exact, so the bin of a coordinate is exact too; the margin is wider than
// the tolerance, so no bin that matters is left out.
int AxisBins(float v, std::array<int, 3>& bins) {
  double scaled = (static_cast<double>(v) - std::floor(static_cast<double>(v))) * kSiteBins;
  if (!std::isfinite(scaled)) scaled = 0;
  const int own = std::clamp(static_cast<int>(scaled), 0, kSiteBins - 1);
  const double margin = 1.1 * kSiteTolerance * kSiteBins;
  int n = 0;
  bins[static_cast<size_t>(n++)] = own;
  if (scaled - own < margin) bins[static_cast<size_t>(n++)] = (own + kSiteBins - 1) % kSiteBins;
  if (own + 1 - scaled < margin) bins[static_cast<size_t>(n++)] = (own + 1) % kSiteBins;
  return n;
}

uint32_t BinKey(int x, int y, int z) {
  return (static_cast<uint32_t>(x) * kSiteBins + static_cast<uint32_t>(y)) * kSiteBins +
         static_cast<uint32_t>(z);
}

struct BinKeys {
  std::array<uint32_t, 27> key{};
  int count = 0;
};

BinKeys NearBins(const Fractional& p) {
  std::array<int, 3> bx{}, by{}, bz{};
  const int nx = AxisBins(p.x, bx), ny = AxisBins(p.y, by), nz = AxisBins(p.z, bz);
  BinKeys keys;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      for (int k = 0; k < nz; ++k) {
        keys.key[static_cast<size_t>(keys.count++)] = BinKey(
            bx[static_cast<size_t>(i)], by[static_cast<size_t>(j)], bz[static_cast<size_t>(k)]);
      }
    }
  }
  return keys;
}

bool InCell(const Fractional& p) {
  return p.x >= 0 && p.x < 1 && p.y >= 0 && p.y < 1 && p.z >= 0 && p.z < 1;
}

void GridInsert(SiteGrid& grid, const Fractional& p, int32_t entry) {
  std::array<int, 3> bx{}, by{}, bz{};
  AxisBins(p.x, bx), AxisBins(p.y, by), AxisBins(p.z, bz);
  const uint32_t key = BinKey(bx[0], by[0], bz[0]);
  auto [at, inserted] = grid.last.try_emplace(key, entry);
  grid.previous.push_back(inserted ? -1 : at->second);
  at->second = entry;
}

// Adds p (with the atom's data) and its centring images when p is new.
void AddIfNew(CellSites& sites, Fractional p, const AsymAtom& atom) {
  if (!IsNewSite(sites, p, sites.entries.size())) return;
  CellSite site{p, atom.label, atom.element, atom.b_factor};
  AddSite(sites, site);
  AddCentredImages(sites, site);
}

// Phase 1: the distinct positions inside the cell.
CellSites FindCellSites(const std::vector<OperatorText>& ops) {
  const ModelState& m = Model();
  std::vector<const AsymAtom*> byIndex;
  for (const AsymAtom& atom : m.asymAtoms) byIndex.push_back(&atom);
  std::stable_sort(byIndex.begin(), byIndex.end(),
                   [](const AsymAtom* a, const AsymAtom* b) { return a->index < b->index; });
  std::vector<OperatorTerms> terms;  // each operator read once, not once an atom
  terms.reserve(ops.size());
  for (const OperatorText& op : ops) {
    terms.push_back({ReadComponent(op.x), ReadComponent(op.y), ReadComponent(op.z)});
  }
  CellSites sites;
  sites.entries.reserve(byIndex.size());  // each site at least once
  for (const AsymAtom* atom : byIndex) {
    for (const OperatorTerms& op : terms) {
      Fractional p = ApplyOperator(op, atom->x, atom->y, atom->z);
      AddIfNew(sites, p, *atom);
      if (m.sgBlock.centric == 1) AddIfNew(sites, ReduceToCell(-p.x, -p.y, -p.z), *atom);
    }
  }
  return sites;
}

bool InRange(float v, float min, float max) {
  return v >= static_cast<double>(min) - kSiteTolerance &&
         v <= static_cast<double>(max) + kSiteTolerance;
}

// The translations t of one axis, within `bounds`, that bring v + t into [min, max].
std::vector<int> AxisTranslations(float v, TranslationBounds bounds, float min, float max) {
  std::vector<int> list;
  for (int t = bounds.low; t < bounds.high; ++t) {
    if (InRange(static_cast<float>(static_cast<double>(v) + t), min, max)) list.push_back(t);
  }
  return list;
}

struct SiteCopies {
  std::vector<int> x, y, z;
};

SiteCopies CopiesOf(const CellSite& s, const CellRange& r) {
  return {AxisTranslations(s.p.x, TranslationBoundsOf(r.xmin, r.xmax), r.xmin, r.xmax),
          AxisTranslations(s.p.y, TranslationBoundsOf(r.ymin, r.ymax), r.ymin, r.ymax),
          AxisTranslations(s.p.z, TranslationBoundsOf(r.zmin, r.zmax), r.zmin, r.zmax)};
}

bool HasZero(const std::vector<int>& list) {
  return std::find(list.begin(), list.end(), 0) != list.end();
}

// The number of atoms ListAtoms makes, counted axis by axis before anything is made, so that
// a block beyond kMaxAtoms is refused without first filling the memory.
size_t AtomsInRange(const CellSites& sites, const CellRange& r) {
  size_t total = 0;
  for (const CellSite& s : sites.entries) {
    const SiteCopies c = CopiesOf(s, r);
    const size_t inRange = c.x.size() * c.y.size() * c.z.size();
    total += 1 + inRange - (HasZero(c.x) && HasZero(c.y) && HasZero(c.z) ? 1 : 0);
    if (total > static_cast<size_t>(kMaxAtoms)) break;
  }
  return total;
}

// Phase 2: every site (always) and its translated copies within the range, newest first.
GenAtomList ListAtoms(const CellSites& sites, const CellRange& r) {
  const size_t total = AtomsInRange(sites, r);
  if (total > static_cast<size_t>(kMaxAtoms)) {
    fail(StructureFile(),
         "Too many atoms! More than " + std::to_string(kMaxAtoms) + " in the block of cells.");
  }
  GenAtomList list;
  list.reserve(total);
  auto add = [&list](float x, float y, float z, const CellSite& s) {
    auto index = static_cast<int32_t>(list.size() + 1);
    list.push_back(GenAtom{index, x, y, z, s.label, s.element, s.b_factor});
  };
  for (const CellSite& s : sites.entries) {
    add(s.p.x, s.p.y, s.p.z, s);
    const SiteCopies c = CopiesOf(s, r);
    for (int tx : c.x) {
      for (int ty : c.y) {
        for (int tz : c.z) {
          if (tx == 0 && ty == 0 && tz == 0) continue;
          add(static_cast<float>(static_cast<double>(s.p.x) + tx),
              static_cast<float>(static_cast<double>(s.p.y) + ty),
              static_cast<float>(static_cast<double>(s.p.z) + tz), s);
        }
      }
    }
  }
  std::reverse(list.begin(), list.end());
  return list;
}

bool FitsTranslations(const CellRange& r) {
  for (auto [min, max] : {std::pair{r.xmin, r.xmax}, {r.ymin, r.ymax}, {r.zmin, r.zmax}}) {
    if (!(std::fabs(min) < kMaxTranslation && std::fabs(max) < kMaxTranslation)) return false;
  }
  return true;
}

}  // namespace

void ResetAtomTable(AtomTable& table) {
  table = AtomTable{};
}

void ResizeAtomTable(AtomTable& table, int32_t count) {
  const auto slots = static_cast<size_t>(std::max(count, 0)) + 1;
  table.order.assign(slots, 0);
  table.pos.assign(slots, {});
  table.element.assign(slots, 0);
  table.shown.assign(slots, 0);
  table.count = std::max(count, 0);
}

TranslationBounds TranslationBoundsOf(float min, float max) {
  // Exactly the translations that can bring a position of [0, 1) into [min, max] with the
  // tolerance at both bounds; for the range 0..1 these are -1, 0, 1.
  TranslationBounds b;
  b.low = static_cast<int>(std::floor(static_cast<double>(min) - kSiteTolerance));
  b.high = static_cast<int>(std::floor(static_cast<double>(max) + kSiteTolerance)) + 1;
  return b;
}

void CheckImageCount(size_t sites, size_t operations, const std::string& file) {
  if (sites * operations <= static_cast<size_t>(kMaxAtoms)) return;
  fail(file, "Too many atoms! " + std::to_string(sites) + " sites under " +
                 std::to_string(operations) + " symmetry operations make more than " +
                 std::to_string(kMaxAtoms) + " in the cell.");
}

bool IsNewSite(const CellSites& sites, Fractional p, size_t count) {
  count = std::min(count, sites.entries.size());
  auto isNear = [&](size_t i) { return SitesCoincide(sites.entries[i].p, p); };
  // Only positions inside the cell are binned; anything else is compared with every entry.
  const size_t inGrid = InCell(p) ? std::min(count, sites.grid.previous.size()) : 0;
  const BinKeys bins = InCell(p) ? NearBins(p) : BinKeys{};
  for (int b = 0; b < bins.count; ++b) {
    auto found = sites.grid.last.find(bins.key[static_cast<size_t>(b)]);
    if (found == sites.grid.last.end()) continue;
    for (int32_t i = found->second; i >= 0; i = sites.grid.previous[static_cast<size_t>(i)]) {
      if (static_cast<size_t>(i) < inGrid && isNear(static_cast<size_t>(i))) return false;
    }
  }
  for (size_t i = inGrid; i < count; ++i) {
    if (isNear(i)) return false;
  }
  return true;
}

void AddSite(CellSites& sites, const CellSite& site) {
  if (sites.entries.size() >= static_cast<size_t>(kMaxAtoms)) {
    fail(StructureFile(),
         "Too many sites! More than " + std::to_string(kMaxAtoms) + " in the cell.");
  }
  // Entries added to the list by hand before this one are put in the grid first.
  for (size_t i = sites.grid.previous.size(); i < sites.entries.size(); ++i) {
    GridInsert(sites.grid, sites.entries[i].p, static_cast<int32_t>(i));
  }
  sites.entries.push_back(site);
  GridInsert(sites.grid, site.p, static_cast<int32_t>(sites.entries.size() - 1));
}

void AddCentredImages(CellSites& sites, const CellSite& site) {
  const CentringVectors& cv = Model().centring;
  for (int i = 0; i < cv.count; ++i) {
    const auto& t = cv.t[static_cast<size_t>(i)];
    Fractional c =
        ReduceToCell(static_cast<double>(site.p.x) + t[0], static_cast<double>(site.p.y) + t[1],
                     static_cast<double>(site.p.z) + t[2]);
    if (!IsNewSite(sites, c, sites.entries.size())) continue;
    CellSite image = site;
    image.p = c;
    AddSite(sites, image);
  }
}

Status GenerateCell(const StageNotice& notice) {
  return Attempt([&] {
    ModelState& m = Model();
    m.warnings.clear();
    m.atomTable.built = false;
    std::vector<OperatorText> ops = BlockOperators();
    const size_t operations =
        ops.size() * static_cast<size_t>(1 + m.centring.count) * (m.sgBlock.centric == 1 ? 2 : 1);
    CheckImageCount(m.asymAtoms.size(), operations, StructureFile());
    CellSites sites = FindCellSites(ops);
    ReadFormFactorTable(notice);
    CellRange range = m.cellRange;
    if (!FitsTranslations(range)) {
      m.warnings.push_back("Cell range too large! Range 0..1 used.");
      range = CellRange{};
    }
    m.genAtoms = ListAtoms(sites, range);
    CellStatistics();
  });
}

void ReadFormFactorTable(const StageNotice& notice) {
  ModelState& m = Model();
  TextReader in;
  if (!OpenText("system\\zq.fft", in)) fail("File ZQ.FFT does not exist!");
  in.name = "ZQ.FFT";
  notice(kReadingFormFactors);
  ReadWeights(in, m.asymAtoms, m.warnings);
  notice("");
}

void ReadWeights(TextReader& in, const AsymAtomList& atoms, std::vector<std::string>& warnings) {
  std::vector<int> done;
  for (const AsymAtom& atom : atoms) {
    const int z = atom.element;
    if (std::find(done.begin(), done.end(), z) != done.end()) continue;
    done.push_back(z);
    const std::string key = "#" + std::to_string(z) + " ";
    in.pos = 0;
    in.line = 1;
    in.MoveToLineOf(in.text.find(key));  // the first line that holds the key
    std::string line;
    const bool found = in.ReadLine(line) && line.find(key) != std::string::npos;
    if (!found || z < 1 || z > kElementCount) {
      if (z >= 1 && z <= kElementCount) Elements().entry[z].AtomicWeight = 0.0f;
      warnings.push_back("ZQ.FFT: no atomic weight for element " + std::to_string(z) + "!");
      continue;
    }
    // The weight: the three characters before the first "." and everything after it.
    size_t dot = line.find('.');
    size_t cut = dot != std::string::npos && dot > 3 ? dot - 3 : 0;
    Elements().entry[z].AtomicWeight = static_cast<float>(FieldReal(line.substr(cut)));
    for (int k = 0; k < 9; ++k) in.ReadReal();  // a1, b1 .. a4, b4, c: read past
  }
}

void CellStatistics() {
  CellParams& cell = Model().cell;
  int count = 0;
  float mass = 0;
  auto inCell = [](float v) { return v >= 0.0f && v < 1.0f; };
  for (const GenAtom& atom : Model().genAtoms) {
    if (!inCell(atom.x) || !inCell(atom.y) || !inCell(atom.z)) continue;
    ++count;
    mass += AtomicWeightOf(atom.element);
  }
  cell.ncell = count;
  cell.mass = mass;
  cell.density = cell.volume > 0
                     ? static_cast<float>(mass / 0.6022169 / static_cast<double>(cell.volume))
                     : 0.0f;
}

}  // namespace zire
