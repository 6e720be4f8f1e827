/*
 * Paints a landscape in two passes. The first gives each pixel of the area that lies inside the
 * picture a sky, hill or ground colour, worked out from its fraction of the area. The second
 * paints smoke, church, trees, house and tank over it in that order, later ones covering earlier
 * ones. Places are fractions of the area and sizes fractions of its width, so the scene scales
 * with the rectangle. The variation comes from sines, not random numbers, so the same rectangle
 * and light give the same pixels.
 */
#include "tools/datakit/painting/NormandyScene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace datakit {
namespace {

constexpr float kHorizon = 0.46f;
constexpr std::uint32_t kHedge = 0x2A4220;
constexpr std::uint32_t kRoad = 0x9C8660;
constexpr std::array<std::uint32_t, 6> kFields = {0x6E9A48, 0x8CA850, 0x5C8A3C, 0xB8A858, 0x7A9C44, 0xA09A4C};

// The scene's own place of a pixel: u across, v down, both 0-1.
struct ScenePoint {
    float u;
    float v;
};

// The sines move the line between about 0.393 and 0.457, so it stays above kHorizon and there is a
// strip of hills at every u.
float HillLine(float u) {
    return kHorizon - 0.035f - 0.02f * std::sin(u * 7.0f + 1.0f) - 0.012f * std::sin(u * 19.0f);
}

float RoadCentre(float v) {
    return 0.48f + 0.12f * std::sin((1.0f - v) * 7.0f);
}

// Ground colour at a point below the horizon: fields in a skewed grid, hedges along their edges, the road.
std::uint32_t GroundAt(const ScenePoint& p, float depth) {
    // The divisor grows from 0.15 at the horizon to 1.15 at the bottom edge, so the width of the
    // scene spans about 20 fields far away and under 3 close by.
    const float across = (p.u - 0.5f) / (0.15f + depth) + 0.5f;
    // The logarithm packs the field rows together near the horizon: along runs from 0 to about
    // 5.6, and a whole number is crossed ever more slowly as depth grows.
    const float along = std::log(1.0f + 12.0f * depth) * 2.2f;
    const float fieldU = across * 3.0f + along * 0.3f;
    const float hedgeWidth = 0.02f + 0.05f * depth;
    // The distance to the nearest whole number, which is 0 on a grid line and 0.5 in the middle of
    // a field, so hedges follow the lines.
    const float edgeU = std::abs(fieldU - std::round(fieldU));
    const float edgeV = std::abs(along - std::round(along));
    // Tested before the hedges, so the road cuts through them. Its half width grows from 0.004 at
    // the horizon to 0.064 at the bottom.
    if (std::abs(p.u - RoadCentre(p.v)) < 0.004f + 0.06f * depth) {
        return ShadeColour(kRoad, 0.8f + 0.3f * depth);
    }
    if (edgeU < hedgeWidth || edgeV < hedgeWidth * 0.8f) {
        return kHedge;
    }
    // Fields left of the middle can have negative numbers, and a negative float must not be
    // converted to an unsigned type, hence the abs: column -2 in row 1 gives -6 + 5 = -1, so field
    // colour 1.
    const auto index = static_cast<std::size_t>(std::abs(std::floor(fieldU) * 3.0f + std::floor(along) * 5.0f));
    // Furrows across the nearer fields.
    const float furrow = depth > 0.2f && std::sin(along * 90.0f) > 0.6f ? 0.9f : 1.0f;
    return ShadeColour(kFields[index % kFields.size()], (0.75f + 0.45f * depth) * furrow);
}

std::int32_t ToX(const PictureRect& area, float u) {
    return area.left + static_cast<std::int32_t>(u * static_cast<float>(area.right - area.left));
}

std::int32_t ToY(const PictureRect& area, float v) {
    return area.top + static_cast<std::int32_t>(v * static_cast<float>(area.bottom - area.top));
}

// Heights are taken from the width too, so shapes keep their proportions in an area of any shape;
// the minimum of 1 keeps them visible in a tiny one.
std::int32_t Size(const PictureRect& area, float fraction) {
    return std::max(1, static_cast<std::int32_t>(fraction * static_cast<float>(area.right - area.left)));
}

void PaintHouse(Picture& picture, const PictureRect& area) {
    const std::int32_t left = ToX(area, 0.66f);
    const std::int32_t base = ToY(area, kHorizon + 0.05f);
    const std::int32_t width = Size(area, 0.09f);
    const std::int32_t wall = Size(area, 0.035f);
    FillGradient(picture, {left, base - wall, left + width, base}, 0xE0D4B8, 0xB8AC90);
    // The roof rises from eaves a little wider than the walls to its ridge.
    for (std::int32_t row = 0; row < width / 2; ++row) {
        // The inset shrinks to 0 at the eaves. With width 20 the ridge row is 6 pixels wide and
        // the last row 24, two more than the walls on each side.
        const std::int32_t inset = width / 2 - 1 - row;
        picture.Fill(left - 2 + inset, base - wall - width / 2 + row, left + width + 2 - inset,
                     base - wall - width / 2 + row + 1, ShadeColour(0x8C3A28, 0.7f + 0.6f * row / width));
    }
    for (std::int32_t window = 0; window < 3; ++window) {
        const std::int32_t x = left + width / 8 + window * width / 3;
        picture.Fill(x, base - wall * 2 / 3, x + std::max(1, width / 10), base - wall / 3, 0x302820);
    }
}

void PaintChurch(Picture& picture, const PictureRect& area) {
    const std::int32_t centre = ToX(area, 0.22f);
    // Taken from the hill line at the same u as the centre, so the church stays on its hill if
    // HillLine changes.
    const std::int32_t base = ToY(area, HillLine(0.22f) + 0.02f);
    const std::int32_t width = Size(area, 0.018f);
    const std::int32_t tower = Size(area, 0.05f);
    FillGradient(picture, {centre - width, base - tower, centre + width, base}, 0xA8A498, 0x7C786C);
    for (std::int32_t row = 0; row < tower; ++row) {
        // Whole division can bring half down to 0 near the tip; the extra pixel on the right below
        // keeps the spire from vanishing there.
        const std::int32_t half = width * (tower - row) / tower;
        picture.Fill(centre - half, base - tower - row, centre + half + 1, base - tower - row + 1, 0x5C5850);
    }
}

void PaintTank(Picture& picture, const PictureRect& area) {
    const float v = 0.8f;
    // The road's centre at the tank's own v, so the two stay together if the road's curve changes.
    const std::int32_t centre = ToX(area, RoadCentre(v));
    const std::int32_t base = ToY(area, v);
    const std::int32_t length = Size(area, 0.07f);
    const std::int32_t height = Size(area, 0.018f);
    constexpr std::uint32_t kOlive = 0x4A5030;
    picture.Fill(centre - length / 2, base - height, centre + length / 2, base, 0x2C2C24);
    FillGradient(picture, {centre - length / 2 + 1, base - 2 * height, centre + length / 2 - 1, base - height},
                 ShadeColour(kOlive, 1.3f), kOlive);
    FillGradient(picture, {centre - length / 5, base - 3 * height, centre + length / 5, base - 2 * height},
                 ShadeColour(kOlive, 1.4f), kOlive);
    // Starts at the turret's right edge and ends at three fifths of the length, past the hull,
    // which ends at half.
    picture.Fill(centre + length / 5, base - 5 * height / 2 - 1, centre + length * 3 / 5,
                 base - 5 * height / 2 + std::max(1, height / 3), 0x303424);
    // The white star of the Allies on the hull.
    FillDisc(picture, centre, base - 3 * height / 2, std::max(1, height / 3), 0xE8E8E0);
}

void PaintSmoke(Picture& picture, const PictureRect& area, std::uint32_t sky) {
    const std::int32_t puffs = 14;
    for (std::int32_t puff = 0; puff < puffs; ++puff) {
        // Reaches 13/14 at the last puff. As t grows the puffs rise, drift left, widen and fade
        // towards the sky colour.
        const float t = static_cast<float>(puff) / static_cast<float>(puffs);
        const float u = 0.84f - 0.1f * t * t + 0.01f * std::sin(t * 9.0f);
        const float v = kHorizon + 0.02f - 0.38f * t;
        FillDisc(picture, ToX(area, u), ToY(area, v), Size(area, 0.012f + 0.035f * t),
                 BlendColour(0x3C3834, sky, 0.2f + 0.6f * t));
    }
}

void PaintTrees(Picture& picture, const PictureRect& area) {
    for (std::int32_t tree = 0; tree < 18; ++tree) {
        const float u = 0.03f + 0.057f * static_cast<float>(tree) + 0.01f * std::sin(static_cast<float>(tree) * 3.7f);
        // Leaves a gap for the house, whose walls run from 0.66 to 0.75.
        if (u > 0.62f && u < 0.78f) {
            continue;
        }
        const std::int32_t radius = Size(area, 0.012f + 0.006f * std::abs(std::sin(static_cast<float>(tree))));
        const std::int32_t x = ToX(area, u);
        // Raised by the radius so that the lowest row of each crown rests just below the horizon,
        // whatever its size.
        const std::int32_t y = ToY(area, kHorizon + 0.005f) - radius;
        FillDisc(picture, x, y, radius, 0x2C4424);
        FillDisc(picture, x - radius / 3, y - radius / 3, radius / 2, 0x3E5C30);
    }
}

} // namespace

