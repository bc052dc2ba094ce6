// Saved screen areas (see screen_save.h).
#include "ui/screen_save.h"

#include <algorithm>  // std::min

#include "device/graphics.h"  // ImageSize, GetImage, PutImage
#include "device/mouse.h"     // HideMouse, ShowMouse

namespace zire {

namespace {

SavedScreens savedScreens;

SaveSlot* SlotOf(int slot) {
  if (slot < 1 || slot > 4) return nullptr;
  return &savedScreens.slots[static_cast<size_t>(slot - 1)];
}

struct Band {
  int top, bottom;
  const char* suffix;
};
constexpr std::array<Band, 3> kBands = {{{0, 160, "_1"}, {161, 320, "_2"}, {321, 479, "_3"}}};

std::string BandName(std::string_view base, const Band& band) {
  return std::string(base) + band.suffix;
}

}  // namespace

SavedScreens& Saved() {
  return savedScreens;
}

void ResetSavedScreens() {
  savedScreens = SavedScreens{};
}

void SaveArea(int x1, int y1, int x2, int y2, int slot) {
  SaveSlot* saved = SlotOf(slot);
  if (!saved) return;
  HideMouse();
  saved->image.bytes.clear();
  saved->image.bytes.reserve(ImageSize(x1, y1, x2, y2));
  GetImage(x1, y1, x2, y2, saved->image.bytes);
  saved->full = true;
  saved->left = std::min(x1, x2);
  saved->top = std::min(y1, y2);
  ShowMouse();
}

void RestoreArea(int x, int y, int slot) {
  SaveSlot* saved = SlotOf(slot);
  if (!saved || !saved->full) return;
  HideMouse();
  PutImageBack(x, y, saved->image);
  saved->full = false;
  ShowMouse();
}

ScreenImage GrabImage(int x1, int y1, int x2, int y2) {
  ScreenImage image;
  image.bytes.reserve(ImageSize(x1, y1, x2, y2));
  GetImage(x1, y1, x2, y2, image.bytes);
  return image;
}

void WriteImage(ScreenImage& image, std::string_view name) {
  auto& kept = savedScreens.bands[std::string(name)];
  kept.bytes = std::move(image.bytes);
  image.bytes.clear();
}

ScreenImage ReadImage(std::string_view name) {
  auto found = savedScreens.bands.find(name);
  return found == savedScreens.bands.end() ? ScreenImage{} : found->second;
}

void PutImageBack(int x, int y, ScreenImage& image) {
  if (!image.bytes.empty()) PutImage(x, y, image.bytes);
  image.bytes = {};
}

void SaveScreenToFiles(std::string_view base) {
  HideMouse();
  for (const Band& band : kBands) {
    ScreenImage image = GrabImage(0, band.top, 639, band.bottom);
    WriteImage(image, BandName(base, band));
  }
  ShowMouse();
}

void LoadScreenFromFiles(std::string_view base) {
  HideMouse();
  for (const Band& band : kBands) {
    ScreenImage image = ReadImage(BandName(base, band));
    PutImageBack(0, band.top, image);
  }
  ShowMouse();
}

void DeleteScreenFiles(std::string_view base) {
  for (const Band& band : kBands) savedScreens.bands.erase(BandName(base, band));
}

}  // namespace zire
