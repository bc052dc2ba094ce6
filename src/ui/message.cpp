// Message boxes (see message.h). The waiting box uses save slot 4, the open box slot 3.
#include "ui/message.h"

#include <algorithm>  // std::min, std::max
#include <cstdio>     // std::fprintf
#include <string>

#include "device/backend.h"   // ActiveBackend: who sees a problem
#include "device/clock.h"     // Delay
#include "device/keyboard.h"  // KeyPressed
#include "device/mouse.h"     // GetPress
#include "ui/panels.h"        // DrawMessageFrame, CentredShadowText, Pause, ShowStatusNote
#include "ui/screen_save.h"   // SaveArea, RestoreArea

namespace zire {

namespace {

struct MessageState {
  int problems = 0;  // ShowProblem calls since start-up
};

MessageState messageState;

constexpr int kWaitingSlot = 4;
constexpr int kOpenSlot = 3;

// The box saves (115, 295)-(525, 345); a text wider than the box reaches out of it, and the
// saved rectangle is widened to the text (within the screen's width) so that closing the box
// leaves nothing of it behind.
void DrawMessageBox(std::string_view text, int slot) {
  int n = static_cast<int>(text.size());
  int textLeft = 120 + CentreOffset(120, 520, n, 8) + 1;
  int left = std::max(0, std::min(115, textLeft));
  int right = std::min(639, std::max(525, textLeft + 8 * n));
  SaveArea(left, 295, right, 345, slot);
  DrawMessageFrame(120, 300, 400, 40, 8, 7, 8, 0, "");
  CentredShadowText(120, 520, 315, 11, text);
}

// Puts back what the box in `slot` covered, at the place it was taken from.
void RestoreBox(int slot) {
  RestoreArea(Saved().slots[static_cast<size_t>(slot - 1)].left, 295, slot);
}

}  // namespace

void ShowMessage(std::string_view text) {
  DrawMessageBox(text, kWaitingSlot);
  Pause();
  // Without a pointer (a rendering run) nobody can answer: the box shows for its pause only.
  while (MousePresent() && GetPress().Down() == 0 && !KeyPressed()) {
  }
  TakePress();  // the click that closes the box acts nowhere else; a key stays to be read
  RestoreBox(kWaitingSlot);
  Pause();
}

void OpenMessage(std::string_view text) {
  DrawMessageBox(text, kOpenSlot);
}

void CloseMessage() {
  RestoreBox(kOpenSlot);
}

void FlashMessage(std::string_view text) {
  FlashMessageFor(text, 500);
}

void FlashMessageFor(std::string_view text, int milliseconds) {
  OpenMessage(text);
  Delay(milliseconds);
  CloseMessage();
}

void ShowDone() {
  FlashMessageFor("Done !", 1000);
}

std::string SavedText(std::string_view path) {
  constexpr std::string_view kSaved = "saved ", kCut = "...";
  std::string shown(path);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  const size_t room = kStatusFieldChars - kSaved.size();
  if (shown.size() > room)
    shown = std::string(kCut) + shown.substr(shown.size() - (room - kCut.size()));
  return std::string(kSaved) + shown;
}

void ShowSaved(std::string_view path) {
  ShowStatusNote(SavedText(path));
}

void ShowProblem(std::string_view boxText, std::string_view fullText) {
  ++messageState.problems;
  const BackendKind backend = ActiveBackend().kind;
  if (backend != BackendKind::Window) {
    std::string text(fullText.empty() ? boxText : fullText);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::fprintf(stderr, "zire: %s\n", text.c_str());
  }
  if (backend != BackendKind::None) ShowMessage(boxText);
}

bool ProblemShown() {
  return messageState.problems > 0;
}

void ResetProblems() {
  messageState = MessageState{};
}

}  // namespace zire
