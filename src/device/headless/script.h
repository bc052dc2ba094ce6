// The headless backend: input from a script, time virtual.
#pragma once

#include <string>
#include <string_view>

namespace zire::headless {

void Pump(bool waiting);
void Delay(int ms);  // advances the virtual clock
int64_t VirtualMs();

// One script line applied; false with a message for a line it cannot read.
bool ApplyLine(std::string_view line, std::string* error);

}  // namespace zire::headless
