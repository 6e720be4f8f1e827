/*
 * Paints a species' picture by writing pixels straight into one shared canvas that starts out
 * clear. TreeSpeciesPicture picks the painter for the species' look, which fills the side view
 * and, for trees and hedges, the view from above; the bark quarter is then added for every look.
 * Later pixels replace earlier ones, so order matters: trunks and posts go down before the leaves
 * or strands that cross them. Variation comes from noise keyed by position or blade number and
 * fixed seeds, so changing a seed redraws that part.
 */
#include "tools/datakit/world/TreePictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace datakit {
namespace {

// Holes are made by leaving pixels unpainted, so they show this value or whatever was painted
// there before.
constexpr std::uint32_t kClear = 0x000000;
constexpr std::int32_t kSide = kTreePictureSide;
constexpr std::int32_t kHalf = kTreeSideViewRight;
constexpr float kPi = 3.14159265f;

// Centre and radius in picture pixels, y running down. A crown is the union of several.
struct Disc {
    float x, y, radius;
};

// Compares squared distances, so no root is needed. A point on the rim counts as inside, and an
// empty list holds no point.
bool InDiscs(const std::vector<Disc>& discs, float x, float y) {
    return std::any_of(discs.begin(), discs.end(), [&](const Disc& d) {
        return (x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= d.radius * d.radius;
    });
}

// A leaf's colour about the species' tone: clusters lit from the upper left, darker low in the crown, each leaf a
// little lighter or darker than its neighbours.
std::uint32_t LeafColour(std::uint32_t tone, float x, float y, float top, float bottom, std::uint32_t seed) {
    // 0 at the crown's top and 1 at its bottom. The divisor is at least 1, so a crown without
    // height can't divide by zero.
    const float depth = std::clamp((y - top) / std::max(bottom - top, 1.0f), 0.0f, 1.0f);
    const float cluster = ValueNoise(x / 3.0f, y / 3.0f, seed);
    const float leaf = LatticeValue(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), seed + 3u);
    // With both noises at 0.5 the factor falls from 1.12 at the top to 0.87 at the bottom.
    return ShadeColour(tone, 1.12f - 0.25f * depth + 0.18f * (cluster - 0.5f) + 0.12f * (leaf - 0.5f));
}

// Gaps between the clusters, more of them toward the crown's ragged edge.
bool LeafGap(float x, float y, float edgeCloseness, std::uint32_t seed) {
    // The noise must reach 0.28 for a leaf deep inside but 0.58 at the edge, so the outline breaks
    // up while the middle stays dense.
    return FractalNoise(x / 2.5f, y / 2.5f, seed + 5u, 2) < 0.28f + 0.3f * edgeCloseness;
}

// `right` and `bottom` are exclusive. The noise is stretched six times further down than across,
// which draws it out into upright streaks.
void PaintBark(Picture& picture, std::uint32_t bark, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::uint32_t seed) {
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = left; x < right; ++x) {
            // Fissures running up the trunk.
            const float ridge = FractalNoise(static_cast<float>(x) / 1.5f, static_cast<float>(y) / 9.0f, seed, 2);
            picture.Set(x, y, ShadeColour(bark, 0.7f + 0.55f * ridge));
        }
    }
}

// A trunk up the side view's middle from `top` down to the picture's foot, flaring at the roots.
void PaintTrunk(Picture& picture, std::uint32_t bark, float top, float halfWidth) {
    for (std::int32_t y = static_cast<std::int32_t>(top); y < kSide; ++y) {
        // Only the last four rows widen, by 0.5 to 2 pixels a side. A half width of 2 thus gives a
        // trunk 4 pixels wide that ends 8 wide at the foot.
        const float flare = y > kSide - 5 ? static_cast<float>(y - (kSide - 5)) * 0.5f : 0.0f;
        for (std::int32_t x = 0; x < kHalf; ++x) {
            const float across = std::fabs(static_cast<float>(x) + 0.5f - kHalf / 2.0f);
            if (across <= halfWidth + flare) {
                // Lit on the left, in shade on the right.
                const float side = (static_cast<float>(x) - kHalf / 2.0f) / (halfWidth + flare + 0.5f);
                picture.Set(x, y, ShadeColour(bark, 1.05f - 0.3f * side));
            }
        }
    }
}

