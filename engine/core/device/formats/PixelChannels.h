#pragma once

#include "engine/core/image/Image.h"
#include "platform/ddraw/PixelFormat.h"

#include <cstdint>

namespace engine {

// Where one colour channel sits in a pixel: its mask, the shift that takes an 8-bit value there (left when
// positive, right when negative), and its width in bits.
struct ChannelShift {
    std::uint32_t mask;
    std::int32_t shift;
    std::int32_t bits;
};

// The channels of a pixel format. Alpha counts only when the format says it has alpha pixels.
struct PixelChannels {
    ChannelShift red;
    ChannelShift green;
    ChannelShift blue;
    ChannelShift alpha;
};

PixelChannels ChannelSetUp(const platform::ddraw::PixelFormat& format);

// The darkest value each channel of a given width may have before the device's colour key takes it, indexed by
// the width.
struct KeyThresholds {
    std::uint32_t red[32];
    std::uint32_t green[32];
    std::uint32_t blue[32];
};

// 8 for every width but 8 bits, which take 1.
KeyThresholds InitialKeyThresholds();
// Raises the thresholds at the widths of `channels`' red, green and blue to at least the values given.
void RaiseKeyThresholds(KeyThresholds& thresholds, const PixelChannels& channels, std::uint32_t red,
                        std::uint32_t green, std::uint32_t blue);

// The colour's channels in their places, as they are.
std::uint32_t PlacePixel(const PixelChannels& channels, Rgba color);
// Packs a colour with the colour-key convention of formats without alpha: a pixel of alpha 127 or less becomes
// black, which is the key, and an opaque near-black one is lifted to the thresholds so that it never becomes
// the key.
std::uint32_t PackPixel(const PixelChannels& channels, const KeyThresholds& thresholds, Rgba color);
// The inverse; a keyed pixel (no colour bits in a format without alpha, or alpha 0) comes back as 0, 0, 0, 0.
Rgba UnpackPixel(const PixelChannels& channels, std::uint32_t pixel);

} // namespace engine
