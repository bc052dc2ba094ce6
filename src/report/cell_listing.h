// The on-screen cell listing: a panel over the picture with the cell data of the current
// structure (page 1) and, for a structure from a cell file, the labels of the atoms of the
// asymmetric unit in their element colours (page 2 and on). "-" and "+" turn the pages; the
// right button or Enter closes the panel.
#pragma once

#include <string>
#include <string_view>

namespace zire {

// Labels on one page: seven columns of twenty. A label of four characters in an eighth
// column, 350 pixels right of the first, would cross the panel's frame; labels beyond a
// page go to the next one.
inline constexpr int kListingRows = 20;
inline constexpr int kListingColumns = 7;
inline constexpr int kLabelsPerPage = kListingRows * kListingColumns;

// Pages of the listing: the cell data, then the label pages of a structure from a cell file
// (at least one, even for no atoms); a structure imported from an XYZ file has page 1 only.
int ListingPageCount();

// "LIST ON CELL CONTENTS FOR " + the first ten characters of the file name (of the part after
// its first "\"): the cell file, or the XYZ file of an imported structure.
std::string ListingTitle();

// The values of page 1, top to bottom ("225 -> F m -3 m", "CUBIC", a, b, c, alpha, beta,
// gamma, volume, mass, density, ncell), each as shown: reals with three decimals in six
// characters without the leading blanks, numbers with one blank after.
struct ListingValues {
  std::string spacegroup, crystalSystem;
  std::string a, b, c, alpha, beta, gamma;
  std::string volume, mass, density, ncell;
};
ListingValues CellListingValues();

// Where the k-th label (from 0) of a label page stands, in structure-window coordinates.
struct LabelPlace {
  int page = 2;  // 2 for the first label page
  int x = 0, y = 0;
};
LabelPlace ListingLabelPlace(int k);

// Runs the whole listing and returns when it is closed, with the picture under it and the
// mouse range as they were.
void ShowCellListing();

}  // namespace zire
