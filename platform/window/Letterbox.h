#pragma once

namespace platform::window {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// A rectangle in pixels, origin at the top left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int x = 0;
    int y = 0;

    bool operator==(const PixelPoint&) const = default;
};

// Where a picture of size `picture` shows in an area of size `area`: scaled as large as fits with its aspect kept,
// centred, the rest left as bars.
PixelRect LetterboxRect(PixelSize area, PixelSize picture);

// The picture pixel under `point` of the area, clamped into the picture when the point lies on a bar.
PixelPoint AreaToPicture(PixelPoint point, PixelSize area, PixelSize picture);

} // namespace platform::window
