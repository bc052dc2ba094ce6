// Bond records: the two lists of bonds the picture shows (searched bonds and styled
// connections) and the flag that hides them. Atoms are named by their number in AtomTable,
// which the depth sort keeps up to date. The bonds tool and the connect dialog fill them.
#pragma once

#include <cstdint>
#include <deque>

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

}  // namespace zire
