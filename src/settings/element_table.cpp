// The element table (see element_table.h).
#include "settings/element_table.h"

#include <cstddef>

namespace zire {

namespace {

ElementTable elements;

ElementEntry& Entry(int element) {
  return elements.entry[static_cast<std::size_t>(element)];
}

size_t At(int element) {
  return static_cast<std::size_t>(element);
}

}  // namespace

ElementTable& Elements() {
  return elements;
}

void ResetElementTable() {
  elements = ElementTable{};
}

void FillElementLayout() {
  for (int z = 1; z <= kElementCount; ++z) {
    ElementEntry& e = Entry(z);
    e.row = static_cast<uint8_t>(kElementRows[At(z - 1)] - '0');
    char tens = kElementColumns[At(2 * z - 2)];
    char ones = kElementColumns[At(2 * z - 1)];
    e.column = static_cast<uint8_t>((tens == ' ' ? 0 : tens - '0') * 10 + (ones - '0'));
    e.number = static_cast<uint8_t>(z);
  }
}

void FillElementSymbols() {
  for (int z = 1; z <= kElementCount; ++z) {
    Entry(z).symbol = std::string(kElementSymbols.substr(At(2 * z - 2), 2));
  }
}

bool IsElement(int element) {
  return element >= 1 && element <= kElementCount;
}

uint8_t ColorOf(int element) {
  return IsElement(element) ? Entry(element).color : kUnknownElementColor;
}

float RadiusOf(int element) {
  return IsElement(element) ? Entry(element).radius : kUnknownElementRadius;
}

float AtomicWeightOf(int element) {
  return IsElement(element) ? Entry(element).AtomicWeight : 0.0f;
}

int ElementAt(int row, int column) {
  for (int z = 1; z <= kElementCount; ++z) {
    if (Entry(z).row == row && Entry(z).column == column) return Entry(z).number;
  }
  return 0;
}

}  // namespace zire
