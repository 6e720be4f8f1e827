#pragma once

#include "tools/datakit/Picture.h"

#include <cstdint>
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

struct PicturePoint {
    std::int32_t x;
    std::int32_t y;
};

// `from` at t 0 to `to` at t 1, channel by channel.
std::uint32_t BlendColour(std::uint32_t from, std::uint32_t to, float t);
// Each channel times `factor`, held within 0-255.
std::uint32_t ShadeColour(std::uint32_t colour, float factor);

// `top` at the rectangle's first row to `bottom` at its last.
void FillGradient(Picture& picture, const PictureRect& rect, std::uint32_t top, std::uint32_t bottom);
// A border `width` pixels deep inside the rectangle: light on the top and left, dark on the bottom and right
// (raised), or the other way round (sunk).
void DrawBevel(Picture& picture, const PictureRect& rect, std::int32_t width, bool raised);
// A filled circle.
void FillDisc(Picture& picture, std::int32_t centreX, std::int32_t centreY, std::int32_t radius, std::uint32_t colour);
// Text with a shadow a third of a font pixel (at least one pixel) down and right, its top-left corner at (x, y).
void ShadowedLabel(Picture& picture, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t ink,
                   std::int32_t scale);
// Text centred in the rectangle, at the largest scale up to `maxScale` that fits, shadowed.
void CentredLabel(Picture& picture, const PictureRect& rect, std::string_view text, std::uint32_t ink,
                  std::int32_t maxScale);
// A raised button: its face shaded from light to dark, a dark outline, a bevel and its label centred.
void PaintButton(Picture& picture, const PictureRect& rect, std::uint32_t face, std::string_view label,
                 std::uint32_t ink);
// A painted panel: the face shaded top to bottom with a faint weave, a raised bevel and a dark outline.
void PaintPanel(Picture& picture, const PictureRect& rect, std::uint32_t face);

} // namespace datakit
