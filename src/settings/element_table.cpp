// The element table (see element_table.h).
#include "settings/element_table.h"

#include <cstddef>

namespace zire {

namespace {
ElementTable elements;

bool IsElement(int element) {
  return element >= 1 && element <= kElementCount;
}
}  // namespace

ElementTable& Elements() {
  return elements;
}

void ResetElementTable() {
  elements = ElementTable{};
}

float AtomicWeightOf(int element) {
  return IsElement(element) ? elements.entry[static_cast<std::size_t>(element)].AtomicWeight : 0.0f;
}

float RadiusOf(int element) {
  return IsElement(element) ? elements.entry[static_cast<std::size_t>(element)].radius : 0.0f;
}

}  // namespace zire
