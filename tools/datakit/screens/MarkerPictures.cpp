/*
 * Draws small bitmaps in memory, each with a matching opacity bitmap, and returns both as files
 * ready to write. One loop walks the header's table; an entry's index picks its shape, the shape
 * picks the size and the drawing routine, and the table's colour tints the result. The mask
 * depends on the shape alone, never on the colour, which is what lets entries of one shape share a
 * mask file. Nothing is kept between calls.
 */
#include "tools/datakit/screens/MarkerPictures.h"

#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/painting/PictureShading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace datakit {
namespace {

constexpr std::uint32_t kOpaque = 0xFFFFFF;
constexpr std::uint32_t kHalf = 0x808080;
constexpr std::uint32_t kClear = 0x000000;
// Shading stays off the channels' ends.
constexpr int kDarkest = 0x18;
constexpr int kLightest = 0xE8;

enum class Shape { Ribbon, Ring, Target, Arrow, Reticle };

// The bounds follow the order of kMarkerPictures, so an entry inserted or moved there shifts the
// shapes of those after it unless these limits move too.
Shape ShapeOf(std::size_t index) {
    if (index <= 8) {
        return Shape::Ribbon;
    }
    if (index <= 10) {
        return Shape::Ring;
    }
    if (index == 11) {
        return Shape::Target;
    }
    return index <= 14 ? Shape::Arrow : Shape::Reticle;
}

// The colour lightened (factor above 1) or darkened, each channel kept within the shading's range.
std::uint32_t Shade(std::uint32_t colour, float factor) {
    return ShadeColourWithin(colour, factor, kDarkest, kLightest);
}

std::string Lower(std::string name) {
    // tolower is undefined for negative values, so the characters are taken as unsigned char
    // before they reach it.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name + ".bmp";
}

// A band of the marker's colour along the line, a light streak down its middle and dark chevrons pointing along +u;
// opaque in its middle ten rows and half clear at its darker, soft edges.
void DrawRibbon(Picture& picture, Picture& mask, std::uint32_t colour) {
    const float middle = (kMarkerRibbonHeight - 1) / 2.0f;
    for (std::int32_t y = 0; y < kMarkerRibbonHeight; ++y) {
        // Distance from the middle row, 0 to 1. With the middle at 7.5, row 3 gives 4.5 / 7.5 =
        // 0.6 and is still opaque, rows 1 and 2 give 0.87 and 0.73 and are half clear, and row 0
        // gives 1 and is clear. The light streak falls on rows 7 and 8 (0.07).
        const float across = std::fabs(static_cast<float>(y) - middle) / middle;
        const std::uint32_t alpha = across > 0.95f ? kClear : (across > 0.65f ? kHalf : kOpaque);
        const float body = across < 0.1f ? 1.25f : (across > 0.65f ? 0.7f : 1.0f);
        for (std::int32_t x = 0; x < kMarkerRibbonWidth; ++x) {
            // Rows farther out add up to 6 to x, so their dark marks come earlier: at x = 16 in
            // the middle rows but at x = 13 in row 3, which makes the point face +u. The period of
            // 16 divides the width of 64, so the pattern meets itself when the texture repeats
            // along a line.
            const std::int32_t chevron = (x + static_cast<std::int32_t>(across * 6.0f)) % 16;
            const bool mark = chevron == 0 || chevron == 1;
            picture.Set(x, y, mark ? Shade(colour, 0.6f - 0.2f * across) : Shade(colour, body));
            mask.Set(x, y, alpha);
        }
    }
}

float RadiusAt(std::int32_t x, std::int32_t y) {
    // 31.5 is the middle of a 64 pixel side, between pixels 31 and 32.
    const float dx = static_cast<float>(x) - 31.5f;
    const float dy = static_cast<float>(y) - 31.5f;
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the icon's shape covers the pixel.
bool Shown(Shape shape, std::int32_t x, std::int32_t y) {
    // Pixels outside the picture count as uncovered. DrawIcon relies on this when it asks about
    // the neighbours of a border pixel.
    if (x < 0 || y < 0 || x >= kMarkerIconSide || y >= kMarkerIconSide) {
        return false;
    }
    const float r = RadiusAt(x, y);
    const bool centre = std::abs(x - 31) <= 9 && std::abs(y - 31) <= 9;
    switch (shape) {
        case Shape::Ring:
            return centre || (r >= 20.0f && r <= 28.0f);
        case Shape::Target:
            return centre || (r >= 23.0f && r <= 30.0f) || std::abs(x - 31) <= 2 || std::abs(y - 31) <= 2;
        case Shape::Reticle:
            return centre || (r >= 21.0f && r <= 27.0f) ||
                   ((std::abs(x - 31) <= 2 || std::abs(y - 31) <= 2) && r >= 14.0f && r <= 31.0f);
        case Shape::Arrow: {
            // A shaft from the left and a head whose tip lies on the right edge.
            const bool shaft = x >= 4 && x < 40 && y >= 22 && y < 42;
            // The head narrows to the right: 0.9 * 26 = 23.4 pixels either side of the middle at x
            // = 36, but 0.9 at x = 61, which leaves rows 31 and 32.
            const bool head = x >= 36 && x < 62 && std::abs(static_cast<float>(y) - 31.5f) <= (62 - x) * 0.9f;
            return shaft || head;
        }
        case Shape::Ribbon:
            break;
    }
    return centre;
}

// The shape in the marker's colour, a dark outline round it.
void DrawIcon(Picture& picture, Picture& mask, Shape shape, std::uint32_t colour) {
    for (std::int32_t y = 0; y < kMarkerIconSide; ++y) {
        for (std::int32_t x = 0; x < kMarkerIconSide; ++x) {
            if (!Shown(shape, x, y)) {
                continue;
            }
            // A covered pixel with an uncovered neighbour above, left, below or right belongs to
            // the outline, so the outline lies inside the shape and the mask needs no extra
            // border.
            const bool edge = !Shown(shape, x, y - 1) || !Shown(shape, x - 1, y) || !Shown(shape, x, y + 1) ||
                              !Shown(shape, x + 1, y);
            picture.Set(x, y, edge ? Shade(colour, 0.55f) : colour);
            mask.Set(x, y, kOpaque);
        }
    }
}

} // namespace

std::vector<TextureFile> MarkerPictureFiles() {
    std::vector<TextureFile> files;
    std::set<std::string> masksWritten;
    for (std::size_t i = 0; i < kMarkerPictures.size(); ++i) {
        const MarkerPicture& entry = kMarkerPictures[i];
        const Shape shape = ShapeOf(i);
        const std::int32_t height = shape == Shape::Ribbon ? kMarkerRibbonHeight : kMarkerIconSide;
        const std::int32_t width = shape == Shape::Ribbon ? kMarkerRibbonWidth : kMarkerIconSide;
        Picture picture(width, height, kClear);
        Picture mask(width, height, kClear);
        if (shape == Shape::Ribbon) {
            DrawRibbon(picture, mask, entry.colour);
        } else {
            DrawIcon(picture, mask, shape, entry.colour);
        }
        files.push_back({Lower(entry.picture), Bmp24File(picture)});
        // The insert succeeds the first time a mask name is met. MKFire serves two reticles, so
        // the 18 entries give 18 pictures and 17 masks.
        if (masksWritten.insert(entry.mask).second) {
            files.push_back({Lower(entry.mask), Bmp24File(mask)});
        }
    }
    return files;
}

} // namespace datakit
