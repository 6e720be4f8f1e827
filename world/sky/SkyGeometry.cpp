/*
 * Computes the sky's vertices and triangle lists from fixed measures. Both domes share one 17 by
 * 17 grid, stored row by row, and one index list; the background dome is the cloud dome with its
 * heights scaled and its texture coordinates replaced. The horizon band is stored column by
 * column, three vertices each. The index builders rely on these layouts, so a change of layout
 * must be made in both places.
 */
#include "world/sky/SkyGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::int32_t kDomeCentre = kDomeSide / 2;
constexpr float kGridStep = 21.875f;
constexpr float kDomeSpread = 2.2f;
constexpr float kHeightSpread = 1.7f;
// A sphere of radius 350 whose centre lies 290 below the dome's, cut off at -50.
constexpr float kSphereRadiusSquared = 122500.0f;
constexpr float kSphereDrop = 290.0f;
constexpr float kDomeFloor = -50.0f;
// Three seventeenths: the 16 steps across the dome cover 16 * 3 / 17, about 2.82 textures.
constexpr float kCloudStep = 0.1764706f;
// One seventeenth, so a tiling of 1 spans 16/17 of the picture from the first column to the last.
constexpr float kBackgroundStep = 0.05882353f;
constexpr float kBackgroundRaise = 1.76f;
// Fully opaque within 3.6 grid steps of the centre, clear from 6 on.
constexpr float kFadeSteps = 6.0f;
constexpr float kOpaqueAbove = 0.4f;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

constexpr float kHorizonRadius = 308.0f;
constexpr float kHorizonTurnStep = 0.05f;
constexpr float kHorizonOddU = 0.99f;
struct BandRow {
    float y;
    std::uint32_t alpha;
    float v;
};
constexpr std::array<BandRow, 3> kBandRows = {{{150.0f, 0, 0.1f}, {0.0f, 255, 0.5f}, {-150.0f, 0, 0.9f}}};

std::uint32_t DomeAlpha(std::int32_t column, std::int32_t row) {
    const auto dc = static_cast<float>(column - kDomeCentre);
    const auto dr = static_cast<float>(row - kDomeCentre);
    const float distance = std::sqrt(dc * dc + dr * dr);
    const float a = 1.0f - std::clamp(distance / kFadeSteps, 0.0f, 1.0f);
    if (a > kOpaqueAbove) {
        return 255;
    }
    // At the 0.4 threshold this product is exactly 255, so the fade joins the opaque part without
    // a jump and fits the colour's top byte. Four steps from the centre give 212, five give 106.
    return static_cast<std::uint32_t>(a * 10.0f * 0.25f * 255.0f);
}

} // namespace

DomeVertices MakeCloudDome() {
    DomeVertices dome{};
    for (std::int32_t row = 0; row < kDomeSide; ++row) {
        for (std::int32_t column = 0; column < kDomeSide; ++column) {
            const float gx = static_cast<float>(column - kDomeCentre) * kGridStep;
            const float gz = static_cast<float>(row - kDomeCentre) * kGridStep;
            // The height uses the distance before the sideways spread of 2.2. The centre stands at
            // 350 - 290 = 60; six steps out, d is about 223 and y about -20. The floor is first
            // reached beyond six steps, where the vertices are already clear.
            const float d = std::sqrt(gx * gx + gz * gz) * kHeightSpread;
            // Outside the sphere the root has no real value: NaN fails the comparison and takes the floor too.
            float y = std::sqrt(kSphereRadiusSquared - d * d) - kSphereDrop;
            if (!(y >= kDomeFloor)) {
                y = kDomeFloor;
            }
            dome[static_cast<std::size_t>(row * kDomeSide + column)] = {gx * kDomeSpread,
                                                                        y,
                                                                        gz * kDomeSpread,
                                                                        DomeAlpha(column, row) << 24 | kWhite,
                                                                        static_cast<float>(column) * kCloudStep,
                                                                        static_cast<float>(row) * kCloudStep};
        }
    }
    return dome;
}

DomeVertices MakeBackgroundDome(std::int32_t tiling) {
    DomeVertices dome = MakeCloudDome();
    for (SkyVertex& vertex : dome) {
        // Scaling stretches the dome both ways: the top goes from 60 to 105.6 and the floor from
        // -50 to -88.
        vertex.y *= kBackgroundRaise;
    }
    TileBackgroundDome(dome, tiling);
    return dome;
}

void TileBackgroundDome(DomeVertices& dome, std::int32_t tiling) {
    const auto repeats = static_cast<float>(tiling);
    for (std::int32_t row = 0; row < kDomeSide; ++row) {
        for (std::int32_t column = 0; column < kDomeSide; ++column) {
            SkyVertex& vertex = dome[static_cast<std::size_t>(row * kDomeSide + column)];
            // Computed from the grid position and not from the old value, so it can be repeated
            // with a new tiling on the same dome. A tiling of 4 puts the last column at about
            // 3.76.
            vertex.u = repeats * static_cast<float>(column) * kBackgroundStep;
            vertex.v = repeats * static_cast<float>(row) * kBackgroundStep;
        }
    }
}

DomeIndices MakeDomeIndices() {
    DomeIndices indices{};
    std::size_t next = 0;
    for (std::int32_t row = 0; row + 1 < kDomeSide; ++row) {
        for (std::int32_t column = 0; column + 1 < kDomeSide; ++column) {
            const std::int32_t b = row * kDomeSide + column;
            // Two triangles share the diagonal from b to b + 18. The 17 and 18 are the next row
            // and its next column, so they hold only while kDomeSide is 17.
            for (const std::int32_t index : {b, b + 18, b + 17, b + 18, b, b + 1}) {
                indices[next++] = static_cast<std::uint16_t>(index);
            }
        }
    }
    return indices;
}

HorizonVertices MakeHorizonBand() {
    HorizonVertices band{};
    // Each column turns 18 degrees, and column 20 comes back to the place of column 0 to close the
    // ring.
    for (std::int32_t k = 0; k < kHorizonColumns; ++k) {
        const float angle = static_cast<float>(k) * kHorizonTurnStep * 2.0f * std::numbers::pi_v<float>;
        const float x = std::sin(angle) * kHorizonRadius;
        const float z = std::cos(angle) * kHorizonRadius;
        // Alternating u mirrors the picture in every other segment, so neighbours meet at the same
        // texels. Column 20 is even like column 0, so the closing seam matches too.
        const float u = k % 2 == 0 ? 0.0f : kHorizonOddU;
        for (std::size_t level = 0; level < kBandRows.size(); ++level) {
            const BandRow& row = kBandRows[level];
            band[static_cast<std::size_t>(k) * kBandRows.size() + level] = {x, row.y, z, row.alpha << 24 | kWhite,
                                                                            u, row.v};
        }
    }
    return band;
}

HorizonIndices MakeHorizonIndices() {
    HorizonIndices indices{};
    std::size_t next = 0;
    for (std::int32_t segment = 0; segment + 1 < kHorizonColumns; ++segment) {
        const std::int32_t i = 3 * segment;
        // The first six indices join the top and middle rows, the last six the middle and bottom
        // ones. In the last segment i is 57 and i + 5 is 62, the final vertex.
        for (const std::int32_t index : {i, i + 1, i + 4, i + 4, i + 3, i, i + 1, i + 2, i + 5, i + 5, i + 4, i + 1}) {
            indices[next++] = static_cast<std::uint16_t>(index);
        }
    }
    return indices;
}
