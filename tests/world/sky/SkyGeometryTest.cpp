/*
 * Checks the vertices and indices the sky is drawn from: two domes on a square grid of points, and
 * an upright band around the horizon. The background dome is compared with the cloud dome, from
 * which it differs in height and texture coordinates but not in colour. Fading is done by vertex
 * alpha alone. The index tests fix the order of the triangles, which relies on the order in which
 * the vertices are stored.
 */
#include "world/sky/SkyGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The alpha is the top byte of the colour; the lower three hold the colour itself.
std::uint32_t Alpha(const SkyVertex& vertex) {
    return vertex.colour >> 24;
}

// Vertices are stored row by row, 17 to a row, so column 10 of row 8 is number 146. Both arguments
// must lie in 0 to 16.
const SkyVertex& At(const DomeVertices& dome, std::int32_t column, std::int32_t row) {
    return dome[static_cast<std::size_t>(row * kDomeSide + column)];
}

// Grid points lie 48.125 units apart, so column 12, four steps from the centre, is at x 192.5.
// Alpha is (1 - steps / 6) x 637.5 held to 0..255: four steps give 212, and up to 3.6 steps it
// stays at 255. The top is at 350 - 290 = 60.
TEST(SkyGeometryTest, TheDomeIsOpaqueOverTheViewerAndFadesToClearAtItsFlattenedRim) {
    const DomeVertices dome = MakeCloudDome();
    struct Case {
        std::int32_t column, row;
        float x, y, z;
        std::uint32_t alpha;
    };
    // Grid offsets from the centre (8, 8): the corner has no point on the sphere and sits on the floor.
    const Case cases[] = {
        {8, 8, 0.0f, 60.0f, 0.0f, 255},      {0, 0, -385.0f, -50.0f, -385.0f, 0},
        {16, 16, 385.0f, -50.0f, 385.0f, 0}, {12, 8, 192.5f, -1.0f, 0.0f, 212}, // 1/3 x 637.5, truncated
        {8, 5, 0.0f, -1.0f, -144.375f, 255},                                    // within 3.6 steps: opaque
        {8, 2, 0.0f, -1.0f, -288.75f, 0},                                       // six steps out: clear
    };
    for (const Case& c : cases) {
        const SkyVertex& vertex = At(dome, c.column, c.row);
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
        EXPECT_FLOAT_EQ(vertex.x, c.x);
        EXPECT_FLOAT_EQ(vertex.z, c.z);
        // A y of -1 in the table means the height is not checked in that case.
        if (c.y != -1.0f) {
            EXPECT_FLOAT_EQ(vertex.y, c.y);
        }
        EXPECT_EQ(Alpha(vertex), c.alpha);
        EXPECT_EQ(vertex.colour & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_FLOAT_EQ(vertex.u, static_cast<float>(c.column) * 0.1764706f);
        EXPECT_FLOAT_EQ(vertex.v, static_cast<float>(c.row) * 0.1764706f);
    }
    // Between the top and the floor the dome follows the sphere of radius 350 centred 290 below.
    const SkyVertex& side = At(dome, 10, 8);
    // The height is worked out 74.375 from the centre, which is 37.1875 a step, although the
    // points themselves are spread wider at 48.125 a step. That gives about 52.0 here.
    EXPECT_NEAR(side.y, std::sqrt(122500.0f - 74.375f * 74.375f) - 290.0f, 1e-3f);
}

TEST(SkyGeometryTest, TheBackgroundDomeIsRaisedAndRepeatsItsPictureAsTiled) {
    const DomeVertices cloud = MakeCloudDome();
    for (const std::int32_t tiling : {1, 3}) {
        SCOPED_TRACE(tiling);
        const DomeVertices background = MakeBackgroundDome(tiling);
        // The centre, a corner on the floor and a point between them, so the raising is checked on
        // each part of the dome.
        for (const auto& [column, row] : {std::pair{8, 8}, std::pair{16, 0}, std::pair{3, 11}}) {
            const SkyVertex& vertex = At(background, column, row);
            EXPECT_FLOAT_EQ(vertex.y, At(cloud, column, row).y * 1.76f);
            EXPECT_EQ(vertex.colour, At(cloud, column, row).colour);
            EXPECT_NEAR(vertex.u, static_cast<float>(tiling * column) / 17.0f, 1e-5f);
            EXPECT_NEAR(vertex.v, static_cast<float>(tiling * row) / 17.0f, 1e-5f);
        }
    }
}

// A dome cell with first vertex b gives the triangles b, b+18, b+17 and b+18, b, b+1, which turn
// the same way round. A band segment has two quads one above the other, twelve indices in all, and
// its vertices go three to a column.
TEST(SkyGeometryTest, IndicesCoverEveryCellAndSegmentInTheirOrder) {
    const DomeIndices dome = MakeDomeIndices();
    EXPECT_EQ((std::vector<std::uint16_t>(dome.begin(), dome.begin() + 12)),
              (std::vector<std::uint16_t>{0, 18, 17, 18, 0, 1, 1, 19, 18, 19, 1, 2}));
    // The last cell: b = 15 x 17 + 15.
    EXPECT_EQ((std::vector<std::uint16_t>(dome.end() - 6, dome.end())),
              (std::vector<std::uint16_t>{270, 288, 287, 288, 270, 271}));
    const HorizonIndices band = MakeHorizonIndices();
    EXPECT_EQ((std::vector<std::uint16_t>(band.begin(), band.begin() + 12)),
              (std::vector<std::uint16_t>{0, 1, 4, 4, 3, 0, 1, 2, 5, 5, 4, 1}));
    // The last segment starts at vertex 57, and its lower quad ends on 57 + 1.
    EXPECT_EQ(band.back(), 58);
    // The largest index is the last vertex, so drawing neither reads past the array nor leaves the
    // closing column out.
    EXPECT_EQ(*std::max_element(band.begin(), band.end()), kHorizonVertexCount - 1);
}

TEST(SkyGeometryTest, TheHorizonBandIsARingBrightAtEyeHeightAndClearAboveAndBelow) {
    const HorizonVertices band = MakeHorizonBand();
    struct Row {
        float y;
        std::uint32_t alpha;
        float v;
    };
    const Row rows[] = {{150.0f, 0, 0.1f}, {0.0f, 255, 0.5f}, {-150.0f, 0, 0.9f}};
    for (std::int32_t column = 0; column < kHorizonColumns; ++column) {
        // Each column turns 18 degrees, so column 5 lies at x 308, z 0, and column 20 comes back
        // to the start.
        const float angle = static_cast<float>(column) * 0.05f * 2.0f * 3.14159265f;
        for (std::int32_t level = 0; level < 3; ++level) {
            const SkyVertex& vertex = band[static_cast<std::size_t>(column * 3 + level)];
            SCOPED_TRACE(testing::Message() << "column " << column << " level " << level);
            EXPECT_NEAR(vertex.x, std::sin(angle) * 308.0f, 1e-3f);
            EXPECT_NEAR(vertex.z, std::cos(angle) * 308.0f, 1e-3f);
            EXPECT_EQ(vertex.y, rows[level].y);
            EXPECT_EQ(Alpha(vertex), rows[level].alpha);
            EXPECT_EQ(vertex.v, rows[level].v);
            // The picture runs forward over one segment and backward over the next, so
            // neighbouring segments meet at the same picture edge.
            EXPECT_EQ(vertex.u, column % 2 == 0 ? 0.0f : 0.99f);
        }
    }
    // Column 20 starts at vertex 60. It repeats the place of column 0 with vertices of its own, so
    // the last segment needs no indices that wrap round.
    EXPECT_NEAR(band[60].x, band[0].x, 1e-3f) << "the ring closes on itself";
}

} // namespace
