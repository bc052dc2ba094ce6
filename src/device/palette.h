// Palette: the 256 DAC colour registers (6-bit components) behind the 16 colour indices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zire {

struct DacColor {
  uint8_t r = 0, g = 0, b = 0;  // 0..63 each
  bool operator==(const DacColor&) const = default;
};

// The standard VGA load: register n of the first 64 holds the EGA colour rgbRGB (bits 0-2 two
// thirds of blue, green, red; bits 3-5 one third of each); the others are black.
constexpr std::array<DacColor, 256> StandardDac() {
  std::array<DacColor, 256> dac{};
  for (int n = 0; n < 64; ++n) {
    auto level = [n](int high, int low) {
      return static_cast<uint8_t>(((n >> high) & 1) * 42 + ((n >> low) & 1) * 21);
    };
    dac[static_cast<size_t>(n)] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return dac;
}

struct PaletteState {
  std::array<DacColor, 256> dac = StandardDac();
};

PaletteState& Palette();
void ResetPalette();  // the standard VGA load: registers 0..63 hold the 64 EGA colours

// The DAC register that colour index 0..15 shows (the VGA attribute mapping: 6 -> 20, 8..15
// -> 56..63).
int DacRegisterOf(int colorIndex);
DacColor ReadDacRegister(int reg);
void WriteDacRegister(int reg, DacColor c);
// The 8-bit RGB a colour index shows now, for screenshots and the window.
std::array<uint8_t, 3> RgbOf(int colorIndex);
// Waits for the start of the next display refresh (instant in virtual time).
void WaitRetrace();

}  // namespace zire
