// The headless backend: input lines from a script, taken whenever the program polls; time
// is virtual, so Delay and waits pass at once.
#include "device/headless/script.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "device/backend.h"        // AttachBackend
#include "device/input.h"          // Input(), InputClosed
#include "device/script_player.h"  // ScriptPlayer, LoadScript, PlayNext

namespace zire::headless {

namespace {

script::ScriptPlayer player;  // the script of the headless backend
int64_t virtualMs = 0;

}  // namespace

void Pump(bool waiting) {
  if (!waiting) return;
  std::string error;
  switch (script::PlayNext(player, &error)) {
    case script::PlayResult::Input:
      return;
    case script::PlayResult::Failed:
      std::fprintf(stderr, "%s\n", error.c_str());
      Input().failed = true;
      throw InputClosed{};
    case script::PlayResult::Exhausted:
      throw InputClosed{};
  }
}

void Delay(int ms) {
  virtualMs += ms;
}

int64_t VirtualMs() {
  return virtualMs;
}

}  // namespace zire::headless

namespace zire {

bool StartHeadless(const std::filesystem::path& scriptPath, std::string* error) {
  headless::player = script::ScriptPlayer{};
  headless::virtualMs = 0;
  AttachBackend({.kind = BackendKind::Headless,
                 .pump = headless::Pump,
                 .delay = headless::Delay,
                 .clockMs = headless::VirtualMs,
                 .stop = StopHeadless});
  if (scriptPath.empty()) return true;
  auto in = std::make_unique<std::ifstream>(scriptPath);
  if (!*in) {
    if (error) *error = "cannot read script " + scriptPath.string();
    return false;
  }
  script::LoadScript(headless::player, std::move(in), scriptPath.string());
  return true;
}

void StopHeadless() {
  DetachBackend();
}

}  // namespace zire
