// Graphics start-up and close (see startup.h).
#include "device/startup.h"

#include "device/backend.h"
#include "device/graphics.h"
#include "device/input.h"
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
  switch (Input().backend) {
    case Backend::Window:
      StopWindow();
      break;
    case Backend::Headless:
      StopHeadless();
      break;
    case Backend::None:
      break;
  }
}

}  // namespace zire
