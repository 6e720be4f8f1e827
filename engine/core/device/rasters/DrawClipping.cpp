/*
 * Cuts a scaled or unscaled draw to a clip rectangle and works out which part of the source still
 * belongs to it. Each axis is handled alone: the destination loses what sticks out at either end,
 * then the source loses the matching share. The sums run in 64 bits and are narrowed only when the
 * result is stored; `out` is left untouched on a false return.
 */
#include "engine/core/device/rasters/DrawClipping.h"

#include <algorithm>

namespace engine {
namespace {

// How much of [start, start + length) lies before and after [low, high).
struct Cut {
    std::int64_t before;
    std::int64_t after;
};

Cut CutSpan(std::int64_t start, std::int64_t length, std::int64_t low, std::int64_t high) {
    // A span from -10 of length 100 against [0, 64) loses 10 before and 26 after.
    return {std::max<std::int64_t>(0, low - start), std::max<std::int64_t>(0, start + length - high)};
}

std::int32_t Narrow(std::int64_t value) {
    return static_cast<std::int32_t>(value);
}

} // namespace

bool ClipScaledDraw(const EngineRect& clip, const EngineRect& destination, const EngineRect& source, ClippedDraw& out) {
    if (destination.width <= 0 || destination.height <= 0 || source.width <= 0 || source.height <= 0) {
        return false;
    }
    const Cut h = CutSpan(destination.x, destination.width, clip.x, std::int64_t{clip.x} + clip.width);
    const Cut v = CutSpan(destination.y, destination.height, clip.y, std::int64_t{clip.y} + clip.height);
    // A destination wholly outside the clip loses more than its own length, so the result drops to
    // 0 or below and is refused.
    const std::int64_t width = std::int64_t{destination.width} - h.before - h.after;
    const std::int64_t height = std::int64_t{destination.height} - v.before - v.after;
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Multiplying before dividing keeps the fraction until the end, and the division rounds down.
    // If a destination 100 wide loses 25 on both sides, a source 10 wide loses 2 on each and keeps
    // 6.
    const std::int64_t left = h.before * source.width / destination.width;
    const std::int64_t top = v.before * source.height / destination.height;
    const std::int64_t sourceWidth = source.width - left - h.after * source.width / destination.width;
    const std::int64_t sourceHeight = source.height - top - v.after * source.height / destination.height;
    if (sourceWidth <= 0 || sourceHeight <= 0) {
        return false;
    }
    out.destination = {Narrow(destination.x + h.before), Narrow(destination.y + v.before), Narrow(width),
                       Narrow(height)};
    out.source = {Narrow(source.x + left), Narrow(source.y + top), Narrow(sourceWidth), Narrow(sourceHeight)};
    return true;
}

bool ClipDraw(const EngineRect& clip, const EngineRect& destination, EnginePoint sourceOrigin, ClippedDraw& out) {
    // Equal sizes make the scale 1, so the source loses exactly the pixels the destination does.
    const EngineRect source{sourceOrigin.x, sourceOrigin.y, destination.width, destination.height};
    return ClipScaledDraw(clip, destination, source, out);
}

} // namespace engine
