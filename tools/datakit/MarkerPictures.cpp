/*
 * Paints the marker pictures and their alpha masks, pixel by pixel, from the table in the header.
 * An entry's place in that table chooses its shape, which decides the size and the drawing
 * routine; picture and mask are drawn together so that their outlines agree. The key colour goes
 * on after the drawing, and the results are encoded as BMP files. A mask named by several entries
 * is written once, from the first of them.
 */
#include "tools/datakit/MarkerPictures.h"

#include "tools/datakit/Bmp24Writer.h"
#include "tools/datakit/Picture.h"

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
constexpr std::int32_t kKeySide = 16;
constexpr std::int32_t kRibbonKeyTop = 4;
constexpr std::int32_t kRibbonKeyHeight = 8;
constexpr std::int32_t kIconKeyTop = 24;
// Shading stays off the channels' ends, which only the key colours use.
constexpr int kDarkest = 0x18;
constexpr int kLightest = 0xE8;

enum class Shape { Ribbon, Ring, Target, Arrow, Reticle };

// Depends on the order of kMarkerPictures: moving or inserting an entry there changes the shapes
// of those after it unless these bounds move too.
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
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float channel = static_cast<float>((colour >> shift) & 0xFF) * factor;
        // The product is cut to a whole number before the clamp: 0xC8 (200) times 1.25 is 250,
        // which becomes 0xE8 (232).
        const int value = std::clamp(static_cast<int>(channel), kDarkest, kLightest);
        result |= static_cast<std::uint32_t>(value) << shift;
    }
    return result;
}

// Lowers the name and also adds the extension. The lambda takes an unsigned char because tolower
// is undefined for negative values other than EOF.
std::string Lower(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name + ".bmp";
}

// A band along the line, lit down its middle, with chevrons pointing along +u; opaque in its middle ten rows and
// half clear at its soft edges.
void DrawRibbon(Picture& picture, Picture& mask, std::uint32_t colour) {
    const float middle = (kMarkerRibbonHeight - 1) / 2.0f;
    for (std::int32_t y = 0; y < kMarkerRibbonHeight; ++y) {
        const float across = std::fabs(static_cast<float>(y) - middle) / middle;
        // With the middle at 7.5, rows 0 and 15 have across = 1 and are clear, rows 1, 2, 13 and
        // 14 (0.87 and 0.73) are half clear, and rows 3 to 12 (at most 0.6) are opaque.
        const std::uint32_t alpha = across > 0.95f ? kClear : (across > 0.65f ? kHalf : kOpaque);
        for (std::int32_t x = 0; x < kMarkerRibbonWidth; ++x) {
            // The shift grows away from the middle, so the marks trail there: on row 7 it is 0 and
            // they fall on x = 0 and 1, on row 3 it is 3 and they fall on x = 13 and 14. The
            // pattern repeats every 16 pixels.
            const std::int32_t chevron = (x + static_cast<std::int32_t>(across * 6.0f)) % 16;
            const bool mark = chevron == 0 || chevron == 1;
            picture.Set(x, y, Shade(colour, (mark ? 0.6f : 1.25f) - 0.45f * across));
            mask.Set(x, y, alpha);
        }
    }
}

// The distance from the centre of a 64 x 64 icon, which lies between pixels 31 and 32.
float RadiusAt(std::int32_t x, std::int32_t y) {
    const float dx = static_cast<float>(x) - 31.5f;
    const float dy = static_cast<float>(y) - 31.5f;
    return std::sqrt(dx * dx + dy * dy);
}

// Lit from the top left: lighter above the middle, darker below.
std::uint32_t Bevel(std::uint32_t colour, std::int32_t y) {
    return Shade(colour, 1.3f - 0.6f * static_cast<float>(y) / kMarkerIconSide);
}

void DrawIcon(Picture& picture, Picture& mask, Shape shape, std::uint32_t colour) {
    for (std::int32_t y = 0; y < kMarkerIconSide; ++y) {
        for (std::int32_t x = 0; x < kMarkerIconSide; ++x) {
            const float r = RadiusAt(x, y);
            // A square over pixels 22 to 40 each way, opaque whatever the ring around it does, so
            // that the key block at 24 to 39 lies on shown pixels.
            const bool centre = std::abs(x - 31) <= 9 && std::abs(y - 31) <= 9;
            bool shown = centre;
            switch (shape) {
                case Shape::Ring:
                    shown = shown || (r >= 20.0f && r <= 28.0f);
                    break;
                case Shape::Target:
                    shown = shown || (r >= 23.0f && r <= 30.0f) || std::abs(x - 31) <= 2 || std::abs(y - 31) <= 2;
                    break;
                case Shape::Reticle:
                    shown = shown || (r >= 21.0f && r <= 27.0f) ||
                            ((std::abs(x - 31) <= 2 || std::abs(y - 31) <= 2) && r >= 14.0f && r <= 31.0f);
                    break;
                case Shape::Arrow: {
                    // A shaft from the left and a head whose tip lies on the right edge.
                    const bool shaft = x >= 4 && x < 40 && y >= 22 && y < 42;
                    // The head narrows to the right: at x = 36 it spans rows 9 to 54, at x = 61
                    // only rows 31 and 32.
                    const bool head = x >= 36 && x < 62 && std::abs(static_cast<float>(y) - 31.5f) <= (62 - x) * 0.9f;
                    // Replaces the centre square instead of adding to it; the shaft already covers
                    // the key block.
                    shown = shaft || head;
                    break;
                }
                // Not reached from MarkerPictureFiles, which sends ribbons to DrawRibbon.
                case Shape::Ribbon:
                    break;
            }
            if (shown) {
                // The darker rows are the shaft's first and last; they run on across the head as
                // well.
                const bool rim = shape == Shape::Arrow ? (y == 22 || y == 41) : false;
                picture.Set(x, y, rim ? Shade(colour, 0.55f) : Bevel(colour, y));
                mask.Set(x, y, kOpaque);
            }
        }
    }
}

} // namespace

// Order 0 gives 0x010101 and order 16 gives 0x111111. The order must stay between 0 and 254, or
// the grey no longer fits one channel.
std::uint32_t MarkerMaskKey(std::int32_t maskOrder) {
    const auto grey = static_cast<std::uint32_t>(maskOrder + 1);
    return grey << 16 | grey << 8 | grey;
}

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
            // The key covers rows 4 to 11, within the ribbon's opaque rows.
            picture.Fill(24, kRibbonKeyTop, 24 + kKeySide, kRibbonKeyTop + kRibbonKeyHeight, entry.key);
        } else {
            DrawIcon(picture, mask, shape, entry.colour);
            picture.Fill(24, kIconKeyTop, 24 + kKeySide, kIconKeyTop + kKeySide, entry.key);
        }
        files.push_back({Lower(entry.picture), Bmp24File(picture)});
        // Names are compared as the table spells them. A later entry's mask is dropped, so entries
        // that share a mask must have the same shape, as the two with "MKFire" do.
        if (masksWritten.insert(entry.mask).second) {
            // The set already holds this mask, hence the 1 taken off: the first mask gets order 0.
            // Filling after the drawing keeps the grey from being painted over.
            mask.Fill(0, 0, 2, 2, MarkerMaskKey(static_cast<std::int32_t>(masksWritten.size()) - 1));
            files.push_back({Lower(entry.mask), Bmp24File(mask)});
        }
    }
    return files;
}

} // namespace datakit
