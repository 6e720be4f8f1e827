/*
 * Turns channel masks into bit positions and converts between 8-bit channel values and a pixel's
 * own fields. A mask of 0 gives a field of no bits, which reads and writes as 0.
 */
#include "world/textures/ChannelLayout.h"

namespace {

constexpr std::int32_t kByteBits = 8;
constexpr std::int32_t kWordBits = 32;

} // namespace

ChannelField ChannelField::Of(std::uint32_t mask) {
    ChannelField field;
    for (std::int32_t bit = 0; bit < kWordBits; ++bit) {
        if ((mask >> bit & 1U) != 0) {
            // Mask 0x07E0 gives lowest 5 and 6 bits; the bits of a mask are taken to be
            // contiguous.
            if (field.bits == 0) {
                field.lowest = bit;
            }
            ++field.bits;
        }
    }
    return field;
}

std::uint32_t ChannelField::Reduce(std::uint32_t value8) const {
    if (bits == 0) {
        return 0;
    }
    // Five bits turn 200 into 25; ten bits turn 255 into 1020.
    return bits <= kByteBits ? value8 >> (kByteBits - bits) : value8 << (bits - kByteBits);
}

std::uint32_t ChannelField::Put(std::uint32_t value8) const {
    return bits == 0 ? 0 : Reduce(value8) << lowest;
}

std::uint32_t ChannelField::Get(std::uint32_t pixel) const {
    if (bits == 0) {
        return 0;
    }
    // The 64-bit one keeps the shift defined for a field of all 32 bits.
    const auto value = static_cast<std::uint32_t>(pixel >> lowest & ((std::uint64_t{1} << bits) - 1U));
    return bits <= kByteBits ? value << (kByteBits - bits) : value >> (bits - kByteBits);
}

ChannelLayout ChannelLayout::Of(const platform::ddraw::PixelFormat& format) {
    return {ChannelField::Of(format.redMask), ChannelField::Of(format.greenMask), ChannelField::Of(format.blueMask),
            ChannelField::Of(format.alphaMask)};
}
