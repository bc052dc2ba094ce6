// The element table: per atomic number 1..106 what the system needs to show an element.
// This is the start of the record; the colours, symbols and periodic-table places of the
// elements join it with the settings.
#pragma once

#include <array>

namespace zire {

inline constexpr int kElementCount = 106;

struct ElementEntry {
  float radius = 0;        // atom radius in Angstrom, from the configuration
  float AtomicWeight = 0;  // relative atomic weight, from the form-factor table; 0 until read
};

struct ElementTable {
  std::array<ElementEntry, kElementCount + 1> entry{};  // 1..106; entry 0 is not an element
};

ElementTable& Elements();
void ResetElementTable();

// 0 for an atomic number outside 1..106.
float AtomicWeightOf(int element);
float RadiusOf(int element);

}  // namespace zire
