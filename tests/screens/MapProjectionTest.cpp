#include "screens/MapProjection.h"

#include <gtest/gtest.h>

#include <array>

namespace screenstest {
namespace {

using screens::MapPoint;
using screens::MapProjection;

constexpr QN_Util::BitmapRect kJumpMap{839, 5, 1019, 185};
constexpr float kPixel = 1e-3f;

// On a square field each quarter turn puts a point where the turned field (W - z, x), (W - x, D - z), (z, D - x)
// puts it, scaled onto the picture.
TEST(MapProjectionTest, QuarterTurnsOfASquareField) {
    struct Case {
        std::int32_t turns;
        MapPoint world;
        MapPoint pixel;
    };
    const std::array<Case, 6> cases = {{
        {0, {90.0f, 30.0f}, {839.0f + 45.0f, 5.0f + 15.0f}},
        {1, {90.0f, 30.0f}, {839.0f + 165.0f, 5.0f + 45.0f}},
        {2, {90.0f, 30.0f}, {839.0f + 135.0f, 5.0f + 165.0f}},
        {3, {90.0f, 30.0f}, {839.0f + 15.0f, 5.0f + 135.0f}},
        {4, {0.0f, 0.0f}, {839.0f, 5.0f}},
        {-1, {0.0f, 0.0f}, {839.0f, 185.0f}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        const MapPoint pixel = MapProjection(kJumpMap, 360.0f, 360.0f, c.turns).WorldToMap(c.world.x, c.world.y);
        EXPECT_NEAR(pixel.x, c.pixel.x, kPixel);
        EXPECT_NEAR(pixel.y, c.pixel.y, kPixel);
    }
}

// Whatever the field's shape and the turn, every map pixel leads back to the point drawn there, and the field's
// corners land on the picture's corners.
TEST(MapProjectionTest, MapToWorldUndoesWorldToMapOnAnyField) {
    const std::array<MapPoint, 3> fields = {{{360.0f, 360.0f}, {360.0f, 240.0f}, {150.0f, 420.0f}}};
    for (const MapPoint& field : fields) {
        for (std::int32_t turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE(testing::Message() << field.x << " x " << field.y << ", turns " << turns);
            const MapProjection projection(kJumpMap, field.x, field.y, turns);
            for (const MapPoint& world : {MapPoint{0.0f, 0.0f}, MapPoint{field.x, field.y},
                                          MapPoint{field.x * 0.3f, field.y * 0.8f}, MapPoint{field.x, 0.0f}}) {
                const MapPoint pixel = projection.WorldToMap(world.x, world.y);
                EXPECT_GE(pixel.x, 839.0f - kPixel);
                EXPECT_LE(pixel.x, 1019.0f + kPixel);
                EXPECT_GE(pixel.y, 5.0f - kPixel);
                EXPECT_LE(pixel.y, 185.0f + kPixel);
                const MapPoint back = projection.MapToWorld(pixel.x, pixel.y);
                EXPECT_NEAR(back.x, world.x, 1e-2f);
                EXPECT_NEAR(back.y, world.y, 1e-2f);
            }
        }
    }
}

// Without a battlefield every point lies on the picture's corner and no division by zero happens.
TEST(MapProjectionTest, AnEmptyFieldMapsToTheCorner) {
    const MapProjection projection(kJumpMap, 0.0f, 0.0f, 1);
    const MapPoint back = projection.MapToWorld(900.0f, 100.0f);
    EXPECT_EQ(back.x, 0.0f);
    EXPECT_EQ(back.y, 0.0f);
    const MapPoint pixel = projection.WorldToMap(10.0f, 10.0f);
    EXPECT_TRUE(pixel.x == 839.0f || pixel.x == 1019.0f);
}

} // namespace
} // namespace screenstest
