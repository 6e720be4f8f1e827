/*
 * Paints flat-coloured pictures that carry their own description as text. Both picture builders
 * lay down the colour first and then hand a rectangle to LabelInside, which draws the whole text
 * or none of it, so a small picture stays plain. Nothing is kept between calls.
 */
#include "tools/datakit/TestPictures.h"

#include "tools/datakit/LabelFont.h"

#include <string>

namespace datakit {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kMargin = 2;

// Draws the label when it fits inside the rectangle with a margin on every side.
void LabelInside(Picture& picture, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                 std::string_view text, std::uint32_t ink, bool centred) {
    const std::int32_t width = LabelWidth(text);
    // The margin counts on both sides: a text 40 pixels wide needs a rectangle of 44, and exactly
    // 44 still passes.
    if (width + 2 * kMargin > right - left || kLabelGlyphHeight + 2 * kMargin > bottom - top) {
        return;
    }
    const std::int32_t x = centred ? (left + right - width) / 2 : left + kMargin;
    const std::int32_t y = centred ? (top + bottom - kLabelGlyphHeight) / 2 : top + kMargin;
    picture.Label(x, y, text, ink);
}

} // namespace

std::uint32_t ContrastingInk(std::uint32_t colour) {
    // The weights 3, 6 and 1 add up to 10, hence the limit of 128 * 10. Pure red gives 765 and
    // gets white, pure green 1530 and gets black.
    const std::uint32_t brightness = (colour >> 16 & 0xFF) * 3 + (colour >> 8 & 0xFF) * 6 + (colour & 0xFF);
    return brightness > 128 * 10 ? kBlack : kWhite;
}

Picture LabelledPicture(std::string_view name, std::int32_t width, std::int32_t height, std::uint32_t colour) {
    Picture picture(width, height, colour);
    const std::string label = std::string(name) + " " + std::to_string(width) + "X" + std::to_string(height);
    LabelInside(picture, 0, 0, width, height, label, ContrastingInk(colour), false);
    return picture;
}

Picture TestCard(std::int32_t width, std::int32_t height, std::string_view title) {
    Picture picture(width, height);
    // Halves round down, so the right and bottom quadrants take an odd pixel: 65 splits into 32
    // and 33.
    const std::int32_t midX = width / 2;
    const std::int32_t midY = height / 2;
    struct Quadrant {
        std::int32_t left, top, right, bottom;
        std::uint32_t colour;
        const char* name;
    };
    const Quadrant quadrants[] = {{0, 0, midX, midY, 0xFF0000, "RED"},
                                  {midX, 0, width, midY, 0x00FF00, "GREEN"},
                                  {0, midY, midX, height, 0x0000FF, "BLUE"},
                                  {midX, midY, width, height, kWhite, "WHITE"}};
    for (const Quadrant& q : quadrants) {
        picture.Fill(q.left, q.top, q.right, q.bottom, q.colour);
        LabelInside(picture, q.left, q.top, q.right, q.bottom, q.name, kBlack, true);
    }
    // Must follow the loop, whose red fill would cover the title.
    LabelInside(picture, 0, 0, midX, midY, title, kBlack, false);
    return picture;
}

} // namespace datakit
