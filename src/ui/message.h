// Message boxes at (120, 300), 400 x 40, in the current viewport: one that waits for a click
// or key, one that stays open until it is closed, and short timed messages. Each saves the
// screen under it and puts it back when it closes.
#pragma once

#include <string_view>

namespace zire {

// Waits for a button or a key after a 1000 ms pause; a key that closes it is not read and
// stays waiting for the next reader.
void ShowMessage(std::string_view text);
void OpenMessage(std::string_view text);  // stays until CloseMessage
void CloseMessage();
void FlashMessage(std::string_view text);  // open for 500 ms
void FlashMessageFor(std::string_view text, int milliseconds);
void ShowDone();  // "Done !" for 1000 ms

}  // namespace zire
