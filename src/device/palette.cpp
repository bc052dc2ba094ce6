// Palette (see palette.h).
#include "device/palette.h"

#include "device/input.h"

namespace zire {

namespace {

PaletteState paletteState;

// The 16 colour indices of the VGA 16-colour modes point at these DAC registers.
constexpr int kAttributeMap[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

PaletteState& Palette() {
  return paletteState;
}

void ResetPalette() {
  paletteState = PaletteState{};
}

int DacRegisterOf(int colorIndex) {
  return kAttributeMap[colorIndex & 15];
}

DacColor ReadDacRegister(int reg) {
  return paletteState.dac[reg & 255];
}

void WriteDacRegister(int reg, DacColor c) {
  paletteState.dac[reg & 255] = {static_cast<uint8_t>(c.r & 63), static_cast<uint8_t>(c.g & 63),
                                 static_cast<uint8_t>(c.b & 63)};
}

std::array<uint8_t, 3> RgbOf(int colorIndex) {
  DacColor c = ReadDacRegister(DacRegisterOf(colorIndex));
  auto scale = [](uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); };
  return {scale(c.r), scale(c.g), scale(c.b)};
}

void WaitRetrace() {
  BackendRetrace();
}

}  // namespace zire
