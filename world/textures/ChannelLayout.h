#pragma once

#include "platform/ddraw/PixelFormat.h"

#include <cstdint>

// Where one channel sits in a surface's pixel: its lowest bit and how many bits it has.
struct ChannelField {
    std::int32_t bits = 0;
    std::int32_t lowest = 0;

    static ChannelField Of(std::uint32_t mask);
    // An 8-bit value reduced to the field (its low bits dropped) and put in place.
    std::uint32_t Put(std::uint32_t value8) const;
    // The field of `pixel` widened to 8 bits (the new low bits 0).
    std::uint32_t Get(std::uint32_t pixel) const;
    std::uint32_t Reduce(std::uint32_t value8) const;
};

struct ChannelLayout {
    ChannelField red;
    ChannelField green;
    ChannelField blue;
    ChannelField alpha;

    static ChannelLayout Of(const platform::ddraw::PixelFormat& format);
};
