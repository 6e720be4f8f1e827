/*
 * Describes the pixel formats of surfaces and answers questions about them. FormatOf gives a
 * layout's description, LayoutOf searches kLayouts for the layout whose description fits, and bit
 * counts, alpha and pitch are derived from the same descriptions. No state changes here. A new
 * layout needs an entry in kLayouts and a case in FormatOf, which otherwise returns an empty
 * format of 0 bits per pixel; the palette, depth and renderable tests may need it too.
 */
#include "platform/ddraw/PixelLayout.h"

#include <array>

namespace platform::ddraw {
namespace {

using Flag = PixelFormatFlag;

constexpr std::array kLayouts{
    PixelLayout::R5G6B5, PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4,
    PixelLayout::R8G8B8, PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8, PixelLayout::L8,
    PixelLayout::P4,     PixelLayout::P8,       PixelLayout::D16,      PixelLayout::X8D24,
};

// Without an alpha mask the AlphaPixels flag stays clear, which is how LayoutOf tells X1R5G5B5
// from A1R5G5B5, whose colour masks are equal.
PixelFormat Rgb(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 0) {
    PixelFormat format;
    format.flags = Flag::Rgb | (alpha != 0 ? Flag::AlphaPixels : 0);
    format.bitCount = bits;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    format.alphaMask = alpha;
    return format;
}

// Flags that change what the masks mean; a format with any of them that is not listed is refused.
constexpr uint32_t kKindFlags = Flag::Alpha | Flag::FourCC | Flag::Palette4 | Flag::PaletteTo8 | Flag::Palette8 |
                                Flag::ZBuffer | Flag::Palette1 | Flag::Palette2 | Flag::Luminance |
                                Flag::BumpLuminance | Flag::BumpDuDv;

} // namespace

PixelFormat FormatOf(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::R5G6B5:
            return Rgb(16, 0xF800, 0x07E0, 0x001F);
        case PixelLayout::X1R5G5B5:
            return Rgb(16, 0x7C00, 0x03E0, 0x001F);
        case PixelLayout::A1R5G5B5:
            return Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
        case PixelLayout::A4R4G4B4:
            return Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
        case PixelLayout::R8G8B8:
            return Rgb(24, 0xFF0000, 0x00FF00, 0x0000FF);
        case PixelLayout::X8R8G8B8:
            return Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF);
        case PixelLayout::A8R8G8B8:
            return Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000);
        case PixelLayout::L8: {
            PixelFormat format;
            format.flags = Flag::Luminance;
            format.bitCount = 8;
            format.redMask = 0xFF;
            return format;
        }
        case PixelLayout::P4:
        case PixelLayout::P8: {
            PixelFormat format;
            format.flags = Flag::Rgb | (layout == PixelLayout::P4 ? Flag::Palette4 : Flag::Palette8);
            format.bitCount = layout == PixelLayout::P4 ? 4 : 8;
            return format;
        }
        case PixelLayout::D16:
        case PixelLayout::X8D24: {
            PixelFormat format;
            format.flags = Flag::ZBuffer;
            format.bitCount = layout == PixelLayout::D16 ? 16 : 32;
            // X8D24 keeps its depth in the low 24 bits of a 32-bit pixel; the top byte is outside
            // the mask.
            format.depthMask = layout == PixelLayout::D16 ? 0xFFFF : 0xFFFFFF;
            return format;
        }
    }
    return {};
}

std::optional<PixelLayout> LayoutOf(const PixelFormat& format) {
    // Compared field by field against each layout's own description, so that a stray mask bit or flag never
    // passes for a format the surfaces cannot hold.
    const uint32_t kind = format.flags & kKindFlags;
    // AlphaPixels is not among the kind flags, so it is compared on its own, and only for layouts
    // matched by channel masks.
    const bool alpha = (format.flags & Flag::AlphaPixels) != 0;
    for (const PixelLayout layout : kLayouts) {
        const PixelFormat known = FormatOf(layout);
        if (kind != (known.flags & kKindFlags) || format.bitCount != known.bitCount) {
            continue;
        }
        // Palettised pixels are indices, so kind and size settle the match and masks are not
        // looked at; a depth format must also have the exact depth mask.
        if (IsPalettised(layout) || IsDepth(layout)) {
            if (IsDepth(layout) && format.depthMask != known.depthMask) {
                continue;
            }
            return layout;
        }
        const bool knownAlpha = (known.flags & Flag::AlphaPixels) != 0;
        // The alpha mask counts only when the flag announces alpha; without the flag its value is
        // ignored.
        if (alpha == knownAlpha && format.redMask == known.redMask && format.greenMask == known.greenMask &&
            format.blueMask == known.blueMask && (!alpha || format.alphaMask == known.alphaMask)) {
            return layout;
        }
    }
    return std::nullopt;
}

uint32_t BitsPerPixel(PixelLayout layout) {
    return FormatOf(layout).bitCount;
}

bool IsPalettised(PixelLayout layout) {
    return layout == PixelLayout::P4 || layout == PixelLayout::P8;
}

bool IsDepth(PixelLayout layout) {
    return layout == PixelLayout::D16 || layout == PixelLayout::X8D24;
}

bool HasAlpha(PixelLayout layout) {
    return FormatOf(layout).alphaMask != 0;
}

bool IsRenderable(PixelLayout layout) {
    return !IsPalettised(layout) && !IsDepth(layout) && layout != PixelLayout::L8;
}

uint32_t PitchFor(PixelLayout layout, uint32_t width) {
    // The product is taken in 64 bits because width times 32 can exceed 32 bits. Adding 7 rounds
    // partial bytes up: three P4 pixels are 12 bits, so 2 bytes, padded to 4; five R8G8B8 pixels
    // are 15 bytes, padded to 16.
    const uint64_t bytes = (uint64_t{width} * BitsPerPixel(layout) + 7) / 8;
    return static_cast<uint32_t>((bytes + 3) & ~uint64_t{3});
}

std::span<const PixelLayout> AllLayouts() {
    return kLayouts;
}

} // namespace platform::ddraw
