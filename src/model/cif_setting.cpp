// The setting of the space-group table that a CIF's operations belong to, and the positions
// of the cell for a CIF whose setting the table lacks (see cif.h).
#include <algorithm>
#include <cmath>

#include "device/failure.h"
#include "model/cif.h"
#include "model/generate.h"    // CellSites, IsNewSite, AddSite
#include "model/reader.h"      // TextReader, ParseInteger
#include "model/spacegroup.h"  // the table's reader, SplitOperator, ComponentValue
#include "model/table_index.h"

namespace zire {

namespace {

using Tran = std::array<int, 3>;

int Wrapped(int t) {
  return ((t % kSymDen) + kSymDen) % kSymDen;
}

// One operator line read by the table's own rules: the value of each component at the origin
// gives the translation, at the unit vectors the rotation. Nothing when a value is not a
// whole number of 24ths (text that is no operation).
std::optional<SymOp> LineOperation(std::string_view line) {
  const OperatorText text = SplitOperator(line);
  const std::string* components[3] = {&text.x, &text.y, &text.z};
  SymOp op;
  for (size_t i = 0; i < 3; ++i) {
    const ComponentTerms terms = ReadComponent(*components[i]);
    const double origin = ComponentValue(terms, 0, 0, 0);
    const double in24 = origin * kSymDen;
    if (std::fabs(in24 - std::round(in24)) > 0.01) return std::nullopt;
    op.tran[i] = Wrapped(static_cast<int>(std::lround(in24)));
    for (size_t j = 0; j < 3; ++j) {
      const double v =
          ComponentValue(terms, j == 0 ? 1.0f : 0.0f, j == 1 ? 1.0f : 0.0f, j == 2 ? 1.0f : 0.0f) -
          origin;
      if (std::fabs(v - std::round(v)) > 1e-4) return std::nullopt;
      op.rot[3 * i + j] = static_cast<int>(std::lround(v));
    }
  }
  return op;
}

SymOp Shifted(SymOp op, const Tran& t) {
  for (size_t i = 0; i < 3; ++i) op.tran[i] = Wrapped(op.tran[i] + t[i]);
  return op;
}

SymOp Negated(SymOp op) {
  for (int& r : op.rot) r = -r;
  for (int& t : op.tran) t = Wrapped(-t);
  return op;
}

// Each operation of a block as the generation applies it, line by line: each operator line
// with the centring translations, and with the inverse images when centric. False, having
// stopped, at a line that is no operation.
template <class Take>
bool ForEachBlockOperation(const std::vector<std::string>& operatorLines, int centric,
                           int latticeCode, Take&& take) {
  std::vector<Tran> centring = CentringTranslations(latticeCode);
  centring.insert(centring.begin(), Tran{0, 0, 0});
  for (const std::string& line : operatorLines) {
    std::optional<SymOp> op = LineOperation(line);
    if (!op) return false;
    for (const Tran& t : centring) {
      take(Shifted(*op, t));
      if (centric == 1) take(Shifted(Negated(*op), t));
    }
  }
  return true;
}

// The operations of a group by a hash of their numbers, open addressed: where an operation
// stands in the group, without sorting anything.
class GroupSlots {
 public:
  explicit GroupSlots(const std::vector<SymOp>& group) : group_(group) {
    while ((size_t{1} << bits_) < 2 * group.size()) ++bits_;
    slots_.assign(size_t{1} << bits_, -1);
    for (size_t k = 0; k < group.size(); ++k) slots_[Slot(group[k])] = static_cast<int32_t>(k);
  }
  // The place of `op` in the group, or -1.
  int32_t Find(const SymOp& op) const { return slots_[Slot(op)]; }

 private:
  size_t Slot(const SymOp& op) const {
    uint64_t h = 0;
    for (const int r : op.rot) h = h * 31 + static_cast<uint64_t>(r);
    for (const int t : op.tran) h = h * 31 + static_cast<uint64_t>(t);
    const size_t mask = slots_.size() - 1;
    for (size_t i = (h * 0x9E3779B97F4A7C15ULL) >> (64 - bits_);; i = (i + 1) & mask) {
      if (slots_[i] < 0 || group_[static_cast<size_t>(slots_[i])] == op) return i;
    }
  }

