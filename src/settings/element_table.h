// The element table: per atomic number 1..106 what the system needs to show an element: its
// periodic-table place, colour, radius, symbol and atomic weight.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zire {

inline constexpr int kElementCount = 106;

struct ElementEntry {
  uint8_t row = 0;         // display row of the periodic table, 1..9 (8, 9: Ce..Lu, Th..Lr)
  uint8_t column = 0;      // display column (group), 1..18
  uint8_t number = 0;      // the atomic number itself, to map a table cell back to its element
  uint8_t color = 0;       // colour index of the element's atoms, from the configuration
  float radius = 0;        // atom radius in Angstrom, from the configuration
  std::string symbol;      // two characters, the second may be a blank ("H ")
  float AtomicWeight = 0;  // relative atomic weight, from the form-factor table; 0 until read
};

struct ElementTable {
  std::array<ElementEntry, kElementCount + 1> entry{};  // 1..106; entry 0 is not an element
};

ElementTable& Elements();
void ResetElementTable();

// The fixed tables, element Z at characters 2Z-1..2Z (symbols, columns) or Z (rows).
inline constexpr std::string_view kElementSymbols =
    "H HeLiBeB C N O F NeNaMgAlSiP S ClArK CaScTiV CrMnFeCoNiCuZnGaGeAsSeBrKrRbSrY ZrNbMoTcRuRhPd"
    "AgCdInSnSbTeI XeCsBaLaCePrNdPmSmEuGdTbDyHoErTmYbLuHfTaW ReOsIrPtAuHgTlPbBiPoAtRnFrRaAcThPaU "
    "NpPuAmCmBkCfEsFmMdNoLrUqUpUh";
inline constexpr std::string_view kElementRows =
    "1122222222333333334444444444444444445555555555555555556668888888888888866666666666666677799"
    "999999999999777";
inline constexpr std::string_view kElementColumns =
    " 118 1 2131415161718 1 2131415161718 1 2 3 4 5 6 7 8 9101112131415161718 1 2 3 4 5 6 7 8 9"
    "101112131415161718 1 2 3 4 5 6 7 8 91011121314151617 4 5 6 7 8 9101112131415161718 1 2 3 4 5"
    " 6 7 8 91011121314151617 4 5 6";
static_assert(kElementSymbols.size() == 2 * kElementCount);
static_assert(kElementRows.size() == kElementCount);
static_assert(kElementColumns.size() == 2 * kElementCount);

void FillElementLayout();   // row, column and number of every element
void FillElementSymbols();  // symbol of every element

bool IsElement(int element);  // 1..106

// Atoms whose element lies outside 1..106 (possible from XYZ and cell files) are drawn with
// these instead of an element's values.
inline constexpr uint8_t kUnknownElementColor = 13;  // light magenta
inline constexpr float kUnknownElementRadius = 1.0f;

uint8_t ColorOf(int element);       // kUnknownElementColor outside 1..106
float RadiusOf(int element);        // kUnknownElementRadius outside 1..106
float AtomicWeightOf(int element);  // 0 outside 1..106

// The element at a periodic-table place, 0 when the place is empty.
int ElementAt(int row, int column);

}  // namespace zire
