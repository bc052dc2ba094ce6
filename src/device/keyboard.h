// Keyboard: keys arrive as code-page-437 bytes.
#pragma once

#include <cstdint>

namespace zire {

// The keys without a printable character that the program reads, by their codes.
enum Key : uint8_t { kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27 };

bool KeyPressed();  // a key is waiting
uint8_t ReadKey();  // the next key; waits for one

}  // namespace zire
