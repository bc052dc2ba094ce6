// Work split over the calling thread and one helper thread kept for it, for the passes of the
// depth sort of a large table: each half of a pass's classes on its own core.
#pragma once

#include <cstddef>
#include <functional>

namespace zire {

// work(0, half) on the helper and work(half, count) on the caller, returning when both are
// done; an exception of either comes out here. Where there is no second core, or no threads
// (the browser build), or a split is under way already, both halves run on the caller.
void SplitOverTwo(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace zire
