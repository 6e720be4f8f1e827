/*
 * Paints square pictures of walls, roof slates, bark and leaves from base colours and seeded
 * noise. WorldModelPicture picks a painter by name, and each painter fills a new Picture and
 * returns it, so nothing is shared between calls but the colours below. Walls are built in layers,
 * the masonry or timbering first and the windows and door over it. Courses, blocks, posts and
 * window widths are fixed in pixels, while the places and heights of the openings follow the
 * picture's side.
 */
#include "tools/datakit/world/BuildingPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <cmath>

namespace datakit {
namespace {

constexpr std::uint32_t kStone = 0xCCC0A4;
constexpr std::uint32_t kMortar = 0x8C8470;
constexpr std::uint32_t kPlaster = 0xDCD0B0;
constexpr std::uint32_t kTimber = 0x4A3222;
constexpr std::uint32_t kGlass = 0x26302E;
constexpr std::uint32_t kFrame = 0xD8D2C4;
constexpr std::uint32_t kShutter = 0x5A7068;
constexpr std::uint32_t kDoor = 0x5C3C24;
constexpr std::uint32_t kSlate = 0x8C949C;

// Courses of dressed stone: blocks of varying shade between mortar joints, every other course shifted by half.
void PaintStone(Picture& picture, std::int32_t top, std::int32_t bottom) {
    constexpr std::int32_t kCourse = 4;
    constexpr std::int32_t kBlock = 9;
    for (std::int32_t y = top; y < bottom; ++y) {
        const std::int32_t course = (y - top) / kCourse;
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            // Odd courses shift by 9 / 2 = 4 pixels in whole numbers, so upright joints fall at x
            // = 0, 9, 18 in even courses and at 5, 14, 23 in odd ones.
            const std::int32_t shifted = x + (course % 2) * kBlock / 2;
            const bool joint = (y - top) % kCourse == kCourse - 1 || shifted % kBlock == 0;
            // The first noise term is looked up by block and course, giving a whole block one
            // tone; the second is looked up by pixel and adds grain.
            const float shade =
                0.88f + 0.2f * LatticeValue(shifted / kBlock, course, 3u) + 0.08f * (LatticeValue(x, y, 5u) - 0.5f);
            picture.Set(x, y, joint ? kMortar : ShadeColour(kStone, shade));
        }
    }
}

// Plaster between a frame of dark oak: posts, the floor's beam and braces across the panels.
void PaintHalfTimbering(Picture& picture, std::int32_t top, std::int32_t bottom) {
    // The wall is split into two equal storeys here. It must be at least two rows high, as the
    // half height is also the divisor for panelY below.
    const std::int32_t floorBeam = top + (bottom - top) / 2;
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const std::int32_t panelX = x % 16;
            const std::int32_t panelY = (y - top) % ((bottom - top) / 2);
            const bool post = panelX < 2;
            const bool beam = y - top < 2 || std::abs(y - floorBeam) < 1;
            // True only where the two are equal, a line one pixel wide falling to the right at 45
            // degrees. As panelX stops at 15, it ends 16 rows into each storey; the x % 32 test
            // leaves every second panel plain.
            const bool brace = std::abs(panelX - panelY) < 1 && x % 32 < 16;
            const float shade =
                0.94f + 0.1f * FractalNoise(static_cast<float>(x) / 3.0f, static_cast<float>(y) / 3.0f, 7u, 2);
            picture.Set(x, y, post || beam || brace ? ShadeColour(kTimber, shade) : ShadeColour(kPlaster, shade));
        }
    }
}

// A window of four panes under a stone lintel, shutters folded back either side; centred on `x`, from `top` down
// `height` rows.
void PaintWindow(Picture& picture, std::int32_t x, std::int32_t top, std::int32_t height) {
    picture.Fill(x - 5, top - 1, x + 5, top, ShadeColour(kStone, 1.1f));
    picture.Fill(x - 5, top, x - 3, top + height, kShutter);
    picture.Fill(x + 3, top, x + 5, top + height, kShutter);
    // The order matters from here: the glass goes over the frame one pixel in, leaving a border,
    // and the two bars then go over the glass to part the panes.
    picture.Fill(x - 3, top, x + 3, top + height, kFrame);
    picture.Fill(x - 2, top + 1, x + 2, top + height - 1, kGlass);
    picture.Fill(x, top + 1, x + 1, top + height - 1, kFrame);
    picture.Fill(x - 2, top + height / 2, x + 2, top + height / 2 + 1, kFrame);
}

// A plank door under its lintel, from `top` to the facade's foot.
void PaintDoor(Picture& picture, std::int32_t x, std::int32_t top, std::int32_t foot) {
    picture.Fill(x - 5, top - 1, x + 5, top, ShadeColour(kStone, 1.1f));
    picture.Fill(x - 4, top, x + 4, foot, kDoor);
    // Dark seams at x - 4, x - 1 and x + 2. The handle shares the last seam's column, so it is set
    // after them.
    for (std::int32_t plank = x - 4; plank < x + 4; plank += 3) {
        picture.Fill(plank, top, plank + 1, foot, ShadeColour(kDoor, 0.7f));
    }
    picture.Set(x + 2, top + (foot - top) / 2, 0xB0A060);
}

