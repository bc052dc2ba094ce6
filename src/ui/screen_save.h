// Saved screen areas: four numbered slots for small pop-ups, and the whole screen kept in
// three horizontal bands under a base name for full-screen pop-ups. The bands are kept in
// memory, so saving never fails on a read-only working directory and nothing is left on
// disk when the program ends inside a dialog.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zire {

// Image bytes of a rectangle as GetImage produces them (with their own width and height).
struct ScreenImage {
  std::vector<uint8_t> bytes;
};

struct SaveSlot {
  ScreenImage image;
  bool full = false;
  int left = 0, top = 0;  // where the image was taken, relative to the viewport of then
};

// Everything saved: slots 1..4 (index 0..3) and the band images by name (base + "_1", ...).
struct SavedScreens {
  std::array<SaveSlot, 4> slots;
  std::map<std::string, ScreenImage, std::less<>> bands;
};

SavedScreens& Saved();
void ResetSavedScreens();

// Saves the rectangle (relative to the current viewport) in slot 1..4; other numbers save
// nothing. Saving into a full slot replaces its image.
void SaveArea(int x1, int y1, int x2, int y2, int slot);
// Puts the slot's image back with its top left at (x, y) and empties the slot. An empty slot
// puts nothing back.
void RestoreArea(int x, int y, int slot);

ScreenImage GrabImage(int x1, int y1, int x2, int y2);
void WriteImage(ScreenImage& image, std::string_view name);  // keeps it under the name
ScreenImage ReadImage(std::string_view name);         // what WriteImage kept; empty when nothing
void PutImageBack(int x, int y, ScreenImage& image);  // plain copy; releases the bytes

// The three bands (0, 0)-(639, 160), (0, 161)-(639, 320), (0, 321)-(639, 479) of the current
// viewport under base + "_1", "_2", "_3".
void SaveScreenToFiles(std::string_view base);
void LoadScreenFromFiles(std::string_view base);
void DeleteScreenFiles(std::string_view base);

}  // namespace zire
