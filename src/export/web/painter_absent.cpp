// The painter in the browser build: there is no cairo in the browser, so pictures to publish
// are made by the desktop program (`zire --export`); the panel entry says so. The static front
// of the desktop build links it too, as it never exports (it hands --export to zire-session).
#include "export/painter_module.h"

namespace zire {

namespace {

constexpr const char* kNotHere =
    "pictures are exported by the desktop program (zire --export), not in the browser";

}  // namespace

bool PainterAvailable(std::string* why) {
  if (why) *why = kNotHere;
  return false;
}

bool PaintSketch(const Sketch&, PictureFormat, int, int, std::string*, std::string* error) {
  if (error) *error = kNotHere;
  return false;
}

}  // namespace zire
