// The setting of the space-group table that a CIF's operations belong to, and the positions
// of the cell for a CIF whose setting the table lacks (see cif.h).
#include <algorithm>
#include <cmath>

#include "device/failure.h"
#include "device/map_ahead.h"  // MapAhead
#include "model/cif.h"
#include "model/generate.h"    // kSiteTolerance
#include "model/reader.h"      // TextReader, ParseInteger
#include "model/spacegroup.h"  // the table's reader, SplitOperator, ComponentValue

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
    const double origin = ComponentValue(*components[i], 0, 0, 0);
    const double in24 = origin * kSymDen;
    if (std::fabs(in24 - std::round(in24)) > 0.01) return std::nullopt;
    op.tran[i] = Wrapped(static_cast<int>(std::lround(in24)));
    for (size_t j = 0; j < 3; ++j) {
      const double v = ComponentValue(*components[i], j == 0 ? 1.0f : 0.0f, j == 1 ? 1.0f : 0.0f,
                                      j == 2 ? 1.0f : 0.0f) -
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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A block of the table: what the search compares, and where in the text its lines lie (read
// again only for a block whose group has the order sought, and its symbol only for the block
// found). Kept small: the table has hundreds of blocks.
struct TableBlock {
  size_t headerFrom = 0, headerTo = 0;  // its header line
  size_t parametersFrom = 0;            // its parameter line
  size_t linesFrom = 0, linesTo = 0;    // from its line of fields to past its last operator line
  int sgnr = 0;
  uint8_t setting = 0, centric = 0, lattice = 0;
  uint8_t lineCount = 0;  // operator lines present, at most the block's count
};

// How many number signs a text has: at least as many as its blocks have headers.
size_t NumberSigns(std::string_view text) {
  size_t count = 0;
  for (size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
    ++count;
  }
  return count;
}

// Every block of the table in file order, each read by the lookup's own reader; a header is
// a line that starts with "#" and a number (the layout of scripts/make_sgr.py).
std::vector<TableBlock> ReadTable(TextReader& in) {
  std::vector<TableBlock> blocks;
  blocks.reserve(NumberSigns(in.text));  // room for every block at once, not grown block by block
  MapAhead(blocks.data(), blocks.capacity() * sizeof(TableBlock));  // its pages in one call
  for (size_t from = in.pos; !in.AtEnd(); from = in.pos) {
    const std::string_view line = in.TakeRestOfLine();
    if (line.size() < 2 || line[0] != '#' || !IsDigit(line[1])) continue;
    TableBlock block;
    block.headerFrom = from;
    block.headerTo = from + line.size();
    long number = 0;
    size_t end = 1;
    while (end < line.size() && IsDigit(line[end]) && end < 5) ++end;
    if (!ParseInteger(line.substr(1, end - 1), number)) continue;
    block.sgnr = static_cast<int>(number);
    block.parametersFrom = in.pos;
    SgBlock read;
    if (!ReadBlockNumbers(in, read)) break;
    in.SkipLine();  // the symbol, read again for the block found only
    block.linesFrom = in.pos;
    block.lineCount = static_cast<uint8_t>(PassBlockLines(in, read));
    block.linesTo = in.pos;
    block.setting = read.setting;
    block.centric = read.centric;
    block.lattice = read.fields[kLatticeCodeField];
    blocks.push_back(block);
    if (block.lineCount != read.nops) break;  // the table ends within this block
  }
  return blocks;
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

// Whether the cell file's "RGNR sgnr/setting" finds block `index`: the first block in file
// order whose header holds the key and whose setting is the one asked for.
bool LookupFinds(const std::vector<TableBlock>& blocks, std::string_view table, size_t index) {
  const TableBlock& wanted = blocks[index];
  const std::string key = BlockKey(wanted.sgnr);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const TableBlock& b = blocks[i];
    if (b.setting != wanted.setting) continue;  // the cheaper test first
    const std::string_view header = table.substr(b.headerFrom, b.headerTo - b.headerFrom);
    if (HasBlockKey(header, key)) {
      return i == index;
    }
  }
  return false;
}

// The operator lines of a block, read as when the table was read.
std::vector<std::string> BlockLines(const TableBlock& b, std::string_view table) {
  TextReader part;
  part.text = std::string(table.substr(b.linesFrom, b.linesTo - b.linesFrom));
  SgBlock read;
  read.nops = static_cast<uint8_t>(b.lineCount);
  std::vector<std::string> lines;
  ReadBlockLines(part, read, lines);
  return lines;
}

// The first block in file order that holds `group` and that the cell file's lookup finds.
std::optional<TableSetting> SearchTable(const std::vector<TableBlock>& blocks,
                                        std::string_view table, const std::vector<SymOp>& group) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    const TableBlock& b = blocks[i];
    if (b.setting < 1 || b.setting > 99 || b.sgnr < 1 || b.sgnr > 230) continue;
    const size_t order =
        b.lineCount * (CentringTranslations(b.lattice).size() + 1) * (b.centric == 1 ? 2 : 1);
    if (order != group.size()) continue;  // cannot be the same set
    if (BlockGroup(BlockLines(b, table), b.centric, b.lattice) != group) continue;
    if (!LookupFinds(blocks, table, i)) continue;
    return TableSetting{b.sgnr, b.setting, BlockSymbol(b, table)};
  }
  return std::nullopt;
}

