#pragma once

#include "tools/datakit/films/FilmScenes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace testsupport {

// Tells a kit film's frames by their own art: what a decoder or a screen shows is compared with the kit's paintings
// of the film, point by point on a grid.

// The colour (0x..RRGGBB) shown at a point of the film's picture.
using ShownPixel = std::function<std::uint32_t(std::int32_t x, std::int32_t y)>;

// Points this far apart are compared.
inline constexpr std::int32_t kFilmArtGrid = 4;
// Mean channel distances up to this are the frame with the losses of its compression.
inline constexpr int kFilmArtTolerance = 10;

// How far what is shown lies from the painting: the mean difference of a channel over the grid's points.
inline int MeanDistance(const ShownPixel& shown, const datakit::Picture& painting) {
    std::int64_t total = 0;
    std::int64_t count = 0;
    for (std::int32_t y = kFilmArtGrid / 2; y < painting.Height(); y += kFilmArtGrid) {
        for (std::int32_t x = kFilmArtGrid / 2; x < painting.Width(); x += kFilmArtGrid) {
            const std::uint32_t a = shown(x, y);
            const std::uint32_t b = painting.At(x, y);
            for (const int shift : {0, 8, 16}) {
                total += std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
            }
            count += 3;
        }
    }
    return count == 0 ? 0 : static_cast<int>(total / count);
}

// Every frame the kit paints for the plan.
inline std::vector<datakit::Picture> PaintedFrames(const datakit::FilmPlan& plan) {
    const datakit::FilmPainter painter(plan);
    std::vector<datakit::Picture> frames;
    for (std::int32_t index = 0; index < plan.frameCount; ++index) {
        frames.push_back(painter.Frame(index));
    }
    return frames;
}

// The frame whose painting what is shown is nearest, or -1 when none lies within the tolerance (black, or another
// film).
inline std::int32_t FrameShown(const ShownPixel& shown, const std::vector<datakit::Picture>& frames) {
    std::int32_t best = -1;
    int bestDistance = kFilmArtTolerance + 1;
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        const int distance = MeanDistance(shown, frames[frame]);
        if (distance < bestDistance) {
            best = static_cast<std::int32_t>(frame);
            bestDistance = distance;
        }
    }
    return best;
}

// The frame of the film drawn at its own size in the middle of a screen of the given size, or -1 for none.
inline std::int32_t FrameCentredOn(const ShownPixel& screen, std::int32_t screenWidth, std::int32_t screenHeight,
                                   const std::vector<datakit::Picture>& frames) {
    if (frames.empty()) {
        return -1;
    }
    const std::int32_t left = screenWidth / 2 - frames.front().Width() / 2;
    const std::int32_t top = screenHeight / 2 - frames.front().Height() / 2;
    return FrameShown([&screen, left, top](std::int32_t x, std::int32_t y) { return screen(left + x, top + y); },
                      frames);
}

} // namespace testsupport
