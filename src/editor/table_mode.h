// Table mode of the editor: the pointer confined to the atom table, the cell under it framed,
// a left click edits the cell (or turns the page at the right edge), the right button leaves.
#pragma once

namespace zire {

void RunTableMode();

}  // namespace zire
