// Whole-number division rounded to the nearest integer, halves to the even neighbour, as
// the toolkit centres texts and sizes its lists.
#pragma once

namespace zire {

// num / den for den > 0, to the nearest integer; an exact half goes to the even neighbour.
constexpr int RoundHalfEven(int num, int den) {
  int q = num / den;
  int r = num % den;  // same sign as num
  if (r < 0) {        // floor division, so the remainder is 0..den-1
    --q;
    r += den;
  }
  if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
  return q;
}

}  // namespace zire
