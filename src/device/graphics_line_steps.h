// The steps of a line, shared by the lines and the covered drawing. Only the graphics*.cpp
// files of this folder include this.
#pragma once

#include <algorithm>  // std::min, std::max

#include "device/graphics_internal.h"

namespace zire::raster {

__extension__ typedef __int128 i128;  // exact Bresenham start for far-away line ends

// The 16-pixel pattern of a line style, bit 15 for the first pixel: dotted 0xCCCC, center
// 0xFC78, dashed 0xF8F8, UserBitLn `userPattern`, any other style solid.
inline unsigned LinePattern(int style, unsigned userPattern) {
  switch (style) {
    case DottedLn:
      return 0xCCCC;
    case CenterLn:
      return 0xFC78;
    case DashedLn:
      return 0xF8F8;
    case UserBitLn:
      return userPattern & 0xFFFF;
    default:
      return 0xFFFF;
  }
}

// Bresenham's line from (x1, y1) to (x2, y2), both ends included, `spread` pixels thick on
// either side across the major axis. Step i along the major axis has the minor offset
// i * minor / major rounded half up, computed exactly at the first visible step, so a clipped
// line has the pixels of the whole one and the pattern keeps its phase. Only the steps that
// can reach the clip box are visited.
class LineSteps {
 public:
  LineSteps(const Box& clip, i64 x1, i64 y1, i64 x2, i64 y2, int spread) : spread_(spread) {
    const i64 dx = x2 - x1;
    const i64 dy = y2 - y1;
    xMajor_ = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    a1_ = xMajor_ ? x1 : y1;
    b1_ = xMajor_ ? y1 : x1;
    const i64 da = xMajor_ ? dx : dy;
    const i64 db = xMajor_ ? dy : dx;
    sa_ = da < 0 ? -1 : 1;
    sb_ = db < 0 ? -1 : 1;
    na_ = da * sa_;
    nb_ = db * sb_;
    const i64 aLow = xMajor_ ? clip.left : clip.top;
    const i64 aHigh = xMajor_ ? clip.right : clip.bottom;
    bLow_ = xMajor_ ? clip.top : clip.left;
    bHigh_ = xMajor_ ? clip.bottom : clip.right;
    first_ = std::max<i64>(0, sa_ > 0 ? aLow - a1_ : a1_ - aHigh);
    last_ = std::min(na_, sa_ > 0 ? aHigh - a1_ : a1_ - aLow);
    if (first_ > last_) return;
    offset_ = OffsetAt(first_, &rem_);
    i64 lastRem = 0;
    const i64 bFirst = b1_ + sb_ * offset_;
    const i64 bLast = b1_ + sb_ * OffsetAt(last_, &lastRem);
    inside_ =
        std::min(bFirst, bLast) - spread >= bLow_ && std::max(bFirst, bLast) + spread <= bHigh_;
  }

  bool Empty() const { return first_ > last_; }
  bool XMajor() const { return xMajor_; }
  // Every pixel of the visited steps, the spread included, lies in the clip box.
  bool Inside() const { return inside_; }

  // visit(x, y, at) for the centre pixel of every visited step whose pattern bit is set, from
  // the first end on; `at` is y * kScreenWidth + x, its index in the framebuffer.
  template <class Visit>
  void ForEach(unsigned pattern, Visit&& visit) const {
    if (inside_) {
      Walk<false>(pattern, visit);
    } else {
      Walk<true>(pattern, visit);
    }
  }

 private:
  static constexpr i64 kNarrow = i64{1} << 30;

  i64 OffsetAt(i64 step, i64* remainder) const {
    const i64 den = 2 * na_;  // 0 only for a single point
    if (den == 0) {
      *remainder = 0;
      return 0;
    }
    if (na_ < kNarrow && nb_ < kNarrow) {  // the usual line: 64 bits hold the numerator
      const i64 num = 2 * step * nb_ + na_;
      *remainder = num % den;
      return num / den;
    }
    const i128 num = i128{2} * step * nb_ + na_;
    *remainder = static_cast<i64>(num % den);
    return static_cast<i64>(num / den);
  }

  // Steps past the clip box across the major axis end the walk; inside it there are none.
  template <bool kChecked, class Visit>
  void Walk(unsigned pattern, Visit& visit) const {
    const bool solid = pattern == 0xFFFF;
    const i64 den = 2 * na_;
    const i64 climb = 2 * nb_;
    i64 rem = rem_;
    i64 a = a1_ + sa_ * first_;
    i64 b = b1_ + sb_ * offset_;
    // The pixel's index in the framebuffer, moved on with the step.
    const i64 majorStep = xMajor_ ? sa_ : sa_ * kScreenWidth;
    const i64 minorStep = xMajor_ ? sb_ * kScreenWidth : sb_;
    i64 at = xMajor_ ? b * kScreenWidth + a : a * kScreenWidth + b;
    for (i64 i = first_; i <= last_; ++i, a += sa_, at += majorStep) {
      if (kChecked && ((sb_ > 0 && b - spread_ > bHigh_) || (sb_ < 0 && b + spread_ < bLow_))) {
        break;
      }
      if (solid || ((pattern >> (15 - (i & 15))) & 1u)) {
        if (xMajor_) {
          visit(a, b, at);
        } else {
          visit(b, a, at);
        }
      }
      rem += climb;
      if (den > 0 && rem >= den) {
        rem -= den;
        b += sb_;
        at += minorStep;
      }
    }
  }

  int spread_;
  bool xMajor_ = true, inside_ = false;
  i64 a1_ = 0, b1_ = 0, sa_ = 1, sb_ = 1, na_ = 0, nb_ = 0;
  i64 bLow_ = 0, bHigh_ = 0, first_ = 1, last_ = 0, offset_ = 0, rem_ = 0;
};

}  // namespace zire::raster
