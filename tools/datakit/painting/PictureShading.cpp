/*
 * Builds the screens' controls from a few primitives that work directly on a Picture. Colour
 * helpers work channel by channel; gradients, bevels and discs use them or plain fills; panels and
 * buttons layer those. The label functions choose a scale and a position, and all end in
 * StretchedLabel, which blends ink by coverage. Bevels, labels and the panel's weave read back
 * what is already painted, so a face has to be laid down before them.
 */
#include "tools/datakit/painting/PictureShading.h"

#include "tools/datakit/painting/LabelFont.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace datakit {
namespace {

constexpr std::uint32_t kOutline = 0x101008;
constexpr std::uint32_t kShadow = 0x000000;
constexpr float kLighter = 1.35f;
constexpr float kDarker = 0.55f;

std::uint32_t Channel(std::uint32_t colour, std::int32_t shift) {
    return colour >> shift & 0xFFu;
}

// The right and bottom edges of a rectangle are exclusive, so the four strokes lie on its own
// outermost pixels.
void DrawOutline(Picture& picture, const PictureRect& rect) {
    picture.Fill(rect.left, rect.top, rect.right, rect.top + 1, kOutline);
    picture.Fill(rect.left, rect.bottom - 1, rect.right, rect.bottom, kOutline);
    picture.Fill(rect.left, rect.top, rect.left + 1, rect.bottom, kOutline);
    picture.Fill(rect.right - 1, rect.top, rect.right, rect.bottom, kOutline);
}

} // namespace

std::uint32_t BlendColour(std::uint32_t from, std::uint32_t to, float t) {
    std::uint32_t blended = 0;
    for (const std::int32_t shift : {16, 8, 0}) {
        const float a = static_cast<float>(Channel(from, shift));
        const float b = static_cast<float>(Channel(to, shift));
        // A t outside 0-1 runs on past the two colours, and the clamp keeps each channel from
        // spilling into its neighbour's bits.
        blended |= static_cast<std::uint32_t>(std::lround(std::clamp(a + (b - a) * t, 0.0f, 255.0f))) << shift;
    }
    return blended;
}

std::uint32_t ShadeColour(std::uint32_t colour, float factor) {
    std::uint32_t shaded = 0;
    for (const std::int32_t shift : {16, 8, 0}) {
        const float value = static_cast<float>(Channel(colour, shift)) * factor;
        // Channels are clamped one by one, so a strong factor can shift the hue: 200 * 1.35 = 270
        // is held at 255 while darker channels still grow in full.
        shaded |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 255.0f))) << shift;
    }
    return shaded;
}

// The bounds must satisfy darkest <= lightest, as std::clamp requires, and lie within 0-255, or a
// channel would run into the next one's bits.
std::uint32_t ShadeColourWithin(std::uint32_t colour, float factor, int darkest, int lightest) {
    std::uint32_t shaded = 0;
    for (const std::int32_t shift : {16, 8, 0}) {
        const float value = static_cast<float>(Channel(colour, shift)) * factor;
        shaded |= static_cast<std::uint32_t>(std::clamp(static_cast<int>(value), darkest, lightest)) << shift;
    }
    return shaded;
}

void FillGradient(Picture& picture, const PictureRect& rect, std::uint32_t top, std::uint32_t bottom) {
    // One less than the row count, so the last row gets t 1: ten rows divide by 9. The minimum of
    // 1 avoids dividing by zero for a single row, which takes the top colour.
    const std::int32_t rows = std::max(rect.bottom - rect.top - 1, 1);
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        const float t = static_cast<float>(y - rect.top) / static_cast<float>(rows);
        picture.Fill(rect.left, y, rect.right, y + 1, BlendColour(top, bottom, t));
    }
}

