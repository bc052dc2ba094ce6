// The blocks of the space-group table as the search for a CIF's setting reads them, and the
// fingerprints that tell the bundled table from any other (see table_index.h).
#include "model/table_index.h"

#include <array>
#include <cstring>

#include "device/map_ahead.h"  // MapAhead
#include "model/reader.h"      // TextReader, ParseInteger
#include "model/spacegroup.h"  // the table's reader

namespace zire {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// How many number signs a text has: at least as many as its blocks have headers.
size_t NumberSigns(std::string_view text) {
  size_t count = 0;
  for (size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

uint64_t Fingerprint(std::string_view bytes) {
  // Sixteen lanes of multiply and shift, eight bytes a step each, so that the steps of one
  // lane wait on the multiply of the step before while the others go on (and the compiler
  // can take lanes in pairs).
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ULL;
  constexpr size_t kLanes = 16;
  std::array<uint64_t, kLanes> lanes{};
  for (size_t k = 0; k < kLanes; ++k) lanes[k] = k + 1;
  const auto mix = [](uint64_t h, uint64_t w) {
    h = (h ^ w) * kOdd;
    return h ^ (h >> 29);
  };
  size_t at = 0;
  for (; at + 8 * kLanes <= bytes.size(); at += 8 * kLanes) {
    for (size_t k = 0; k < kLanes; ++k) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + at + 8 * k, 8);
      lanes[k] = mix(lanes[k], word);
    }
  }
  for (; at < bytes.size(); ++at) lanes[0] = mix(lanes[0], static_cast<unsigned char>(bytes[at]));
  uint64_t h = bytes.size();
  for (const uint64_t lane : lanes) h = mix(h, lane);
  return h;
}

uint64_t GroupFingerprint(const std::vector<SymOp>& group) {
  return Fingerprint(
      std::string_view(reinterpret_cast<const char*>(group.data()), group.size() * sizeof(SymOp)));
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

// Whether the cell file's "RGNR sgnr/setting" finds block `index`: the first block in file
// order whose header holds the key and whose setting is the one asked for.
bool LookupFinds(std::span<const TableBlock> blocks, std::string_view table, size_t index) {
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

std::vector<std::string> BlockLines(const TableBlock& b, std::string_view table) {
  TextReader part;
  part.text = std::string(table.substr(b.linesFrom, b.linesTo - b.linesFrom));
  SgBlock read;
  read.nops = static_cast<uint8_t>(b.lineCount);
  std::vector<std::string> lines;
  ReadBlockLines(part, read, lines);
  return lines;
}

std::vector<TableBlock> IndexTable(TextReader& in) {
  std::vector<TableBlock> blocks = ReadTable(in);
  for (size_t i = 0; i < blocks.size(); ++i) {
    TableBlock& b = blocks[i];
    b.found = LookupFinds(blocks, in.text, i);
    b.groupPrint = GroupFingerprint(BlockGroup(BlockLines(b, in.text), b.centric, b.lattice));
  }
  return blocks;
}

}  // namespace zire
