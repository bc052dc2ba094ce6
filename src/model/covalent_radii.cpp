// Covalent radii (see covalent_radii.h).
#include "model/covalent_radii.h"

#include <gemmi/elem.hpp>  // Element::covalent_r: the radii of Cordero et al. 2008

#include "settings/element_table.h"  // IsElement: the elements the program knows

namespace zire {

std::optional<double> CovalentRadius(int element) {
  if (!IsElement(element)) return std::nullopt;
  return static_cast<double>(gemmi::Element(element).covalent_r());
}

}  // namespace zire