// Shades the colours already there instead of painting its own, so it follows a gradient beneath
// it. Each ring lies one pixel further in than the last.
void DrawBevel(Picture& picture, const PictureRect& rect, std::int32_t width, bool raised) {
    for (std::int32_t ring = 0; ring < width; ++ring) {
        const std::int32_t left = rect.left + ring;
        const std::int32_t top = rect.top + ring;
        const std::int32_t right = rect.right - ring;
        const std::int32_t bottom = rect.bottom - ring;
        for (std::int32_t x = left; x < right; ++x) {
            // Both edge pixels are read before either is written, so neither shade builds on the
            // other when the two rows are the same.
            const std::uint32_t upper = picture.At(std::clamp(x, 0, picture.Width() - 1), std::max(top, 0));
            const std::uint32_t lower = picture.At(std::clamp(x, 0, picture.Width() - 1), std::max(bottom - 1, 0));
            picture.Set(x, top, ShadeColour(upper, raised ? kLighter : kDarker));
            picture.Set(x, bottom - 1, ShadeColour(lower, raised ? kDarker : kLighter));
        }
        // The corners are left out because the horizontal strokes have already shaded them; a
        // second pass would multiply their colour again.
        for (std::int32_t y = top + 1; y < bottom - 1; ++y) {
            const std::uint32_t leftColour = picture.At(std::max(left, 0), std::clamp(y, 0, picture.Height() - 1));
            const std::uint32_t rightColour =
                picture.At(std::max(right - 1, 0), std::clamp(y, 0, picture.Height() - 1));
            picture.Set(left, y, ShadeColour(leftColour, raised ? kLighter : kDarker));
            picture.Set(right - 1, y, ShadeColour(rightColour, raised ? kDarker : kLighter));
        }
    }
}

void FillDisc(Picture& picture, std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint32_t colour) {
    for (std::int32_t dy = -radius; dy <= radius; ++dy) {
        for (std::int32_t dx = -radius; dx <= radius; ++dx) {
            // Comparing squares avoids a root. Radius 0 still paints the centre pixel, and a
            // negative radius paints nothing.
            if (dx * dx + dy * dy <= radius * radius) {
                picture.Set(centreX + dx, centreY + dy, colour);
            }
        }
    }
}

