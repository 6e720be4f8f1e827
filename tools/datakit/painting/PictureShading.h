#pragma once

#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace datakit {

// Painting on the kit's pictures: shaded panels, bevels and buttons with their labels in the kit's capitals, the
// look of the game's screens.

struct PictureRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The largest scale of a button's label.
inline constexpr float kButtonLabelScale = 2.0f;

struct PicturePoint {
    std::int32_t x;
    std::int32_t y;
};

// `from` at t 0 to `to` at t 1, channel by channel.
std::uint32_t BlendColour(std::uint32_t from, std::uint32_t to, float t);
// Each channel times `factor`, held within 0-255.
std::uint32_t ShadeColour(std::uint32_t colour, float factor);
// Each channel times `factor`, cut to a whole level and held within `darkest`-`lightest`, so that a mark shaded on
// a picture never turns black or white.
std::uint32_t ShadeColourWithin(std::uint32_t colour, float factor, int darkest, int lightest);

// `top` at the rectangle's first row to `bottom` at its last.
void FillGradient(Picture& picture, const PictureRect& rect, std::uint32_t top, std::uint32_t bottom);
// A border `width` pixels deep inside the rectangle: light on the top and left, dark on the bottom and right
// (raised), or the other way round (sunk).
void DrawBevel(Picture& picture, const PictureRect& rect, std::int32_t width, bool raised);
// A filled circle.
void FillDisc(Picture& picture, std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint32_t colour);
// Text in the kit's capitals at a scale that need not be whole, its top-left corner at (x, y): each pixel takes the
// ink in the share of it that the font's pixels cover, so a word can be set between two whole sizes. At a whole scale
// it paints as Picture::Label does.
void ScaledLabel(Picture& picture, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t ink,
                 float scale);
// The width in whole pixels a label of `text` takes at `scale`.
std::int32_t ScaledLabelWidth(std::string_view text, float scale);
// The largest scale, in quarter steps from `maxScale` down to 1, at which every one of `texts` fits a rectangle of
// that width and height: words set side by side in one size.
float SharedLabelScale(std::span<const char* const> texts, std::int32_t width, std::int32_t height, float maxScale);
// Text with a shadow a third of a font pixel (at least one pixel) down and right, its top-left corner at (x, y).
void ShadowedLabel(Picture& picture, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t ink,
                   float scale);
// Text centred in the rectangle, at the largest whole scale up to `maxScale` that fits (or at `maxScale` itself
// when it fits), shadowed.
void CentredLabel(Picture& picture, const PictureRect& rect, std::string_view text, std::uint32_t ink, float maxScale);
// Text centred in the rectangle as tall as `scale` makes it (less when the rectangle is lower), narrowed to its width
// where it is too long: a long word on a narrow control stands as tall as its neighbours' words. Shadowed.
void FittedLabel(Picture& picture, const PictureRect& rect, std::string_view text, std::uint32_t ink, float scale);
// A raised button: its face shaded from light to dark, a dark outline, a bevel and its label centred, at most at
// `labelScale`.
void PaintButton(Picture& picture, const PictureRect& rect, std::uint32_t face, std::string_view label,
                 std::uint32_t ink, float labelScale = kButtonLabelScale);
// A raised button whose label stands as tall as `labelScale` makes it, narrowed where the button is narrow, as
// FittedLabel sets it.
void PaintFittedButton(Picture& picture, const PictureRect& rect, std::uint32_t face, std::string_view label,
                       std::uint32_t ink, float labelScale = kButtonLabelScale);
// The room a button of that size leaves its label.
PictureRect ButtonLabelRoom(const PictureRect& rect);
// How far a text box's paper reaches beyond the box: on every side, and further below, where the last line's lower
// letters reach past the box.
inline constexpr std::int32_t kTextPaperMargin = 6;
inline constexpr std::int32_t kTextPaperFoot = 8;
// The paper under a text box: the box grown by the margins, so that the box's words stand clear of its edge.
PictureRect TextPaper(const PictureRect& box);
// That paper filled with the colour and sunk.
void PaintTextPaper(Picture& picture, const PictureRect& box, std::uint32_t colour);
// A painted panel: the face shaded top to bottom with a faint weave, a raised bevel and a dark outline.
void PaintPanel(Picture& picture, const PictureRect& rect, std::uint32_t face);

} // namespace datakit