// The long side on the top half (door and four windows), the gable end on the bottom half (two windows), each under
// a band of plain wall.
Picture Facade(std::int32_t side, bool timbered) {
    Picture picture(side, side);
    const std::int32_t half = side / 2;
    // Each half is painted as a wall of its own, so courses and beams start afresh at the top of
    // the gable end. This has to come before the openings, since it sets every pixel.
    for (const std::int32_t top : {0, half}) {
        if (timbered) {
            PaintHalfTimbering(picture, top, top + half);
        } else {
            PaintStone(picture, top, top + half);
        }
    }
    // The layout is in sixteenths of the side. For a side of 128 the unit is 8: the outer windows
    // centre on x = 24 and 104, the upper ones starting at row 3 * 8 / 2 + 2 = 14 and the lower
    // ones at 36, each 16 rows high, clear of the floor beam at row 32.
    const std::int32_t unit = side / 16;
    for (const std::int32_t x : {3 * unit, 13 * unit}) {
        PaintWindow(picture, x, 3 * unit / 2 + 2, 2 * unit);
        PaintWindow(picture, x, 9 * unit / 2, 2 * unit);
    }
    PaintWindow(picture, 8 * unit, 3 * unit / 2 + 2, 2 * unit);
    // With a side of 128 the door runs from row 32 to the foot of the long side at 64, below the
    // middle window, which ends at row 30.
    PaintDoor(picture, 8 * unit, 4 * unit, half);
    // The gable end repeats the rows of the long side's windows, moved down by half the picture.
    PaintWindow(picture, 8 * unit, half + 3 * unit / 2 + 2, 2 * unit);
    PaintWindow(picture, 8 * unit, half + 9 * unit / 2, 2 * unit);
    return picture;
}

// Slates in courses, each course overlapping the one below and shifted by half a slate, darker under each
// overlap; ridge tiles along the top.
Picture Roof(std::int32_t side) {
    Picture picture(side, side);
    constexpr std::int32_t kCourse = 4;
    constexpr std::int32_t kSlateWidth = 5;
    for (std::int32_t y = 0; y < side; ++y) {
        const std::int32_t course = y / kCourse;
        for (std::int32_t x = 0; x < side; ++x) {
            const std::int32_t shifted = x + (course % 2) * 2;
            // The two dark edges add up: where a course's last row meets a slate's side, the shade
            // drops by 0.45.
            const float shade = 0.85f + 0.25f * LatticeValue(shifted / kSlateWidth, course, 9u) -
                                (y % kCourse == kCourse - 1 ? 0.3f : 0.0f) -
                                (shifted % kSlateWidth == 0 ? 0.15f : 0.0f);
            picture.Set(x, y, ShadeColour(kSlate, shade));
        }
    }
    picture.Fill(0, 0, side, 2, ShadeColour(kSlate, 0.6f));
    // Lichen here and there.
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            if (FractalNoise(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 4.0f, 11u, 2) > 0.78f) {
                picture.Set(x, y, BlendColour(picture.At(x, y), 0x8A8A50, 0.25f));
            }
        }
    }
    return picture;
}

Picture Bark(std::int32_t side) {
    Picture picture(side, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            // Dividing x by 2 but y by 10 stretches the noise five times as far down as across,
            // which makes the ridges run up the trunk.
            const float ridge = FractalNoise(static_cast<float>(x) / 2.0f, static_cast<float>(y) / 10.0f, 13u, 2, 0);
            picture.Set(x, y, ShadeColour(0x5E4A36, 0.7f + 0.55f * ridge));
        }
    }
    return picture;
}

Picture Leaves(std::int32_t side) {
    Picture picture(side, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            // Broad clusters about four pixels wide set most of the shade; the noise for single
            // pixels adds only a slight speckle to break them up.
            const float cluster = FractalNoise(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 4.0f, 15u, 3);
            const float leaf = LatticeValue(x, y, 17u);
            picture.Set(x, y, ShadeColour(0x3C7A2C, 0.7f + 0.5f * cluster + 0.15f * (leaf - 0.5f)));
        }
    }
    return picture;
}

} // namespace

// Names must match exactly, case included. The side should be large enough for the fixed window
// widths: at 32 the left windows start at column 6 - 5 = 1, while at 16 they would start at -2.
std::optional<Picture> WorldModelPicture(std::string_view name, std::int32_t side) {
    if (name == "bldg_wall") {
        return Facade(side, false);
    }
    if (name == "house_wall") {
        return Facade(side, true);
    }
    if (name == "house_roof") {
        return Roof(side);
    }
    if (name == "tree_bark") {
        return Bark(side);
    }
    if (name == "tree_leaves") {
        return Leaves(side);
    }
    return std::nullopt;
}

} // namespace datakit
