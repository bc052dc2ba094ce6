// The space-group table "system\zq.sgr", the selected block, lattice centring, and the
// symmetry operators written as coordinate triplets (-X+1/2,Y,-Z).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/failure.h"  // Status

namespace zire {

struct SgBlock {
  uint8_t setting = 0;
  uint8_t centric = 0;               // 1: every operator image also gives its inverse -x, -y, -z
  uint8_t nops = 0;                  // operator lines of the block
  std::string symbol;                // rest of the parameter line, leading blanks kept
  std::array<uint8_t, 15> fields{};  // fields 1..14 of the field line; 7 is the lattice code
};

struct CentringVectors {
  int count = 0;  // 0..3
  std::array<std::array<float, 3>, 3> t{};
};

struct Fractional {
  float x = 0, y = 0, z = 0;
};

// The three component texts of one operator line.
struct OperatorText {
  std::string x, y, z;
};

inline constexpr int kLatticeCodeField = 7;

// Finds the block of CellParams.sgnr and SgSetting in the table: fills SgBlock and its
// operator lines (the first step of loading a structure, before SetupCentring and
// GenerateCell).
Status ReadSpaceGroupBlock();
// The block of `sgnr` and `setting` in a table's text, and its operator lines; fails with a
// message when the table has no such block or the block is cut short.
struct TextReader;
SgBlock ReadSpaceGroupBlock(TextReader& in, int sgnr, uint8_t setting,
                            std::vector<std::string>& operatorLines);
// Whether `line` is a header of the blocks of `sgnr` as the lookup finds it: "#14" not
// followed by another digit, so that "#1" does not find the headers of 12, 100 or 199.
bool HasBlockKey(std::string_view line, int sgnr);
// The same with the key made once for many lines.
std::string BlockKey(int sgnr);
bool HasBlockKey(std::string_view line, std::string_view key);
// The lattice translations of a lattice code of the table, in 24ths of the cell edges.
std::vector<std::array<int, 3>> CentringTranslations(int latticeCode);
// The centring of the selected block as vectors of the generation.
void SetupCentring();
// The two parts of a block after its header line, read as the lookup reads them (the one
// reader of the table): the parameter line in free format (setting, a number not used,
// centric, operator count, the symbol), false when the table ends first; then the field line
// and the operator lines, false when the block is cut short.
bool ReadBlockParameters(TextReader& in, SgBlock& block);
// The numbers of the parameter line alone, the reader staying on its symbol.
bool ReadBlockNumbers(TextReader& in, SgBlock& block);
bool ReadBlockLines(TextReader& in, SgBlock& block, std::vector<std::string>& operatorLines);
// The same reading of the operator lines, passed over rather than kept, of which only the
// lattice code of the field line is read: how many of the block's operator lines the table
// holds.
size_t PassBlockLines(TextReader& in, SgBlock& block);

OperatorText SplitOperator(std::string_view line);
// What one component text adds up: the axes it adds and subtracts, and its fraction.
struct ComponentTerms {
  std::array<bool, 3> plus{}, minus{};
  bool hasFraction = false;
  double fraction = 0;
};
ComponentTerms ReadComponent(std::string_view component);
// The term of one component, before reduction: the axes added, then those subtracted, then
// the fraction.
double ComponentValue(const ComponentTerms& terms, float x, float y, float z);
double ComponentValue(std::string_view component, float x, float y, float z);
using OperatorTerms = std::array<ComponentTerms, 3>;  // of x, y and z
Fractional ApplyOperator(const OperatorTerms& op, float x, float y, float z);
Fractional ApplyOperator(std::string_view cx, std::string_view cy, std::string_view cz, float x,
                         float y, float z);
double FractionValue(std::string_view text);
// v - floor(v), with the value stored as a 32-bit float between the two steps.
float ReduceCoordinate(double v);
Fractional ReduceToCell(double x, double y, double z);

}  // namespace zire
