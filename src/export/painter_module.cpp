// Loading the painter module (see painter_module.h): libzire_export.so beside the program,
// opened and its entry found once a run; kept open for the rest of it.
#include "export/painter_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace zire {

namespace {

struct PainterModule {
  PaintSketchEntry paint = nullptr;
  std::string error;  // why `paint` is missing
};

std::string Why() {
  const char* why = dlerror();
  return std::string("cannot export pictures: ") + (why != nullptr ? why : "unknown error");
}

PainterModule LoadPainterModule() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path module = program.parent_path() / "libzire_export.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, Why()};
  auto paint = reinterpret_cast<PaintSketchEntry>(dlsym(handle, kPaintSketchEntry));
  if (paint == nullptr) return {nullptr, Why()};
  return {paint, ""};
}

const PainterModule& Painter() {
  static const PainterModule module = LoadPainterModule();
  return module;
}

}  // namespace

bool PainterAvailable(std::string* why) {
  if (Painter().paint != nullptr) return true;
  if (why) *why = Painter().error;
  return false;
}

bool PaintSketch(const Sketch& sketch, PictureFormat format, int width, int height,
                 std::string* bytes, std::string* error) {
  const PainterModule& module = Painter();
  if (module.paint == nullptr) {
    if (error) *error = module.error;
    return false;
  }
  return module.paint(sketch, format, width, height, bytes, error);
}

}  // namespace zire
