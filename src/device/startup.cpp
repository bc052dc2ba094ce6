// Graphics start-up and close (see startup.h).
#include "device/startup.h"

#include "device/backend.h"
#include "device/graphics.h"
#include "device/mouse.h"
#include "device/palette.h"

namespace zire {

void StartGraphics() {
  ResetGraphics();
  ResetPalette();
  ClearDevice();
  AdaptMouseToGraphics(9, 0);  // the VGA driver, page 0
}

void CloseGraph() {
  const Backend backend = ActiveBackend();
  DetachBackend();
  if (backend.stop) backend.stop();
}

}  // namespace zire
