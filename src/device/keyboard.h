// Keyboard: a key is an int. A code-page-437 character is its byte (0..255); the keys
// without a character that the program reads by name (arrows, Page Up/Down, Home, End,
// F1..F12) have codes from 256 on, so that no reader of characters can take one of them for
// a character.
#pragma once

namespace zire {

// The keys without a printable character that the program reads, by their codes.
enum Key : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kFirstSpecialKey = 256,
  kKeyUp = kFirstSpecialKey,
  kKeyDown,
  kKeyLeft,
  kKeyRight,
  kKeyPageUp,
  kKeyPageDown,
  kKeyHome,
  kKeyEnd,
  kKeyF1,
  kKeyF12 = kKeyF1 + 11,
};

// A code-page-437 character (not one of the special keys above 255).
inline bool IsCharacterKey(int key) {
  return key >= 0 && key < kFirstSpecialKey;
}

bool KeyPressed();  // a key is waiting
int ReadKey();      // the next key; waits for one

}  // namespace zire
