/*
 * Fits a picture into an area and maps points back by the same rectangle, so drawing and pointer
 * positions agree. Products are formed in 64 bits, and sizes that aren't positive give an empty
 * rectangle or the point (0, 0).
 */
#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace platform::window {

PixelRect LetterboxRect(PixelSize area, PixelSize picture) {
    if (area.width <= 0 || area.height <= 0 || picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    PixelRect rect;
    // Compared as cross products so that an exact fit never loses a pixel to rounding.
    if (int64_t{area.width} * picture.height <= int64_t{area.height} * picture.width) {
        rect.width = area.width;
        rect.height = static_cast<int>(int64_t{area.width} * picture.height / picture.width);
    } else {
        // A 640x480 picture in 1920x1080 takes the full height and a width of 1080 * 640 / 480 =
        // 1440, leaving bars of 240 on each side.
        rect.height = area.height;
        rect.width = static_cast<int>(int64_t{area.height} * picture.width / picture.height);
    }
    rect.x = (area.width - rect.width) / 2;
    rect.y = (area.height - rect.height) / 2;
    return rect;
}

PixelPoint AreaToPicture(PixelPoint point, PixelSize area, PixelSize picture) {
    const PixelRect shown = LetterboxRect(area, picture);
    // Also catches a picture so thin that its scaled side rounds down to 0, which would otherwise
    // be a divisor.
    if (shown.width == 0 || shown.height == 0) {
        return {};
    }
    const auto map = [](int at, int start, int shownLength, int pictureLength) {
        const int64_t mapped = (int64_t{at} - start) * pictureLength / shownLength;
        return static_cast<int>(std::clamp<int64_t>(mapped, 0, pictureLength - 1));
    };
    return {map(point.x, shown.x, shown.width, picture.width), map(point.y, shown.y, shown.height, picture.height)};
}

} // namespace platform::window