double CellDistance(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 1.0 - d);
}

}  // namespace

std::vector<SymOp> BlockGroup(const std::vector<std::string>& operatorLines, int centric,
                              int latticeCode) {
  std::vector<Tran> centring = CentringTranslations(latticeCode);
  centring.insert(centring.begin(), Tran{0, 0, 0});
  std::vector<SymOp> group;
  group.reserve(operatorLines.size() * centring.size() * 2);
  for (const std::string& line : operatorLines) {
    std::optional<SymOp> op = LineOperation(line);
    if (!op) return {};
    for (const Tran& t : centring) {
      group.push_back(Shifted(*op, t));
      if (centric == 1) group.push_back(Shifted(Negated(*op), t));
    }
  }
  std::sort(group.begin(), group.end());
  group.erase(std::unique(group.begin(), group.end()), group.end());
  return group;
}

std::optional<TableSetting> FindTableSetting(const std::vector<SymOp>& group) {
  TextReader in;
  if (!OpenText("system\\zq.sgr", in)) fail("file: ZQ.SGR  does not exist!");
  in.name = "ZQ.SGR";
  // The table read into blocks is kept for the next file of a run while its text is the same.
  static CursorText keptText;  // shared with the data file's other readers
  static std::vector<TableBlock> keptBlocks;
  if (in.text != keptText || keptText.empty()) {
    keptText = std::string();
    keptBlocks = ReadTable(in);
    keptText = in.text;
  }
  return SearchTable(keptBlocks, keptText, group);
}

std::optional<TableSetting> FindTableSetting(TextReader& in, const std::vector<SymOp>& group) {
  const std::vector<TableBlock> blocks = ReadTable(in);
  return SearchTable(blocks, in.text, group);
}

std::vector<CifSite> ExpandToCell(const std::vector<CifSite>& sites,
                                  const std::vector<SymOp>& group) {
  std::vector<CifSite> cell;
  for (const CifSite& site : sites) {
    const size_t first = cell.size();
    for (const SymOp& op : group) {
      std::array<double, 3> image = ApplySymOp(op, {site.x, site.y, site.z});
      Fractional p = ReduceToCell(image[0], image[1], image[2]);
      bool known = std::any_of(cell.begin() + static_cast<ptrdiff_t>(first), cell.end(),
                               [&](const CifSite& other) {
                                 return CellDistance(other.x, p.x) < kSiteTolerance &&
                                        CellDistance(other.y, p.y) < kSiteTolerance &&
                                        CellDistance(other.z, p.z) < kSiteTolerance;
                               });
      if (known) continue;
      CifSite copy = site;
      copy.x = p.x, copy.y = p.y, copy.z = p.z;
      cell.push_back(std::move(copy));
    }
  }
  return cell;
}

}  // namespace zire