// `left` and `right` clip the crown to one view, while `top` and `bottom` only set the range of
// the shading; the discs alone decide how far it reaches.
void PaintCrown(Picture& picture, const KitTreeSpecies& species, const std::vector<Disc>& discs, float top,
                float bottom, std::int32_t left, std::int32_t right, std::uint32_t seed) {
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = left; x < right; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            if (!InDiscs(discs, px, py)) {
                continue;
            }
            // How near the crown's edge: fewer discs cover the point a pixel or two further out.
            const float edge = InDiscs(discs, px + 2.0f, py) && InDiscs(discs, px - 2.0f, py) &&
                                       InDiscs(discs, px, py + 2.0f) && InDiscs(discs, px, py - 2.0f)
                                   ? 0.0f
                                   : 1.0f;
            // A gap leaves the pixel alone, so the trunk shows through where the crown overlaps
            // it.
            if (!LeafGap(px, py, edge, seed)) {
                picture.Set(x, y, LeafColour(species.leaves, px, py, top, bottom, seed));
            }
        }
    }
}

void PaintBroadleaf(Picture& picture, const KitTreeSpecies& species) {
    // The trunk starts at row 34, behind the lowest leaves, so that no space opens between it and
    // the crown.
    PaintTrunk(picture, species.bark, 34.0f, 2.0f);
    // A broad crown of lumps of leaves about the upper two thirds.
    const std::vector<Disc> side = {{16, 24, 11}, {8, 20, 8}, {24, 19, 8}, {16, 9, 8},  {10, 31, 7},
                                    {23, 31, 7},  {6, 27, 6}, {26, 26, 6}, {12, 12, 6}, {21, 12, 6}};
    PaintCrown(picture, species, side, 1.0f, 40.0f, 0, kHalf, 21u);
    std::vector<Disc> above;
    for (std::int32_t k = 0; k < 9; ++k) {
        const float angle = 2.0f * kPi * static_cast<float>(k) / 9.0f;
        // Nine discs, 40 degrees apart, around the middle of the top right quarter. They reach 9 +
        // 6.5 = 15.5 pixels out, just inside its 16.
        above.push_back({48.0f + 9.0f * std::cos(angle), 16.0f + 9.0f * std::sin(angle), 6.5f});
    }
    // The ring's discs stop 2.5 pixels short of the middle; this one fills the hole.
    above.push_back({48, 16, 10});
    PaintCrown(picture, species, above, 2.0f, 30.0f, kHalf, kSide, 23u);
}

void PaintConifer(Picture& picture, const KitTreeSpecies& species) {
    PaintTrunk(picture, species.bark, 50.0f, 1.0f);
    // Tiers of drooping branches, each wider than the one above, narrowing to the tip.
    constexpr std::int32_t kTiers = 6;
    constexpr float kTip = 1.0f;
    constexpr float kFoot = 56.0f;
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kHalf; ++x) {
            const float py = static_cast<float>(y) + 0.5f;
            // Below kFoot only the trunk is left to see. Pixel middles lie on halves, so none
            // falls exactly on kFoot and the tier stays within 0 to 5.
            if (py < kTip || py > kFoot) {
                continue;
            }
            const float tierHeight = (kFoot - kTip) / kTiers;
            const float tier = std::floor((py - kTip) / tierHeight);
            const float within = (py - kTip) / tierHeight - tier;
            // The square makes each tier widen slowly, then flare at its lower end. The top tier
            // goes from 0.375 to 2.5 pixels, and the last ends at 15 of the 16 available, leaving
            // the outermost columns clear.
            const float reach = (tier + 0.15f + 0.85f * within * within) / kTiers * (kHalf / 2.0f - 1.0f);
            const float across = std::fabs(static_cast<float>(x) + 0.5f - kHalf / 2.0f);
            if (across <= reach && FractalNoise(static_cast<float>(x) / 1.5f, py / 1.5f, 31u, 2) > 0.18f) {
                picture.Set(x, y, LeafColour(species.leaves, static_cast<float>(x), py, kTip, kFoot, 33u));
            }
        }
    }
    // From above: a dark star of branches.
    for (std::int32_t y = 0; y < kTreeTopViewBottom; ++y) {
        for (std::int32_t x = kHalf; x < kSide; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 48.0f;
            const float dy = static_cast<float>(y) + 0.5f - 16.0f;
            const float r = std::hypot(dx, dy);
            const float angle = std::atan2(dy, dx);
            // |cos(4 * angle)| peaks eight times a turn, giving eight branches 14.5 pixels long
            // with notches at about 10 between them.
            if (r < 14.5f * (0.7f + 0.3f * std::fabs(std::cos(4.0f * angle)))) {
                // Positions are measured from the star's middle here, hence the shading range of
                // -16 to 16.
                picture.Set(x, y, LeafColour(species.leaves, dx, dy, -16.0f, 16.0f, 35u));
            }
        }
    }
}

