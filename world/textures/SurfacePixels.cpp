/*
 * Reads and writes single surface pixels of 2 or 4 bytes, converts to and from RGB565, and fills a
 * whole surface from a picture. WritePictureToSurface takes the channel layout from the surface's
 * format, then passes each picture pixel through ComposeTexel and stores the result with
 * WriteSurfacePixel. The layout is handed back to the caller, who needs it to read the pixels
 * later.
 */
#include "world/textures/SurfacePixels.h"

#include "platform/ddraw/Surface.h"

#include <cstring>

namespace {

constexpr std::int32_t kWideBytes = 4;
constexpr std::int32_t kNarrowBytes = 2;
constexpr std::uint32_t kFull = 0xFF;

} // namespace

std::uint32_t ReadSurfacePixel(const std::uint8_t* row, std::int32_t x, std::int32_t bytesPerPixel) {
    if (bytesPerPixel == kWideBytes) {
        std::uint32_t value = 0;
        // Copying the bytes avoids a cast to a wider pointer, which would need an aligned address.
        std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * kWideBytes, sizeof value);
        return value;
    }
    std::uint16_t value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * kNarrowBytes, sizeof value);
    return value;
}

void WriteSurfacePixel(std::uint8_t* row, std::int32_t x, std::int32_t bytesPerPixel, std::uint32_t value) {
    if (bytesPerPixel == kWideBytes) {
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * kWideBytes, &value, sizeof value);
        return;
    }
    // Only the low 16 bits fit in a narrow pixel.
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(row + static_cast<std::ptrdiff_t>(x) * kNarrowBytes, &narrow, sizeof narrow);
}

// Drops the low bits of each channel: (200, 100, 50) becomes 0xCB26. The inputs must not exceed
// 255, since blue is shifted without a mask.
std::uint16_t ToRgb565(std::uint32_t red8, std::uint32_t green8, std::uint32_t blue8) {
    return static_cast<std::uint16_t>((red8 & 0xF8) << 8 | (green8 & 0xFC) << 3 | blue8 >> 3);
}

// The dropped bits come back as 0, so 0xCB26 gives (200, 100, 48) and white 0xFFFF gives (248,
// 252, 248). The top byte stays 0.
std::uint32_t FromRgb565(std::uint16_t pixel) {
    const std::uint32_t red = (pixel >> 11 & 0x1F) * 8;
    const std::uint32_t green = (pixel >> 5 & 0x3F) * 4;
    const std::uint32_t blue = (pixel & 0x1F) * 8;
    return red << 16 | green << 8 | blue;
}

std::uint32_t ComposeTexel(std::uint32_t pixel, std::int32_t flags, const ChannelLayout& layout, bool narrow) {
    const std::uint32_t red = pixel >> 16 & kFull;
    const std::uint32_t green = pixel >> 8 & kFull;
    const std::uint32_t blue = pixel & kFull;
    constexpr std::int32_t kWhiteWithRedAlpha = TextureLoadFlag::RedAlpha | TextureLoadFlag::AlphaFormat;
    // Both flags must be set; with just one of them the pixel keeps its own colour.
    if ((flags & kWhiteWithRedAlpha) == kWhiteWithRedAlpha) {
        // The alpha takes the red value at the red field's width.
        return layout.red.Put(kFull) | layout.green.Put(kFull) | layout.blue.Put(kFull) |
               (layout.alpha.bits == 0 ? 0 : layout.red.Reduce(red) << layout.alpha.lowest);
    }
    std::uint32_t texel = layout.red.Put(red) | layout.green.Put(green) | layout.blue.Put(blue);
    // The test is on the reduced channels, so a nearly black pixel counts as black: with five bits
    // a channel, 7 reduces to 0 and leaves the alpha clear, while 8 reduces to 1 and sets it.
    const bool anyChannel =
        layout.red.Reduce(red) != 0 || layout.green.Reduce(green) != 0 || layout.blue.Reduce(blue) != 0;
    if (narrow && (flags & TextureLoadFlag::OneBitAlpha) != 0 && anyChannel) {
        texel |= layout.alpha.Put(kFull);
    }
    return texel;
}

bool WritePictureToSurface(platform::ddraw::Surface& surface, const TexturePicture& picture, std::int32_t flags,
                           ChannelLayout& layout) {
    platform::ddraw::SurfaceDesc desc;
    if (platform::ddraw::Failed(surface.GetSurfaceDesc(desc))) {
        return false;
    }
    const std::uint32_t bits = desc.pixelFormat.bitCount;
    // Other depths are refused before the layout is changed or the surface locked.
    if (bits != 16 && bits != 32) {
        return false;
    }
    const std::int32_t bytes = bits == 32 ? kWideBytes : kNarrowBytes;
    layout = ChannelLayout::Of(desc.pixelFormat);
    platform::ddraw::SurfaceDesc locked;
    if (platform::ddraw::Failed(surface.Lock(nullptr, locked, platform::ddraw::LockFlag::Wait))) {
        return false;
    }
    const auto width = static_cast<std::int32_t>(desc.width);
    const auto height = static_cast<std::int32_t>(desc.height);
    for (std::int32_t y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(locked.surface) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (std::int32_t x = 0; x < width; ++x) {
            // The surface's size rules the loop: a larger picture is cut at the right and bottom,
            // and a smaller one leaves the rest of the surface 0.
            const bool inside = x < picture.width && y < picture.height;
            const std::uint32_t texel =
                inside ? ComposeTexel(picture.At(x, y), flags, layout, bytes == kNarrowBytes) : 0;
            WriteSurfacePixel(row, x, bytes, texel);
        }
    }
    surface.Unlock(nullptr);
    return true;
}
