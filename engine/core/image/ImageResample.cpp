/*
 * Scales 32-bit images by averaging the source area under each destination pixel. The average is
 * taken in two nested passes: one routine averages over a span of rows, and the sample it takes
 * for a row is itself an average over a span of columns. Spans are kept in 16.16 fixed point,
 * while channels are summed as floats from 0 to 1. The creating function allocates the target and
 * first brings sources of other depths to 32 bits.
 */
#include "engine/core/image/ImageResample.h"

#include "engine/core/base/EngineError.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::int32_t kFixedShift = 16;
constexpr std::int64_t kFixedOne = std::int64_t{1} << kFixedShift;
constexpr float kToFraction = 1.0f / float(kFixedOne);
constexpr float kChannelScale = 255.0f;
constexpr float kToUnit = 1.0f / kChannelScale;
constexpr std::int32_t kChannels = 4;

using Channels = std::array<float, kChannels>;

// Positions need 64 bits, because in 16.16 a side of 32768 pixels already overflows a signed
// 32-bit value.
struct Span {
    std::int64_t start; // 16.16
    std::int64_t end;   // the last unit inside the span
};

void AddWeighted(Channels& sum, const Channels& value, float weight) {
    for (std::int32_t c = 0; c < kChannels; ++c) {
        sum[std::size_t(c)] += value[std::size_t(c)] * weight;
    }
}

// The first and last whole source index of a span, and the edge weights; a span inside one source index is
// that index alone.
template <typename Sample>
Channels AverageOver(const Span& span, std::int32_t last, Sample sample) {
    // Clamping to `last` keeps the samples inside the source.
    const std::int32_t first = std::min(std::int32_t(span.start >> kFixedShift), last);
    const std::int32_t final = std::min(std::int32_t(span.end >> kFixedShift), last);
    if (first == final) {
        return sample(first);
    }
    Channels sum{};
    // Going from 3 pixels to 2, the first span is 0 to 98303: index 0 weighs 1 and index 1 weighs
    // 32767/65536, about a half. The weights add up to the length of the span, which is why that
    // length is the divisor below.
    const std::int64_t firstEdge = (std::int64_t{first} + 1) << kFixedShift;
    AddWeighted(sum, sample(first), float(firstEdge - span.start) * kToFraction);
    for (std::int32_t i = first + 1; i < final; ++i) {
        AddWeighted(sum, sample(i), 1.0f);
    }
    const std::int64_t finalEdge = std::int64_t{final} << kFixedShift;
    AddWeighted(sum, sample(final), float(span.end - finalEdge) * kToFraction);
    const float total = float(span.end - span.start) * kToFraction;
    for (float& channel : sum) {
        channel /= total;
    }
    return sum;
}

Channels PixelChannels(const Image* image, std::int32_t x, std::int32_t y) {
    const std::uint8_t* pixel = image->pixels + std::ptrdiff_t{y} * image->stride + std::ptrdiff_t{x} * kChannels;
    return {float(pixel[0]) * kToUnit, float(pixel[1]) * kToUnit, float(pixel[2]) * kToUnit, float(pixel[3]) * kToUnit};
}

// Source pixels per destination pixel, cut to a whole 16.16 unit: 3 to 2 gives 98304, which is
// 1.5. Equal sides give exactly 65536, so each span then falls within one source index.
std::int64_t StepFor(std::int32_t sourceSide, std::int32_t destinationSide) {
    return std::int64_t(double(kFixedOne) / destinationSide * sourceSide);
}

} // namespace

Image* ImageResample(Image* destination, const Image* source) {
    destination->flags |= source->flags & ImageGammaCorrected;
    const std::int64_t xStep = StepFor(source->width, destination->width);
    const std::int64_t yStep = StepFor(source->height, destination->height);
    std::int64_t y0 = 0;
    for (std::int32_t i = 0; i < destination->height; ++i, y0 += yStep) {
        // The end is one unit short, so that a span closing on a pixel boundary does not reach
        // into the next pixel.
        const Span rows{y0, y0 + yStep - 1};
        std::uint8_t* out = destination->pixels + std::ptrdiff_t{i} * destination->stride;
        std::int64_t x0 = 0;
        for (std::int32_t j = 0; j < destination->width; ++j, x0 += xStep) {
            const Span columns{x0, x0 + xStep - 1};
            const Channels average = AverageOver(rows, source->height - 1, [&](std::int32_t row) {
                return AverageOver(columns, source->width - 1,
                                   [&](std::int32_t column) { return PixelChannels(source, column, row); });
            });
            for (std::int32_t c = 0; c < kChannels; ++c) {
                // Adding 0.5 before the cast rounds to the nearest byte.
                out[j * kChannels + c] = std::uint8_t(kChannelScale * average[std::size_t(c)] + 0.5f);
            }
        }
    }
    return destination;
}

Image* ImageCreateResampled(const Image* source, std::int32_t width, std::int32_t height) {
    // An empty target has no step through the source; it is refused with the error a negative size meets.
    if (width < 1 || height < 1) {
        RaiseCoreError(ErrorOutOfMemory);
        return nullptr;
    }
    Image* result = ImageCreate(width, height, 32);
    if (result == nullptr) {
        return nullptr;
    }
    if (ImageAllocatePixels(result) == nullptr) {
        ImageDestroy(result);
        return nullptr;
    }
    if (source->depth == 32) {
        return ImageResample(result, source);
    }
    Image* full = ImageCreate(source->width, source->height, 32);
    const bool copied = full != nullptr && ImageAllocatePixels(full) != nullptr && ImageCopy(full, source) != nullptr;
    if (copied) {
        ImageResample(result, full);
        // The resampler took the mark from the 32-bit copy, so it is taken here from the source
        // itself.
        result->flags |= source->flags & ImageGammaCorrected;
    }
    // The copy is temporary and goes on success and failure alike.
    if (full != nullptr) {
        ImageDestroy(full);
    }
    if (!copied) {
        ImageDestroy(result);
        return nullptr;
    }
    return result;
}

} // namespace engine