void PaintNormandyScene(Picture& picture, const PictureRect& area, bool dusk) {
    const std::uint32_t skyTop = dusk ? 0x38324C : 0x6C98C8;
    const std::uint32_t skyLow = dusk ? 0xE0905C : 0xE4DCC4;
    const float width = static_cast<float>(area.right - area.left);
    const float height = static_cast<float>(area.bottom - area.top);
    // Only the loop is clipped; u and v still refer to the whole area, so an area that overhangs
    // the picture is cut off, not squeezed.
    for (std::int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.Height()); ++y) {
        for (std::int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.Width()); ++x) {
            const ScenePoint p{(static_cast<float>(x - area.left) + 0.5f) / width,
                               (static_cast<float>(y - area.top) + 0.5f) / height};
            std::uint32_t colour = 0;
            if (p.v >= kHorizon) {
                colour = GroundAt(p, (p.v - kHorizon) / (1.0f - kHorizon));
                if (dusk) {
                    colour = BlendColour(colour, 0x402830, 0.3f);
                }
            } else if (p.v >= HillLine(p.u)) {
                colour = BlendColour(dusk ? 0x3C3440 : 0x60786C, skyLow, 0.25f);
            } else {
                // The power holds the upper colour longer: halfway down to the horizon only about
                // 0.35 of the low colour is mixed in.
                colour = BlendColour(skyTop, skyLow, std::pow(p.v / kHorizon, 1.5f));
                // Long flat clouds.
                const float cloud = std::sin(p.u * 9.0f + p.v * 30.0f) * std::sin(p.v * 41.0f + 2.0f);
                if (p.v < kHorizon * 0.7f && cloud > 0.75f) {
                    // Starts at 0 on the cloud's threshold, so its edge is soft, and reaches at
                    // most 0.625 where both sines peak.
                    colour = BlendColour(colour, dusk ? 0xF0B080 : 0xFFFFFF, (cloud - 0.75f) * 2.5f);
                }
            }
            picture.Set(x, y, colour);
        }
    }
    PaintSmoke(picture, area, skyLow);
    PaintChurch(picture, area);
    PaintTrees(picture, area);
    PaintHouse(picture, area);
    PaintTank(picture, area);
}

} // namespace datakit
