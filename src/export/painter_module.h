// The painter of the pictures to publish: the cairo module beside the program
// (libzire_export.so), loaded on the first picture, so that a run that exports nothing loads
// neither it nor cairo.
#pragma once

#include <string>

#include "export/sketch.h"

namespace zire {

// Paints the sketch on a surface of the format and size through the module and puts the
// file's bytes in `bytes`. False, with `error` saying why, when the module cannot be loaded
// ("cannot export pictures: ...") or the picture cannot be drawn ("cannot be drawn: ...").
// Whether pictures can be painted here: false, with `why`, when the module cannot be loaded.
bool PainterAvailable(std::string* why);

bool PaintSketch(const Sketch& sketch, PictureFormat format, int width, int height,
                 std::string* bytes, std::string* error);

}  // namespace zire
