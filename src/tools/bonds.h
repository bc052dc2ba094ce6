// The commands that fill and empty the bond lists (model/bond_lists.h): the bonds menu with the
// bond-length search, and the connect dialog.
#pragma once

#include <cstddef>
#include <string>

#include "model/bond_lists.h"  // BondRecord, Bonds

namespace zire {

// --- the bond-length search ----------------------------------------------------------------

// The separation of atoms i and j in fractional units (no cell metric): the root of the sum
// of the squared differences of their fractional coordinates, as a single.
float FractionalSeparation(int i, int j);

// The automatic bonds stop when they find more than kMaxBondsPerAtom bonds an atom on average,
// and add none: no rule a chemist would draw gives that many, and the list would fill the
// memory. The search then returns kTooManyBonds.
inline constexpr int kMaxBondsPerAtom = 16;
inline constexpr int kTooManyBonds = -1;
// The most bonds a search of `atoms` atoms adds.
size_t MostBonds(int atoms);
// What to say when a search of `atoms` atoms found too many.
std::string TooManyBondsText(int atoms);

// Puts a record at the front of BondList for every pair i < j of all atoms of the table
// (shown or not) whose separation differs from `reference` by at most `tolerance`: solid,
// width code 2, in the current bond colour, in the order of i, then j. Returns the number of
// records added.
int AddBondsAtSeparation(float reference, float tolerance);

// --- automatic bonds by covalent radii -------------------------------------------------------

// Puts a record at the front of BondList (as the bond-length search does) for every pair of
// shown atoms whose Cartesian distance d lies in 0.4 A <= d <= r1 + r2 + 0.45 A, r1 and r2
// their covalent radii (model/covalent_radii.h), and that the list does not hold yet. Atoms
// of no known element get no bonds. Through the cell list: linear in the number of atoms.
// Returns the number of records added, or kTooManyBonds.
int AddBondsByCovalentRadii();

// "auto bonds": the bonds of AddBondsByCovalentRadii for the structure shown, their count in
// the message field, and the picture redrawn; nothing while no structure is shown. What a key
// or the command panel calls.
void AutoBonds();

// The tolerance prompt for a reference separation, e.g. "0.500 -> deviation (\x7Fl [0.05]): ".
std::string TolerancePrompt(float reference);

// "add bonds": two clicked atoms give the reference separation, a prompt the tolerance.
void SearchBondsByLength();
void KillBonds();        // empties BondList
void KillConnections();  // empties ConnectionList
// Flips bondsHidden and sets toDraw of every record of both lists to match (0 while hidden).
void ToggleBondsShown();

// The menu of "add bonds", "kill bonds" and "show bonds" / "hide bonds"; redraws when an
// item ran.
void BondsMenu();
// The three menu labels for the current state.
std::string BondsMenuLabel(int item);  // item 1..3

}  // namespace zire
