// Mapping the pages of memory about to be written in one call rather than a page fault each.
#pragma once

#include <cstddef>

namespace zire {

// Maps the whole pages of a range of writable memory before their first write: taking a page
// fault on each costs 10-15 us a page on a virtual machine, mapping them ahead about 1 us.
// Only a hint: where the system cannot, pages fault in as they are written.
void MapAhead(void* begin, std::size_t bytes);

}  // namespace zire