  const std::vector<SymOp>& group_;
  int bits_ = 4;
  std::vector<int32_t> slots_;
};

// Whether BlockGroup(operatorLines, centric, latticeCode) == group, for a group sorted and
// without repeats, without sorting the block's operations: every one is in the group, and
// every one of the group is among them.
bool BlockGroupIs(const std::vector<std::string>& operatorLines, int centric, int latticeCode,
                  const std::vector<SymOp>& group) {
  const GroupSlots slots(group);
  std::vector<bool> met(group.size());
  size_t distinct = 0;
  bool inGroup = true;
  const bool read =
      ForEachBlockOperation(operatorLines, centric, latticeCode, [&](const SymOp& op) {
        const int32_t k = inGroup ? slots.Find(op) : -1;
        if (k < 0) {
          inGroup = false;
          return;
        }
        distinct += met[static_cast<size_t>(k)] ? 0 : 1;
        met[static_cast<size_t>(k)] = true;
      });
  if (!read) return group.empty();
  return inGroup && distinct == group.size();
}

// The symbol of a block's parameter line, read again as when the table was read, without its
// leading blanks.
std::string BlockSymbol(const TableBlock& b, std::string_view table) {
  TextReader part;
  part.text = std::string(table.substr(b.parametersFrom, b.linesFrom - b.parametersFrom));
  SgBlock read;
  ReadBlockParameters(part, read);
  const size_t symbol = read.symbol.find_first_not_of(" \t");
  return symbol == std::string::npos ? "" : read.symbol.substr(symbol);
}

// The first block in file order that holds `group` and that the cell file's lookup finds. The
// blocks of an indexed table carry their group's fingerprint and the lookup's answer, so that
// only a block whose fingerprint is the group's has its lines read.
std::optional<TableSetting> SearchTable(std::span<const TableBlock> blocks, std::string_view table,
                                        const std::vector<SymOp>& group, bool indexed) {
  const uint64_t print = indexed ? GroupFingerprint(group) : 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const TableBlock& b = blocks[i];
    if (indexed && (b.groupPrint != print || !b.found)) continue;
    if (b.setting < 1 || b.setting > 99 || b.sgnr < 1 || b.sgnr > 230) continue;
    const size_t order =
        b.lineCount * (CentringTranslations(b.lattice).size() + 1) * (b.centric == 1 ? 2 : 1);
    if (order != group.size()) continue;  // cannot be the same set
    if (!BlockGroupIs(BlockLines(b, table), b.centric, b.lattice, group)) continue;
    if (!indexed && !LookupFinds(blocks, table, i)) continue;
    return TableSetting{b.sgnr, b.setting, BlockSymbol(b, table)};
  }
  return std::nullopt;
}

}  // namespace

std::vector<SymOp> BlockGroup(const std::vector<std::string>& operatorLines, int centric,
                              int latticeCode) {
  std::vector<SymOp> group;
  group.reserve(operatorLines.size() * (CentringTranslations(latticeCode).size() + 1) * 2);
  if (!ForEachBlockOperation(operatorLines, centric, latticeCode,
                             [&](const SymOp& op) { group.push_back(op); })) {
    return {};
  }
  std::sort(group.begin(), group.end());
  group.erase(std::unique(group.begin(), group.end()), group.end());
  return group;
}

std::optional<TableSetting> FindTableSetting(const std::vector<SymOp>& group,
                                             std::shared_ptr<const std::string>* tableText) {
  TextReader in;
  if (!OpenText("system\\zq.sgr", in)) fail("file: ZQ.SGR  does not exist!");
  in.name = "ZQ.SGR";
  if (tableText) *tableText = in.text.Owner();
  const TableIndex& bundled = kBundledTableIndex;
  if (in.text.size() == bundled.textSize && Fingerprint(in.text) == bundled.textPrint) {
    return SearchTable(bundled.blocks, in.text, group, true);
  }
  // Another table is kept read into blocks for the next file of a run while its text is the
  // same.
  static CursorText keptText;  // shared with the data file's other readers
  static std::vector<TableBlock> keptBlocks;
  if (in.text != keptText || keptBlocks.empty()) {
    keptText = std::string();
    keptBlocks = ReadTable(in);
    keptText = in.text;
  }
  return SearchTable(keptBlocks, keptText, group, false);
}

std::optional<TableSetting> FindTableSetting(TextReader& in, const std::vector<SymOp>& group) {
  const std::vector<TableBlock> blocks = ReadTable(in);
  return SearchTable(blocks, in.text, group, false);
}

void ForEachCellPosition(const std::vector<CifSite>& sites, const std::vector<SymOp>& group,
                         const std::function<void(const CifSite&, Fractional)>& take) {
  for (const CifSite& site : sites) {
    // The images of this site found so far, binned: an image is compared only with those of
    // the bins near it, so that a site's images cost time in proportion to their number.
    CellSites images;
    images.entries.reserve(group.size());
    for (const SymOp& op : group) {
      std::array<double, 3> image = ApplySymOp(op, {site.x, site.y, site.z});
      Fractional p = ReduceToCell(image[0], image[1], image[2]);
      if (!IsNewSite(images, p, images.entries.size())) continue;
      AddSite(images, CellSite{p, {}, 0, 0});
      take(site, p);
    }
  }
}

}  // namespace zire
