// The one reset of the program's state (see state.h).
#include "shell/state.h"

#include "device/clock.h"            // ResetRandom, ClearFixedClock
#include "device/graphics.h"         // ResetGraphics
#include "device/input.h"            // ResetInput
#include "device/palette.h"          // ResetPalette
#include "editor/edit_buffer.h"      // ResetEditor
#include "model/bond_lists.h"        // ResetBonds
#include "model/model.h"             // ResetModel
#include "postscript/options.h"      // ResetPsOptions
#include "postscript/writer.h"       // ResetPsWriter
#include "render/render.h"           // ResetRender
#include "settings/element_table.h"  // ResetElementTable
#include "settings/settings.h"       // ResetSettings
#include "shell/commands.h"          // ResetShell
#include "shell/screen.h"            // ResetScreen
#include "ui/message.h"              // ResetProblems
#include "ui/screen_save.h"          // ResetSavedScreens
#include "view/view.h"               // ResetViewState, ResetFrame

namespace zire {

void ResetState() {
  ResetGraphics();
  ResetPalette();
  ResetInput();
  ResetRandom();
  ClearFixedClock();
  ResetSavedScreens();
  ResetProblems();
  ResetSettings();
  ResetElementTable();
  ResetModel();
  ResetBonds();
  ResetViewState();
  ResetFrame();
  ResetRender();
  ResetPsOptions();
  ResetPsWriter();
  ResetEditor();
  ResetScreen();
  ResetShell();
}

}  // namespace zire
