// Bond records: the two lists of bonds the picture shows (searched bonds and styled
// connections) and the flag that hides them. Atoms are named by their number in AtomTable,
// which the depth sort keeps up to date. Also the commands that fill and empty the lists:
// the bonds menu with the bond-length search, and the connect dialog.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace zire {

struct BondRecord {
  int32_t atom1 = 0;      // first atom, 1..count
  int32_t atom2 = 0;      // second atom
  uint8_t toDraw = 1;     // 1: still to be drawn in the current redraw
  uint8_t lineStyle = 0;  // 0 solid, 1 dotted, 2 center line, 3 dashed
  uint8_t color = 0;      // palette index 0..15
  uint8_t width = 1;      // width code 1..4
};

// A list owns its records and holds them newest first: a new record goes to the front.
using BondRecordList = std::deque<BondRecord>;

struct BondState {
  BondRecordList bondList;        // BondList: filled by the bond-length search
  BondRecordList connectionList;  // ConnectionList: single styled connections
  bool bondsHidden = false;       // all bonds hidden
};

// The one instance.
inline BondState& Bonds() {
  static BondState bonds;
  return bonds;
}

inline void ResetBonds() {
  Bonds() = BondState{};
}

// --- the bond-length search ----------------------------------------------------------------

// The separation of atoms i and j in fractional units (no cell metric): the root of the sum
// of the squared differences of their `frac` coordinates, as a single.
float FractionalSeparation(int i, int j);

// Puts a record at the front of BondList for every pair i < j of all atoms of the table
// (shown or not) whose separation differs from `reference` by at most `tolerance`: solid,
// width code 2, in the current bond colour. Returns the number of records added.
int AddBondsAtSeparation(float reference, float tolerance);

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
