/*
 * Resizes and averages texels with three independent functions that share no state: one copies
 * between two locked textures, one mixes two packed texels, and one shrinks an unpacked picture.
 * The averages split a pixel into channels first, because a sum over whole pixels would carry from
 * one channel into its neighbour.
 */
#include "world/textures/TextureTools.h"

#include "world/textures/ManagedTexture.h"
#include "world/textures/SurfacePixels.h"

namespace {

// The division truncates: channel values 5 and 8 give 6.
std::uint32_t Average(std::uint32_t a, std::uint32_t b, const ChannelField& field) {
    return field.Put((field.Get(a) + field.Get(b)) / 2);
}

std::uint32_t Channel(std::uint32_t pixel, std::int32_t shift) {
    return pixel >> shift & 0xFF;
}

} // namespace

bool ResampleTexture(ManagedTexture& from, ManagedTexture& to) {
    const std::int32_t bytes = from.BytesPerPixel();
    // Texels are copied as raw bits, so only their size is compared; the channel layouts of both
    // textures should agree for the colours to stay the same.
    if (bytes != to.BytesPerPixel() || to.width < 1 || to.height < 1) {
        return false;
    }
    const std::uint8_t* source = from.Lock();
    if (source == nullptr) {
        return false;
    }
    std::uint8_t* target = to.Lock();
    if (target == nullptr) {
        // The source is already locked at this point and has to be unlocked before leaving.
        from.Unlock();
        return false;
    }
    for (std::int32_t y = 0; y < to.height; ++y) {
        // Truncation keeps the index below from.height, as y stays below to.height. Going from 2
        // rows to 4, target rows 0 to 3 read source rows 0, 0, 1, 1; columns work the same way.
        const std::int32_t sourceY = y * from.height / to.height;
        const std::uint8_t* sourceRow = source + static_cast<std::ptrdiff_t>(sourceY) * from.lockDesc.pitch;
        std::uint8_t* targetRow = target + static_cast<std::ptrdiff_t>(y) * to.lockDesc.pitch;
        for (std::int32_t x = 0; x < to.width; ++x) {
            WriteSurfacePixel(targetRow, x, bytes, ReadSurfacePixel(sourceRow, x * from.width / to.width, bytes));
        }
    }
    to.Unlock();
    from.Unlock();
    return true;
}

std::uint16_t BlendTexels(std::uint16_t first, std::uint16_t second, const ChannelLayout& layout) {
    return static_cast<std::uint16_t>(Average(first, second, layout.red) | Average(first, second, layout.green) |
                                      Average(first, second, layout.blue) | Average(first, second, layout.alpha));
}

std::vector<std::uint32_t> HalvePicture(const std::vector<std::uint32_t>& pixels, std::int32_t width,
                                        std::int32_t height) {
    // Halving rounds down, so 2 * x + 1 stays inside the row: a width of 5 gives 2 pixels, made
    // from columns 0 to 3. A side of 1 gives an empty result.
    const std::int32_t halfWidth = width / 2;
    const std::int32_t halfHeight = height / 2;
    std::vector<std::uint32_t> half;
    half.reserve(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight));
    // There is no range check here, so `pixels` must hold at least width * height entries.
    const auto at = [&](std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    for (std::int32_t y = 0; y < halfHeight; ++y) {
        for (std::int32_t x = 0; x < halfWidth; ++x) {
            const std::uint32_t block[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                            at(2 * x + 1, 2 * y + 1)};
            std::uint32_t pixel = 0;
            for (const std::int32_t shift : {16, 8, 0}) {
                const std::uint32_t sum = Channel(block[0], shift) + Channel(block[1], shift) +
                                          Channel(block[2], shift) + Channel(block[3], shift);
                // Dividing before the shift drops the remainder inside the channel: 10, 20, 30 and
                // 41 add up to 101 and give 25.
                pixel |= sum / 4 << shift;
            }
            half.push_back(pixel);
        }
    }
    return half;
}
