// Graphics start-up and close: the 640 x 480, 16-colour screen with the standard palette.
#pragma once

namespace zire {

void StartGraphics();  // fresh drawing state, standard palette, mouse adapted to the screen
void CloseGraph();     // the window (if any) closes

}  // namespace zire
