// Text and number entry: one prompt window with a prompt in light magenta and an input field
// to its right; the user types characters of an allowed set and ends with Enter or the right
// mouse button. Coordinates are relative to the current viewport, which the caller sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/text_format.h"  // IntText, RealText, ... used to build prompts

namespace zire {

// The characters a prompt takes (after a to z became A to Z).
inline constexpr std::string_view kTextChars =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ: .,;_/\\%$\x15"
    "&#*~^+-!?=(){}[]";
inline constexpr std::string_view kRealChars = "+-.0123456789";
inline constexpr std::string_view kIntegerChars = "+-0123456789";

// Characters the field beside a prompt of `promptLength` characters holds: 46 - L.
int FieldCapacity(int promptLength);

// Reads keys into the field beside `prompt` until Enter or the right button; returns the
// text cut to `maxLength`.
std::string EditLine(std::string_view prompt, std::string_view allowed, int maxLength);

// The prompt window: the answer, or the default for an empty answer.
std::string AskText(std::string_view prompt, std::string_view defaultText, int maxLength);
double AskReal(std::string_view prompt, double defaultValue);

// A typed number as a single: a row of digits too long for one stays the largest single
// instead of overflowing it.
float ToSingle(double v);
int16_t AskInteger(std::string_view prompt, int16_t defaultValue);

// Typed numbers: optional sign, digits (a real with at most one point); anything else is 0.
// An integer outside -32768..32767 keeps only its low 16 bits.
double TextToReal(std::string_view text);
int16_t TextToInteger(std::string_view text);

}  // namespace zire
