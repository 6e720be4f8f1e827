#pragma once

#include "platform/ddraw/PixelLayout.h"

#include <cstdint>

namespace platform::ddraw {

class Palette;

// Pixel `x` of a row, as the raw value its layout stores (4-bit pixels: the low nibble holds the even pixel).
uint32_t ReadPixel(const uint8_t* row, int32_t x, PixelLayout layout);
void WritePixel(uint8_t* row, int32_t x, PixelLayout layout, uint32_t value);

// A raw colour value as 8-bit A8R8G8B8. Narrow channels widen by repeating their bits, so that narrowing again
// gives the value back; layouts without alpha give 255. Palettised values look up `palette`, whose flags byte is
// the alpha when the palette carries alpha (black when there is no palette).
uint32_t ToArgb(uint32_t value, PixelLayout layout, const Palette* palette = nullptr);
// An A8R8G8B8 colour in a colour layout, each channel cut to its width; unused bits are 0. Palettised and depth
// layouts give 0.
uint32_t FromArgb(uint32_t argb, PixelLayout layout);

} // namespace platform::ddraw
