// The browser backend: the framebuffer drawn into the page's canvas, input from the page's
// events, the browser's clock, and the program's waits kept through Asyncify (a wait hands
// control back to the browser and the program goes on where it stood).
#pragma once

#include <string>

namespace zire {

struct WebOptions {
  // A script of the headless format, played as the input before the page's own: when it ends,
  // the page is told (it shows the screen as an image) and the user's input takes over.
  std::string scriptPath;
};

// Starts the browser backend. False with a reason when the script cannot be read.
bool StartWeb(const WebOptions& options, std::string* error);
void StopWeb();

}  // namespace zire
