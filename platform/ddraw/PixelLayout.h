#pragma once

#include "platform/ddraw/PixelFormat.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::ddraw {

// The pixel formats surfaces can hold. Names give channels from the highest bit down; X bits are unused.
enum class PixelLayout {
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    R8G8B8,
    X8R8G8B8,
    A8R8G8B8,
    L8,
    P4,
    P8,
    D16,
    X8D24,
};

// The layout a pixel format describes, or none when surfaces cannot hold it.
std::optional<PixelLayout> LayoutOf(const PixelFormat& format);
PixelFormat FormatOf(PixelLayout layout);

uint32_t BitsPerPixel(PixelLayout layout);
bool IsPalettised(PixelLayout layout);
bool IsDepth(PixelLayout layout);
bool HasAlpha(PixelLayout layout);
// Colour layouts a render target can have.
bool IsRenderable(PixelLayout layout);

// Row length in bytes: whole pixels rounded up to 4 bytes, as the upload and read-back paths assume.
uint32_t PitchFor(PixelLayout layout, uint32_t width);

// Every layout, colour ones first in the order they are offered.
std::span<const PixelLayout> AllLayouts();

} // namespace platform::ddraw
