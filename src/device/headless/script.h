// The headless backend: input from a script, time virtual.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zire::headless {

void Pump(bool waiting);
void Delay(int ms);  // advances the virtual clock
int64_t VirtualMs();

}  // namespace zire::headless

namespace zire {

// Starts the script backend: input from the script file (empty path: no input at all).
// False with a reason when the script cannot be read.
bool StartHeadless(const std::filesystem::path& script, std::string* error);
void StopHeadless();

}  // namespace zire
