// The configuration file as the user meets it (see settings_file.h).
#include "options/settings_file.h"

#include <string_view>

#include "device/clock.h"       // Random for the dots
#include "device/graphics.h"    // PutPixel, ClearDevice
#include "device/mouse.h"       // HideMouse, ShowMouse
#include "settings/settings.h"  // ReadSettingsFile, SaveSettingsFile, SaveDefaultSettingsFile
#include "ui/message.h"         // ShowMessage, ShowProblem
#include "ui/panels.h"          // UseWholeScreen

namespace zire {

namespace {

constexpr std::string_view kCannotWrite = "ZQSTRC.CFG cannot be written! Click Mouse!";

void SprinkleDots() {
  UseWholeScreen();
  HideMouse();
  for (int i = 0; i < 1000; ++i) {
    int x = Random(639);
    int y = Random(479);
    PutPixel(x, y, Random(14) + 1);
  }
  ShowMouse();
}

}  // namespace

void ReadSettings() {
  const SettingsReading reading = ReadSettingsFile();
  if (!reading.problem.empty()) ShowProblem(reading.problem);
  if (reading.defaultsWanted) WriteDefaultSettings();
}

bool WriteSettings() {
  if (SaveSettingsFile(nullptr)) return true;
  ShowProblem(kCannotWrite);
  return false;
}

bool WriteDefaultSettings() {
  bool written = SaveDefaultSettingsFile();
  SprinkleDots();
  if (written) {
    ShowMessage("ZQSTRC.CFG newly generated! Click Mouse!");
  } else {
    ShowProblem(kCannotWrite);
  }
  HideMouse();
  ClearDevice();
  ShowMouse();
  return written;
}

}  // namespace zire
