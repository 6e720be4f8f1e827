#pragma once

#include "tools/datakit/films/FilmPlan.h"
#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <vector>

namespace datakit {

// How much of each pixel of a rectangle something covers, 0-255, rows top first.
struct Coverage {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> values;

    std::uint8_t At(std::int32_t x, std::int32_t y) const;
};

// A line of the kit's capitals as a film's title sets it, its top-left corner at (left, top): drawn `supersample`
// times larger, the corners of the font's square pixels rounded off, then filtered down, so that its edges are
// smooth at any scale, whole or not.
Coverage SmoothLabel(std::int32_t left, std::int32_t top, std::string_view text, float scale,
                     std::int32_t supersample = 4);

// A film's caption and title, set once for all its frames high in the sky, with a soft shadow under them.
class FilmTitles {
public:
    explicit FilmTitles(const FilmPlan& plan);

    // Lays the titles over the frame, `alpha` (0-1) of their full strength.
    void Paint(Picture& frame, float alpha) const;

private:
    struct Line {
        Coverage ink;
        Coverage shadow;
    };
    std::vector<Line> lines_;
};

} // namespace datakit
