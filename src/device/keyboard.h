// Keyboard: keys arrive as code-page-437 bytes (Enter 13, Backspace 8, Escape 27).
#pragma once

#include <cstdint>

namespace zire {

bool KeyPressed();  // a key is waiting
uint8_t ReadKey();  // the next key; waits for one

}  // namespace zire
