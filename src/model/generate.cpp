// Generation of the atoms of the cell (see generate.h).
#include "model/generate.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "device/failure.h"
#include "device/files.h"
#include "model/model.h"
#include "model/reader.h"
#include "settings/element_table.h"
#include "ui/message.h"

namespace zire {

namespace {

constexpr int kMaxTranslation = 127;  // translations stay small signed integers

// The operator lines of "zq.tmp", split into components; the file is deleted.
std::vector<OperatorText> TakeScratchOperators() {
  TextReader in;
  if (!OpenText("zq.tmp", in)) fail("file zq.tmp does not exist!");
  std::vector<OperatorText> ops;
  std::string line;
  while (in.ReadLine(line)) ops.push_back(SplitOperator(line));
  std::error_code ec;
  fs::remove(ResolvePath("zq.tmp"), ec);
  return ops;
}

// Adds p (with the atom's data) and its centring images when p is new.
void AddIfNew(CellSites& sites, Fractional p, const AsymAtom& atom) {
  if (!IsNewSite(sites, p, sites.entries.size())) return;
  CellSite site{p, atom.label, atom.element, atom.b_factor};
  if (AddSite(sites, site)) AddCentredImages(sites, site);
}

// Phase 1: the distinct positions inside the cell.
CellSites FindCellSites(const std::vector<OperatorText>& ops) {
  const ModelState& m = Model();
  std::vector<const AsymAtom*> byIndex;
  for (const AsymAtom& atom : m.asymAtoms) byIndex.push_back(&atom);
  std::stable_sort(byIndex.begin(), byIndex.end(),
                   [](const AsymAtom* a, const AsymAtom* b) { return a->index < b->index; });
  CellSites sites;
  for (const AsymAtom* atom : byIndex) {
    for (const OperatorText& op : ops) {
      if (sites.overflowed) return sites;
      Fractional p = ApplyOperator(op.x, op.y, op.z, atom->x, atom->y, atom->z);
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

// Phase 2: every site and its translated copies within the range, newest first. When the
// list would outgrow the atom table, translated copies are left out but every site of the
// cell itself stays, so the cell's contents and statistics remain whole.
GenAtomList ListAtoms(const CellSites& sites, const CellRange& r, bool& shortened) {
  const TranslationBounds bx = TranslationBoundsOf(r.xmin, r.xmax);
  const TranslationBounds by = TranslationBoundsOf(r.ymin, r.ymax);
  const TranslationBounds bz = TranslationBoundsOf(r.zmin, r.zmax);
  const auto capacity = static_cast<size_t>(kAtomTableCapacity);
  GenAtomList list;
  list.reserve(std::min(capacity, sites.entries.size() * 8));
  auto add = [&list](float x, float y, float z, const CellSite& s) {
    auto index = static_cast<int16_t>(list.size() + 1);
    list.push_back(GenAtom{index, x, y, z, s.label, s.element, s.b_factor});
  };
  size_t sitesToCome = sites.entries.size();
  for (const CellSite& s : sites.entries) {
    --sitesToCome;
    add(s.p.x, s.p.y, s.p.z, s);  // sites (at most 1500) always fit
    for (int tx = bx.low; tx < bx.high && !shortened; ++tx) {
      for (int ty = by.low; ty < by.high && !shortened; ++ty) {
        for (int tz = bz.low; tz < bz.high && !shortened; ++tz) {
          if (tx == 0 && ty == 0 && tz == 0) continue;
          const auto x = static_cast<float>(static_cast<double>(s.p.x) + tx);
          const auto y = static_cast<float>(static_cast<double>(s.p.y) + ty);
          const auto z = static_cast<float>(static_cast<double>(s.p.z) + tz);
          if (!InRange(x, r.xmin, r.xmax) || !InRange(y, r.ymin, r.ymax) ||
              !InRange(z, r.zmin, r.zmax)) {
            continue;
          }
          if (list.size() + sitesToCome >= capacity) {
            shortened = true;
          } else {
            add(x, y, z, s);
          }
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
  table.order.fill(0);
  table.pos.fill({});
  table.element.fill(0);
  for (auto& label : table.label) label.clear();
  table.shown.fill(0);
  table.frac.fill({});
  table.count = 0;
  table.built = false;
}

TranslationBounds TranslationBoundsOf(float min, float max) {
  // Exactly the translations that can bring a position of [0, 1) into [min, max] with the
  // tolerance at both bounds; for the range 0..1 these are -1, 0, 1.
  TranslationBounds b;
  b.low = static_cast<int>(std::floor(static_cast<double>(min) - kSiteTolerance));
  b.high = static_cast<int>(std::floor(static_cast<double>(max) + kSiteTolerance)) + 1;
  return b;
}

bool IsNewSite(const CellSites& sites, Fractional p, size_t count) {
  auto close = [](float a, float b) {
    double d = std::fabs(static_cast<double>(a) - b);
    return std::min(d, 1.0 - d) < kSiteTolerance;  // across the cell edge too
  };
  count = std::min(count, sites.entries.size());
  for (size_t i = 0; i < count; ++i) {
    const Fractional& e = sites.entries[i].p;
    if (close(p.x, e.x) && close(p.y, e.y) && close(p.z, e.z)) return false;
  }
  return true;
}

bool AddSite(CellSites& sites, const CellSite& site) {
  if (sites.entries.size() >= static_cast<size_t>(kCellSitesCapacity)) {
    sites.overflowed = true;
    return false;
  }
  sites.entries.push_back(site);
  return true;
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
    if (!AddSite(sites, image)) return;
  }
}

void GenerateCell() {
  ModelState& m = Model();
  m.warnings.clear();
  m.atomTable.built = false;
  std::vector<OperatorText> ops = TakeScratchOperators();
  CellSites sites = FindCellSites(ops);
  if (sites.overflowed) {
    m.warnings.push_back("Too many sites! Cell cut to " + std::to_string(kCellSitesCapacity) +
                         " sites.");
  }
  ReadFormFactorTable();
  CellRange range = m.cellRange;
  if (!FitsTranslations(range)) {
    m.warnings.push_back("Cell range too large! Range 0..1 used.");
    range = CellRange{};
  }
  bool shortened = false;
  m.genAtoms = ListAtoms(sites, range, shortened);
  if (shortened) {
    m.warnings.push_back("Too many atoms! List cut to " + std::to_string(kAtomTableCapacity) +
                         " atoms.");
  }
  CellStatistics();
}

void ReadFormFactorTable() {
  ModelState& m = Model();
  TextReader in;
  if (!OpenText("system\\zq.fft", in)) fail("File ZQ.FFT does not exist!");
  in.name = "ZQ.FFT";
  CloseMessage();
  OpenMessage("Reading Formfactor Table!");
  std::vector<int> done;
  for (const AsymAtom& atom : m.asymAtoms) {
    const int z = atom.element;
    if (std::find(done.begin(), done.end(), z) != done.end()) continue;
    done.push_back(z);
    const std::string key = "#" + std::to_string(z) + " ";
    in.pos = 0;
    in.line = 1;
    std::string line;
    bool found = false;
    while (!found && in.ReadLine(line)) found = line.find(key) != std::string::npos;
    if (!found || z < 1 || z > kElementCount) {
      if (z >= 1 && z <= kElementCount) Elements().entry[z].AtomicWeight = 0.0f;
      m.warnings.push_back("ZQ.FFT: no atomic weight for element " + std::to_string(z) + "!");
      continue;
    }
    // The weight: the three characters before the first "." and everything after it.
    size_t dot = line.find('.');
    size_t cut = dot != std::string::npos && dot > 3 ? dot - 3 : 0;
    Elements().entry[z].AtomicWeight = static_cast<float>(FieldReal(line.substr(cut)));
    for (int k = 0; k < 9; ++k) in.ReadReal();  // a1, b1 .. a4, b4, c: read past
  }
  CloseMessage();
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
  cell.ncell = static_cast<int16_t>(count);
  cell.mass = mass;
  cell.density = cell.volume > 0
                     ? static_cast<float>(mass / 0.6022169 / static_cast<double>(cell.volume))
                     : 0.0f;
}

}  // namespace zire
