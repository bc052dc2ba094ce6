// Typed text as the screen's font knows it: UTF-8 text input decoded, and each character
// mapped to its code-page-437 byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zire {

// The code-page-437 byte of a typed character; nullopt when the code page has no glyph.
std::optional<uint8_t> Cp437Of(char32_t c);

// Next code point of UTF-8 `text` from `pos`; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& pos);

}  // namespace zire
