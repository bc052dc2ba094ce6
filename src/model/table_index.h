// The blocks of the space-group table as the search for a CIF's setting reads them, and the
// index of the bundled table made from them ahead of time: a run whose table is the bundled
// one, byte for byte, takes its blocks from the index instead of reading 90 KB of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/cif.h"  // SymOp

namespace zire {

struct TextReader;

// A block of the table: what the search compares, and where in the text its lines lie (read
// again only for a block whose group has the order sought, and its symbol only for the block
// found). Kept small: the table has hundreds of blocks.
struct TableBlock {
  size_t headerFrom = 0, headerTo = 0;  // its header line
  size_t parametersFrom = 0;            // its parameter line
  size_t linesFrom = 0, linesTo = 0;    // from its line of fields to past its last operator line
  uint64_t groupPrint = 0;              // Fingerprint of its group (indexed blocks only)
  int sgnr = 0;
  uint8_t setting = 0, centric = 0, lattice = 0;
  uint8_t lineCount = 0;  // operator lines present, at most the block's count
  bool found = false;     // the cell file's lookup finds it (indexed blocks only)
};

// An indexed table: the size and Fingerprint of its text, and its blocks.
struct TableIndex {
  size_t textSize = 0;
  uint64_t textPrint = 0;
  std::span<const TableBlock> blocks;
};

// A 64-bit fingerprint of bytes: any change of one aligned eight-byte word changes it, other
// changes with a chance of 2^-64 of going unseen. Not for text an adversary chooses to collide.
uint64_t Fingerprint(std::string_view bytes);
uint64_t GroupFingerprint(const std::vector<SymOp>& group);

// Every block of a table's text in file order, read by the lookup's own reader.
std::vector<TableBlock> ReadTable(TextReader& in);
// The same with each block's group fingerprint and lookup flag: what the index holds.
std::vector<TableBlock> IndexTable(TextReader& in);
// Whether the cell file's "RGNR sgnr/setting" finds block `index` of a table's text.
bool LookupFinds(std::span<const TableBlock> blocks, std::string_view table, size_t index);
// The operator lines of a block, read as when the table was read.
std::vector<std::string> BlockLines(const TableBlock& b, std::string_view table);

// The index of data/system/zq.sgr (table_index_data.cpp, made by IndexTable: see
// tests/model_table_index_test.cpp).
extern const TableIndex kBundledTableIndex;

}  // namespace zire
