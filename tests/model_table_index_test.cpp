// The index of the bundled space-group table: it is the table's own, a table that differs is
// read instead, and both ways find the same settings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/cif.h"
#include "model/reader.h"
#include "model/table_index.h"
#include "model_fixture.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

std::string BundledTable() {
  std::ifstream in(fs::path(ZIRE_SOURCE_DIR) / "data/system/zq.sgr", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Hex(uint64_t v) {
  std::ostringstream out;
  out << "0x" << std::hex << v << "ULL";
  return out.str();
}

// The source of table_index_data.cpp for a table's text.
std::string IndexSource(const std::string& table, const std::vector<TableBlock>& blocks) {
  std::ostringstream out;
  out << "// The index of data/system/zq.sgr as IndexTable reads it, made by\n"
         "// tests/model_table_index_test.cpp (which writes it anew when the table changes).\n"
         "#include \"model/table_index.h\"\n\nnamespace zire {\n\nnamespace {\n\n"
         "// header from, to; parameters; lines from, to; group fingerprint; number, setting,\n"
         "// centric, lattice code, operator lines, found by the lookup\n"
         "constexpr TableBlock kBlocks[] = {\n";
  for (const TableBlock& b : blocks) {
    out << "    {" << b.headerFrom << ", " << b.headerTo << ", " << b.parametersFrom << ", "
        << b.linesFrom << ", " << b.linesTo << ", " << Hex(b.groupPrint) << ", " << b.sgnr << ", "
        << int{b.setting} << ", " << int{b.centric} << ", " << int{b.lattice} << ", "
        << int{b.lineCount} << ", " << (b.found ? "true" : "false") << "},\n";
  }
  out << "};\n\n}  // namespace\n\nconstinit const TableIndex kBundledTableIndex{" << table.size()
      << ", " << Hex(Fingerprint(table)) << ", kBlocks};\n\n"
      << "}  // namespace zire\n";
  return out.str();
}

bool Same(const TableBlock& a, const TableBlock& b) {
  return a.headerFrom == b.headerFrom && a.headerTo == b.headerTo &&
         a.parametersFrom == b.parametersFrom && a.linesFrom == b.linesFrom &&
         a.linesTo == b.linesTo && a.groupPrint == b.groupPrint && a.sgnr == b.sgnr &&
         a.setting == b.setting && a.centric == b.centric && a.lattice == b.lattice &&
         a.lineCount == b.lineCount && a.found == b.found;
}

TEST(TableIndexTest, TheBundledIndexIsTheTablesOwn) {
  // Fails when data/system/zq.sgr changed without its index, and writes the index anew.
  const std::string table = BundledTable();
  TextReader in;
  in.text = table;
  const std::vector<TableBlock> blocks = IndexTable(in);
  ASSERT_GT(blocks.size(), 500u);
  const TableIndex& index = kBundledTableIndex;
  bool same = index.textSize == table.size() && index.textPrint == Fingerprint(table) &&
              index.blocks.size() == blocks.size();
  for (size_t i = 0; same && i < blocks.size(); ++i) same = Same(index.blocks[i], blocks[i]);
  if (!same) {
    const fs::path made = fs::absolute("table_index_data.cpp");
    std::ofstream(made, std::ios::binary) << IndexSource(table, blocks);
    FAIL() << "the index is not the table's: copy " << made << " to src/model/";
  }
}

TEST(TableIndexTest, EveryChangedByteChangesTheFingerprint) {
  // Each byte of a text of a whole step and a tail, at two alignments in memory.
  const std::string text =
      "#225 F m -3 m  Hall: -F 4 2 3\r\n   1   0   1  24  F m -3 m\r\n" + std::string(71, 'x');
  const uint64_t print = Fingerprint(text);
  const std::string shifted = " " + text;
  EXPECT_EQ(Fingerprint(std::string_view(shifted).substr(1)), print);
  EXPECT_NE(Fingerprint(text + '\0'), print);
  EXPECT_NE(Fingerprint(text.substr(1)), print);
  for (size_t i = 0; i < text.size(); ++i) {
    std::string changed = text;
    changed[i] ^= 0x20;
    EXPECT_NE(Fingerprint(changed), print) << "byte " << i;
  }
}

class TableSearchTest : public test::ModelTest {
 protected:
  // Every block's group with what the search finds for it in the working directory's table.
  std::vector<std::pair<std::vector<SymOp>, std::optional<TableSetting>>> SearchEveryBlock(
      const std::string& table) {
    TextReader in;
    in.text = table;
    const std::vector<TableBlock> blocks = ReadTable(in);
    std::vector<std::pair<std::vector<SymOp>, std::optional<TableSetting>>> found;
    for (const TableBlock& b : blocks) {
      std::vector<SymOp> group = BlockGroup(BlockLines(b, table), b.centric, b.lattice);
      found.emplace_back(group, FindTableSetting(group));
    }
    return found;
  }
};

TEST_F(TableSearchTest, TheIndexFindsWhatReadingTheTableFinds) {
  // The same table with a changed letter in its title is read rather than taken from the
  // index: every block's group finds the same setting both ways.
  const std::string table = BundledTable();
  Put("system/zq.sgr", table);
  const auto indexed = SearchEveryBlock(table);
  std::string retitled = table;
  retitled[retitled.find("Zire")] = 'z';
  Put("system/zq.sgr", retitled);
  const auto read = SearchEveryBlock(retitled);
  ASSERT_EQ(indexed.size(), read.size());
  size_t settings = 0;
  for (size_t i = 0; i < read.size(); ++i) {
    ASSERT_EQ(indexed[i].second.has_value(), read[i].second.has_value()) << "block " << i;
    if (!read[i].second) continue;
    ++settings;
    EXPECT_EQ(indexed[i].second->sgnr, read[i].second->sgnr) << "block " << i;
    EXPECT_EQ(indexed[i].second->setting, read[i].second->setting) << "block " << i;
    EXPECT_EQ(indexed[i].second->symbol, read[i].second->symbol) << "block " << i;
  }
  EXPECT_GT(settings, 500u);
}

TEST_F(TableSearchTest, ATableOfTheSameSizeThatDiffersIsNotTakenFromTheIndex) {
  // P -1's first block renumbered as setting 9: its group now finds 2/9, as the lookup of
  // "RGNR 2/9" would; the index of the bundled table says 2/1.
  std::string table = BundledTable();
  const size_t block = table.find("#2 P -1 ");
  ASSERT_NE(block, std::string::npos);
  const size_t setting = table.find("   1", block);
  table[setting + 3] = '9';
  Put("system/zq.sgr", table);
  TextReader in;
  in.text = table;
  const std::vector<TableBlock> blocks = ReadTable(in);
  const TableBlock* p1bar = nullptr;
  for (const TableBlock& b : blocks) {
    if (b.sgnr == 2 && b.setting == 9) p1bar = &b;
  }
  ASSERT_NE(p1bar, nullptr);
  const std::optional<TableSetting> found =
      FindTableSetting(BlockGroup(BlockLines(*p1bar, table), p1bar->centric, p1bar->lattice));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->sgnr, 2);
  EXPECT_EQ(found->setting, 9);
}

}  // namespace
}  // namespace zire
