// The viewport in use when the object is made, selected again when it ends: for drawing that
// picks a viewport of its own in the middle of a caller's work.
#pragma once

#include "device/graphics.h"  // Graphics, SetViewPort

namespace zire {

class KeepViewport {
 public:
  KeepViewport() {
    const GraphicsState& g = Graphics();
    left_ = g.vpLeft, top_ = g.vpTop, right_ = g.vpRight, bottom_ = g.vpBottom, clip_ = g.vpClip;
  }
  ~KeepViewport() { SetViewPort(left_, top_, right_, bottom_, clip_); }
  KeepViewport(const KeepViewport&) = delete;
  KeepViewport& operator=(const KeepViewport&) = delete;

 private:
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool clip_ = true;
};

}  // namespace zire
