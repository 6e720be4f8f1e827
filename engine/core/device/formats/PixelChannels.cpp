/*
 * Converts colours for pixel formats known only by their channel masks. ChannelSetUp measures the
 * masks once, and the resulting shifts and widths drive both packing and unpacking. PackPixel also
 * consults a table of thresholds, indexed by channel width, to keep opaque dark colours apart from
 * the colour key; the table starts at fixed values and can only be raised.
 */
#include "engine/core/device/formats/PixelChannels.h"

#include <bit>
#include <initializer_list>

namespace engine {
namespace {

using platform::ddraw::PixelFormatFlag;

// The shift lines up bit 7 of a value with the mask's top bit. For the mask 0xF800 the top bit is
// 15, giving shift 8 and 5 bits; for 0x001F it is 4, giving shift -3. An empty mask has width 0
// and lets nothing through.
ChannelShift ShiftOf(std::uint32_t mask) {
    const std::int32_t top = mask == 0 ? 0 : 31 - std::countl_zero(mask);
    return {mask, top - 7, std::popcount(mask)};
}

std::uint32_t Place(const ChannelShift& channel, std::uint32_t value) {
    const std::uint32_t moved = channel.shift >= 0 ? value << channel.shift : value >> -channel.shift;
    // The mask cuts off the bits that the channel has no room for: 255 shifted by 8 is 0xFF00, and
    // 0xF800 remains.
    return moved & channel.mask;
}

std::uint8_t Take(const ChannelShift& channel, std::uint32_t pixel) {
    // Masking comes before the shift so that neighbouring channels do not leak into the result.
    // 0x1F with shift -3 comes back as 0xF8.
    const std::uint32_t bits = pixel & channel.mask;
    return static_cast<std::uint8_t>(channel.shift >= 0 ? bits >> channel.shift : bits << -channel.shift);
}

} // namespace

PixelChannels ChannelSetUp(const platform::ddraw::PixelFormat& format) {
    // Without the flag the alpha mask is ignored, and a zero mask then stands for a format without
    // alpha.
    const bool alpha = (format.flags & PixelFormatFlag::AlphaPixels) != 0;
    return {ShiftOf(format.redMask), ShiftOf(format.greenMask), ShiftOf(format.blueMask),
            alpha ? ShiftOf(format.alphaMask) : ChannelShift{0, 0, 0}};
}

KeyThresholds InitialKeyThresholds() {
    KeyThresholds thresholds{};
    for (std::uint32_t* table : {thresholds.red, thresholds.green, thresholds.blue}) {
        for (std::int32_t bits = 0; bits < 32; ++bits) {
            // A 5-bit channel loses the three low bits of a value, so 8 is the smallest that
            // leaves a bit set, while 7 would become 0. An 8-bit channel loses nothing, so 1 is
            // enough.
            table[bits] = bits == 8 ? 1 : 8;
        }
    }
    return thresholds;
}

void RaiseKeyThresholds(KeyThresholds& thresholds, const PixelChannels& channels, std::uint32_t red,
                        std::uint32_t green, std::uint32_t blue) {
    const struct {
        std::uint32_t* table;
        std::int32_t bits;
        std::uint32_t value;
    } raises[] = {{thresholds.red, channels.red.bits, red},
                  {thresholds.green, channels.green.bits, green},
                  {thresholds.blue, channels.blue.bits, blue}};
    for (const auto& raise : raises) {
        // Masking with 31 keeps the index inside the 32 entries.
        std::uint32_t& entry = raise.table[raise.bits & 31];
        entry = entry > raise.value ? entry : raise.value;
    }
}

std::uint32_t PlacePixel(const PixelChannels& channels, Rgba color) {
    return Place(channels.red, color.red) | Place(channels.green, color.green) | Place(channels.blue, color.blue) |
           Place(channels.alpha, color.alpha);
}

std::uint32_t PackPixel(const PixelChannels& channels, const KeyThresholds& thresholds, Rgba color) {
    Rgba packed = color;
    const std::uint32_t redFloor = thresholds.red[channels.red.bits & 31];
    const std::uint32_t greenFloor = thresholds.green[channels.green.bits & 31];
    const std::uint32_t blueFloor = thresholds.blue[channels.blue.bits & 31];
    // The colour is lifted only when all three channels are below their floors. With the initial
    // thresholds, an opaque 3, 3, 3 in a 565 format becomes 8, 8, 8 and packs to 0x0841.
    if (color.alpha > 127 && color.red < redFloor && color.green < greenFloor && color.blue < blueFloor) {
        packed = {std::uint8_t(redFloor), std::uint8_t(greenFloor), std::uint8_t(blueFloor), color.alpha};
    } else if (color.alpha <= 127 && channels.alpha.mask == 0) {
        // Only formats without alpha bits are blackened; the others keep the colour next to its
        // alpha.
        packed = {0, 0, 0, color.alpha};
    }
    return PlacePixel(channels, packed);
}

Rgba UnpackPixel(const PixelChannels& channels, std::uint32_t pixel) {
    const std::uint32_t alpha = pixel & channels.alpha.mask;
    const std::uint32_t colourBits = channels.red.mask | channels.green.mask | channels.blue.mask;
    // Only colour bits are tested in a format without alpha, so leftover bits in its unused part
    // do not matter.
    const bool keyed = channels.alpha.mask != 0 ? alpha == 0 : (pixel & colourBits) == 0;
    if (keyed) {
        return {0, 0, 0, 0};
    }
    // A single alpha bit that is set means opaque.
    const bool opaque = channels.alpha.mask == 0 || channels.alpha.bits == 1;
    // Taken as it is, a single alpha bit would unpack to 128, hence the fixed 255.
    return {Take(channels.red, pixel), Take(channels.green, pixel), Take(channels.blue, pixel),
            opaque ? std::uint8_t{255} : Take(channels.alpha, alpha)};
}

} // namespace engine
