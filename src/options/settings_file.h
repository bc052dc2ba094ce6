// The configuration file as the user meets it: read at start-up with a message for a file
// that cannot be used, a fresh default file announced, and a message when the file cannot be
// written at the end.
#pragma once

namespace zire {

// Start-up: ReadSettingsFile, its problem in a waiting message, and the default file written
// where it is wanted (WriteDefaultSettings).
void ReadSettings();
// Exit command: SaveSettingsFile; on a failure a waiting message says so and the result is
// false.
bool WriteSettings();
// Writes the default file (completely or not at all), sprinkles 1000 coloured dots, shows
// "ZQSTRC.CFG newly generated! Click Mouse!" and clears the screen. False when the file
// could not be written (the message then says so instead).
bool WriteDefaultSettings();

}  // namespace zire