namespace {

// A label whose glyphs' pixels are `xScale` wide and `yScale` high.
void StretchedLabel(Picture& picture, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t ink,
                    float xScale, float yScale) {
    // Empty text gives width 0, so the cover is empty and nothing is painted; PaintFittedButton
    // relies on this.
    const std::int32_t width = ScaledLabelWidth(text, xScale);
    const auto height = static_cast<std::int32_t>(std::ceil(static_cast<float>(kLabelGlyphHeight) * yScale));
    // The share of each pixel of the label's box that the glyphs' pixels cover.
    std::vector<float> cover(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    // The length that a font pixel and a picture pixel share along one axis, 0 if they do not
    // meet. At scale 1.5, cell 1 spans 1.5 to 3.0: half of pixel 1 and all of pixel 2.
    const auto coverSpan = [](std::int32_t cell, std::int32_t pixel, float scale) {
        const float from = static_cast<float>(cell) * scale;
        const auto at = static_cast<float>(pixel);
        return std::max(0.0f, std::min(from + scale, at + 1.0f) - std::max(from, at));
    };
    for (std::size_t index = 0; index < text.size(); ++index) {
        const std::optional<LabelGlyph> glyph = FindLabelGlyph(text[index]);
        // Without a glyph no row is drawn, but index still counts the character, which leaves its
        // gap.
        for (std::int32_t row = 0; glyph && row < kLabelGlyphHeight; ++row) {
            for (std::int32_t column = 0; column < kLabelGlyphWidth; ++column) {
                if (((*glyph)[static_cast<std::size_t>(row)] >> (kLabelGlyphWidth - 1 - column) & 1) == 0) {
                    continue;
                }
                const auto cellX = static_cast<std::int32_t>(index) * kLabelAdvance + column;
                const auto firstX = static_cast<std::int32_t>(std::floor(static_cast<float>(cellX) * xScale));
                const auto firstY = static_cast<std::int32_t>(std::floor(static_cast<float>(row) * yScale));
                // A cell that starts within a pixel can touch whole scale + 2 pixels: at 1.75,
                // cell 1 spans 1.75 to 3.5 and touches 1, 2 and 3. Pixels it misses add 0, and the
                // minimum keeps the index inside cover.
                for (std::int32_t py = firstY; py < std::min(height, firstY + static_cast<std::int32_t>(yScale) + 2);
                     ++py) {
                    for (std::int32_t px = firstX; px < std::min(width, firstX + static_cast<std::int32_t>(xScale) + 2);
                         ++px) {
                        // Width times height gives the covered area. It is added up because
                        // neighbouring cells can share a pixel: at 1.5, cells 0 and 1 each cover
                        // half of pixel 1, which then takes full ink without a seam.
                        cover[static_cast<std::size_t>(py * width + px)] +=
                            coverSpan(cellX, px, xScale) * coverSpan(row, py, yScale);
                    }
                }
            }
        }
    }
    for (std::int32_t py = 0; py < height; ++py) {
        for (std::int32_t px = 0; px < width; ++px) {
            const float share = std::min(cover[static_cast<std::size_t>(py * width + px)], 1.0f);
            const std::int32_t atX = x + px;
            const std::int32_t atY = y + py;
            // Picture::At does not check its point, so the bounds are tested here before the
            // background is read.
            if (share > 0.0f && atX >= 0 && atY >= 0 && atX < picture.Width() && atY < picture.Height()) {
                picture.Set(atX, atY, BlendColour(picture.At(atX, atY), ink, share));
            }
        }
    }
}

} // namespace

void ScaledLabel(Picture& picture, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t ink,
                 float scale) {
    StretchedLabel(picture, x, y, text, ink, scale, scale);
}

// Rounded up so that a partly covered last column still has room: 11 font pixels at 1.5 make 16.5,
// so 17.
std::int32_t ScaledLabelWidth(std::string_view text, float scale) {
    return static_cast<std::int32_t>(std::ceil(static_cast<float>(LabelWidth(text)) * scale));
}

namespace {

// Adds one font pixel each way for the shadow. Two characters at scale 2 need (11 + 1) * 2 = 24 by
// (7 + 1) * 2 = 16 pixels.
bool LabelFits(std::string_view text, std::int32_t width, std::int32_t height, float scale) {
    return static_cast<float>(LabelWidth(text)) * scale + scale <= static_cast<float>(width) &&
           static_cast<float>(kLabelGlyphHeight + 1) * scale <= static_cast<float>(height);
}

} // namespace

float SharedLabelScale(std::span<const char* const> texts, std::int32_t width, std::int32_t height, float maxScale) {
    constexpr float kStep = 0.25f;
    float scale = std::max(maxScale, 1.0f);
    // Scale 1 is accepted without a test, so a text too long even for that still gets 1. With no
    // texts the starting scale stands.
    while (scale > 1.0f && !std::all_of(texts.begin(), texts.end(),
                                        [&](const char* text) { return LabelFits(text, width, height, scale); })) {
        // The last step is cut short to land on 1: from 2.1 the scales are 1.85, 1.6, 1.35, 1.1
        // and 1.
        scale = std::max(scale - kStep, 1.0f);
    }
    return scale;
}

void ShadowedLabel(Picture& picture, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t ink,
                   float scale) {
    // Cut to whole pixels, so the offset stays 1 until scale 6, where it becomes 2.
    const std::int32_t offset = std::max(1, static_cast<std::int32_t>(scale / 3.0f));
    // The shadow goes first so that the ink covers it where they overlap.
    ScaledLabel(picture, x + offset, y + offset, text, kShadow, scale);
    ScaledLabel(picture, x, y, text, ink, scale);
}

void CentredLabel(Picture& picture, const PictureRect& rect, std::string_view text, std::uint32_t ink, float maxScale) {
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    float scale = std::max(maxScale, 1.0f);
    if (!LabelFits(text, width, height, scale)) {
        // The next whole scale below, whether or not the first was whole: 2.5 and 3 both go on to
        // 2.
        scale = std::max(std::ceil(scale) - 1.0f, 1.0f);
        while (scale > 1.0f && !LabelFits(text, width, height, scale)) {
            scale -= 1.0f;
        }
    }
    // If the text does not fit even at scale 1, the difference is negative and the text overhangs
    // both sides about equally.
    const std::int32_t x = rect.left + (width - ScaledLabelWidth(text, scale)) / 2;
    const auto y = rect.top + static_cast<std::int32_t>(
                                  (static_cast<float>(height) - static_cast<float>(kLabelGlyphHeight) * scale) / 2.0f);
    ShadowedLabel(picture, x, y, text, ink, scale);
}

void FittedLabel(Picture& picture, const PictureRect& rect, std::string_view text, std::uint32_t ink, float scale) {
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    // As CentredLabel measures: a scale's pixel more for the shadow each way.
    const float yScale =
        std::max(1.0f, std::min(scale, static_cast<float>(height) / static_cast<float>(kLabelGlyphHeight + 1)));
    // Never above yScale, so glyphs are narrowed but not widened. Ten characters are 59 font
    // pixels wide: in a rectangle of 60 by 20 at scale 2, yScale stays 2 and xScale drops to 60 /
    // 60 = 1. The added 1 also keeps the divisor above zero for empty text.
    const float xScale =
        std::max(1.0f, std::min(yScale, static_cast<float>(width) / static_cast<float>(LabelWidth(text) + 1)));
    const std::int32_t offset = std::max(1, static_cast<std::int32_t>(yScale / 3.0f));
    const std::int32_t x = rect.left + (width - ScaledLabelWidth(text, xScale)) / 2;
    const auto y = rect.top + static_cast<std::int32_t>(
                                  (static_cast<float>(height) - static_cast<float>(kLabelGlyphHeight) * yScale) / 2.0f);
    StretchedLabel(picture, x + offset, y + offset, text, kShadow, xScale, yScale);
    StretchedLabel(picture, x, y, text, ink, xScale, yScale);
}

// Three pixels are the outline plus the deepest bevel PaintButton draws; change them together.
PictureRect ButtonLabelRoom(const PictureRect& rect) {
    return {rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};
}

void PaintButton(Picture& picture, const PictureRect& rect, std::uint32_t face, std::string_view label,
                 std::uint32_t ink, float labelScale) {
    FillGradient(picture, rect, ShadeColour(face, 1.25f), ShadeColour(face, 0.8f));
    DrawOutline(picture, rect);
    const PictureRect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    // Drawn inside the outline so as not to shade it. Buttons at least 24 pixels high get two
    // rings, lower ones one.
    DrawBevel(picture, inner, (rect.bottom - rect.top) >= 24 ? 2 : 1, true);
    CentredLabel(picture, ButtonLabelRoom(rect), label, ink, labelScale);
}

void PaintFittedButton(Picture& picture, const PictureRect& rect, std::uint32_t face, std::string_view label,
                       std::uint32_t ink, float labelScale) {
    // The empty label leaves the face bare, so that only FittedLabel's text appears on it.
    PaintButton(picture, rect, face, "", ink);
    FittedLabel(picture, ButtonLabelRoom(rect), label, ink, labelScale);
}

PictureRect TextPaper(const PictureRect& box) {
    // A box from (10, 10) to (110, 50) gives paper from (4, 4) to (116, 58).
    return {box.left - kTextPaperMargin, box.top - kTextPaperMargin, box.right + kTextPaperMargin,
            box.bottom + kTextPaperFoot};
}

void PaintTextPaper(Picture& picture, const PictureRect& box, std::uint32_t colour) {
    const PictureRect paper = TextPaper(box);
    picture.Fill(paper.left, paper.top, paper.right, paper.bottom, colour);
    // The bevel is 2 pixels deep and the margins at least 6, so it does not reach the box itself.
    DrawBevel(picture, paper, 2, false);
}

void PaintPanel(Picture& picture, const PictureRect& rect, std::uint32_t face) {
    FillGradient(picture, rect, ShadeColour(face, 1.1f), ShadeColour(face, 0.85f));
    // A canvas weave: every third row and column a shade darker.
    for (std::int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, picture.Height()); ++y) {
        for (std::int32_t x = std::max(rect.left, 0); x < std::min(rect.right, picture.Width()); ++x) {
            // True for just one of the two, so the crossings of a darkened row and column keep the
            // plain face. The pattern counts from the picture's corner, so the weave of
            // neighbouring panels lines up.
            if ((x % 3 == 0) != (y % 3 == 0)) {
                picture.Set(x, y, ShadeColour(picture.At(x, y), 0.94f));
            }
        }
    }
    DrawBevel(picture, rect, 3, true);
    // Comes after the bevel and covers its outermost ring, which leaves two of the three showing;
    // the other way round the bevel would shade the outline.
    DrawOutline(picture, rect);
}

} // namespace datakit
