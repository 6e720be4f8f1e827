#pragma once

#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <functional>
#include <string>

namespace datakit {

// A picture the game reads with a mask of its own: the mask's grey is the picture's alpha, so that a light drawn
// from it shows as much of its colour as the mask is bright. Names as the game asks for them, without the extension.
struct MaskedPicture {
    std::string name;
    std::string maskName;
    Picture picture;
    Picture mask;
};

// A point of a light's picture: the share of its colour that shows, and the colour.
struct LitPoint {
    float light;
    std::uint32_t colour;
};

// The colour a light's hottest points take.
inline constexpr std::uint32_t kWhiteHot = 0xFFFFF0;

// A square picture of `side` pixels and its mask, each pixel as `at` gives it at the pixel's middle (x from the
// picture's left edge, y down from its top edge, in pixels).
MaskedPicture PaintLight(std::string name, std::string maskName, std::int32_t side,
                         const std::function<LitPoint(float x, float y)>& at);

// 1 at `distance` 0, falling as a bell does: to 0.61 at one `spread`, to 0.01 at three.
float Bell(float distance, float spread);

} // namespace datakit