void PaintHedge(Picture& picture, const KitTreeSpecies& species) {
    // A dense mass of leaves from the ground to a lumpy top, the odd dog rose in flower, deep pink in the shade.
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kHalf; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // The noise's second coordinate is fixed, so the height depends on the column alone
            // and the top is one unbroken line.
            const float topEdge = 6.0f + 12.0f * FractalNoise(px / 6.0f, 0.0f, 41u, 2);
            // The first three rows need noise of 0.28 + 0.3 * 0.6 = 0.46 instead of 0.28, which
            // loosens the top.
            if (py < topEdge || LeafGap(px, py, py < topEdge + 3.0f ? 0.6f : 0.0f, 43u)) {
                continue;
            }
            // Drawn pixel by pixel after the gap test, so a flower only ever takes a leaf's place.
            const bool rose = LatticeValue(x, y, 45u) > 0.993f;
            picture.Set(x, y, rose ? 0xC8708A : LeafColour(species.leaves, px, py, topEdge, kSide, 47u));
        }
    }
    std::vector<Disc> above;
    for (std::int32_t k = 0; k < 7; ++k) {
        // The first disc reaches left to 36 - 9 = 27, into the side view; the column limits passed
        // to PaintCrown cut it off at 32.
        above.push_back({36.0f + 4.0f * static_cast<float>(k), 16.0f + 3.0f * std::sin(static_cast<float>(k)), 9.0f});
    }
    PaintCrown(picture, species, above, 4.0f, 28.0f, kHalf, kSide, 49u);
}

void PaintWire(Picture& picture, const KitTreeSpecies& species) {
    // A post at either edge, four strands sagging between them, a barb every few pixels.
    for (const std::int32_t post : {1, kHalf - 3}) {
        // Columns 1 to 2 and 29 to 30, each one pixel in from its edge of the side view.
        PaintBark(picture, species.bark, post, 10, post + 2, kSide, 51u);
    }
    for (const std::int32_t strand : {18, 30, 42, 54}) {
        for (std::int32_t x = 0; x < kHalf; ++x) {
            const float sag = 1.5f * std::sin(kPi * static_cast<float>(x) / kHalf);
            // Truncation turns the sag into a single step: the strand at 18 runs along row 19 from
            // x = 8 to 24 and row 18 elsewhere.
            const auto y = static_cast<std::int32_t>(static_cast<float>(strand) + sag);
            picture.Set(x, y, ShadeColour(species.leaves, x % 2 == 0 ? 1.0f : 0.8f));
            // Barbs stand at x = 2, 7, 12 and so on, one pixel above and one below the strand.
            if (x % 5 == 2) {
                picture.Set(x, y - 1, species.leaves);
                picture.Set(x, y + 1, ShadeColour(species.leaves, 0.75f));
            }
        }
    }
}

void PaintGrass(Picture& picture, const KitTreeSpecies& species) {
    // Blades rising from the foot, leaning a little, green or bleached toward straw.
    for (std::uint32_t blade = 0; blade < 48; ++blade) {
        // The second argument picks the trait: 0 foot, 1 height, 2 lean, 3 colour. A value of 0.5
        // gives a blade 40 rows high that stands upright.
        const float foot = LatticeValue(static_cast<std::int32_t>(blade), 0, 61u) * kHalf;
        const float height = 20.0f + 40.0f * LatticeValue(static_cast<std::int32_t>(blade), 1, 61u);
        const float lean = 8.0f * (LatticeValue(static_cast<std::int32_t>(blade), 2, 61u) - 0.5f);
        const std::uint32_t colour =
            BlendColour(species.leaves, 0xB8B070, 0.6f * LatticeValue(static_cast<std::int32_t>(blade), 3, 61u));
        for (std::int32_t step = 0; step < static_cast<std::int32_t>(height); ++step) {
            const float t = static_cast<float>(step) / height;
            // Squaring `t` keeps the root nearly straight and bends the tip: halfway up, a quarter
            // of the lean is reached.
            const auto x = static_cast<std::int32_t>(foot + lean * t * t);
            // The clamp keeps a blade near the edge out of the right half: one at 30 leaning 3
            // would otherwise end in column 32.
            picture.Set(std::clamp(x, 0, kHalf - 1), kSide - 1 - step, ShadeColour(colour, 0.75f + 0.35f * t));
        }
    }
}

} // namespace

Picture TreeSpeciesPicture(const KitTreeSpecies& species) {
    Picture picture(kSide, kSide, kClear);
    switch (species.look) {
        case TreeLook::Broadleaf:
            PaintBroadleaf(picture, species);
            break;
        case TreeLook::Conifer:
            PaintConifer(picture, species);
            break;
        case TreeLook::Hedge:
            PaintHedge(picture, species);
            break;
        case TreeLook::Wire:
            PaintWire(picture, species);
            break;
        case TreeLook::Grass:
            PaintGrass(picture, species);
            break;
    }
    // Needed even for looks without a trunk, since this quarter is bark in every species' picture.
    PaintBark(picture, species.bark, kHalf, kTreeTopViewBottom, kSide, kSide, 71u);
    return picture;
}

} // namespace datakit
