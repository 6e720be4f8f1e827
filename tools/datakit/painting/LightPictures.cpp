/*
 * Samples the caller's light function once per pixel and splits each sample into two pictures of
 * the same size, the colour in one and the light as a grey mask in the other.
 */
#include "tools/datakit/painting/LightPictures.h"

#include <algorithm>
#include <cmath>

namespace datakit {

MaskedPicture PaintLight(std::string name, std::string maskName, std::int32_t side,
                         const std::function<LitPoint(float x, float y)>& at) {
    MaskedPicture painted{std::move(name), std::move(maskName), Picture(side, side), Picture(side, side)};
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const LitPoint point = at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Light outside 0-1 is clamped first, so grey stays one byte: 0.5 gives 128 and the
            // mask pixel 0x808080.
            const auto grey = static_cast<std::uint32_t>(std::lround(255.0f * std::clamp(point.light, 0.0f, 1.0f)));
            painted.picture.Set(x, y, point.colour);
            painted.mask.Set(x, y, grey << 16 | grey << 8 | grey);
        }
    }
    return painted;
}

float Bell(float distance, float spread) {
    const float d = distance / spread;
    return std::exp(-0.5f * d * d);
}

} // namespace datakit
