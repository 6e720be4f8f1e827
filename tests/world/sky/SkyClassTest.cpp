/*
 * Checks how the sky moves its cloud layer and what it keeps when its pictures cannot be loaded.
 * Update takes the seconds passed and reads the global ViewerPosition; time and the walk since the
 * last Update add up to the cloud offsets, which are then written into the cloud dome's texture
 * coordinates. The background dome changes through its tiling alone. A frozen network stops both
 * movements.
 */
#include "world/sky/SkyClass.h"

#include "shell/base/Neighbours.h"
#include "tests/world/support/FrozenNet.h"
#include "world/ViewerPosition.h"
#include "world/sky/SkyTexture.h"

#include <gtest/gtest.h>

namespace {

using worldtest::FrozenNet;

// Without an engine no picture can be read: the sky keeps the names and draws nothing.
class SkyClassTest : public testing::Test {
protected:
    // The position is global, and a new sky measures its first walk from the origin, so a position
    // left behind would slide the next test's clouds.
    ~SkyClassTest() override { ViewerPosition = {0.0f, 0.0f, 0.0f}; }

    SkyClass sky;
};

TEST_F(SkyClassTest, CloudsDriftWithTimeAndSlideWithTheViewersWalk) {
    struct Case {
        const char* what;
        float seconds;
        float walkX, walkZ;
        float u, v;
    };
    // The clouds drift 1/300 of a width in a second, so 150 s give 0.5. A walk counts 1/2600 of a
    // width per unit: 1300 units give 0.5, and -1950 give -0.75. Whole widths are dropped and the
    // sign is kept.
    const Case cases[] = {
        {"standing still, 1 s", 1.0f, 0.0f, 0.0f, 0.0033333334f, 0.0f},
        {"standing still, 150 s", 150.0f, 0.0f, 0.0f, 0.5f, 0.0f},
        {"2600 units along +x: one whole width, cut away", 0.0f, 2600.0f, 0.0f, 0.0f, 0.0f},
        {"2600 units along +x over 1 s", 1.0f, 2600.0f, 0.0f, 0.0033333334f, 0.0f},
        {"1300 units along +z", 0.0f, 0.0f, 1300.0f, 0.0f, 0.5f},
        {"1950 units back along x and z: the offsets stay above -1", 0.0f, -1950.0f, -1950.0f, -0.75f, -0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sky for each case, because offsets and the last position carry over from one
        // Update to the next.
        SkyClass fresh;
        ViewerPosition = {c.walkX, 100.0f, c.walkZ};
        fresh.Update(c.seconds);
        EXPECT_NEAR(fresh.CloudOffsetU(), c.u, 1e-5f);
        EXPECT_NEAR(fresh.CloudOffsetV(), c.v, 1e-5f);
        EXPECT_EQ(fresh.LastViewerPosition().y, 90.0f) << "0.9 of the viewer's height";
        EXPECT_EQ(fresh.LastViewerPosition().x, c.walkX);
        // Every cloud vertex shifts by the offsets; the background keeps its coordinates.
        const SkyVertex& corner = fresh.CloudDome()[kDomeVertexCount - 1];
        // The last vertex is column 16, row 16, so it has the largest coordinates: 16 x 0.1764706
        // is about 2.82 before the shift.
        EXPECT_NEAR(corner.u, 16.0f * 0.1764706f + c.u, 1e-5f);
        EXPECT_NEAR(corner.v, 16.0f * 0.1764706f + c.v, 1e-5f);
        EXPECT_FLOAT_EQ(fresh.BackgroundDome()[kDomeVertexCount - 1].u, 16.0f / 17.0f);
    }
}

TEST_F(SkyClassTest, OnlyTheMovementSinceTheLastUpdateSlidesTheClouds) {
    ViewerPosition = {650.0f, 0.0f, 0.0f};
    // Zero seconds leave out the drift, so just the walk counts: 650 / 2600 = 0.25. Walking back
    // the same way takes it off again.
    sky.Update(0.0f);
    EXPECT_NEAR(sky.CloudOffsetU(), 0.25f, 1e-5f);
    sky.Update(0.0f);
    EXPECT_NEAR(sky.CloudOffsetU(), 0.25f, 1e-5f) << "standing still after the walk";
    ViewerPosition = {0.0f, 0.0f, 0.0f};
    sky.Update(0.0f);
    EXPECT_NEAR(sky.CloudOffsetU(), 0.0f, 1e-5f);
}

// Running normally, 10 s and 1300 units would give an offset of about 0.533. The last position
// must stay too, not just the offset. Both rounds use the same sky, so the second also relies on
// the first having changed nothing.
TEST_F(SkyClassTest, APausedOrStalledNetworkHoldsTheClouds) {
    for (const bool stalled : {false, true}) {
        FrozenNet frozen(stalled);
        shell::netServices.Install(frozen);
        ViewerPosition = {1300.0f, 50.0f, 0.0f};
        sky.Update(10.0f);
        // Removed before the round ends, since frozen is a local object and must not stay
        // installed after it is gone.
        shell::netServices.Remove(frozen);
        EXPECT_EQ(sky.CloudOffsetU(), 0.0f) << stalled;
        EXPECT_EQ(sky.LastViewerPosition().x, 0.0f) << stalled;
    }
}

// A setter reports the failed load by returning false, yet the new name is kept. With no picture
// in any layer the render kind is -1.
TEST_F(SkyClassTest, UnreadablePicturesLeaveTheirLayersEmptyAndKeepTheNames) {
    EXPECT_EQ(sky.CloudTextureName(), "sky7.bmp");
    EXPECT_EQ(sky.HorizonTextureName(), "horizon2.bmp");
    EXPECT_EQ(sky.BackgroundTextureName(), "skybg_standardblue2.bmp");
    EXPECT_FALSE(sky.SetCloudTexture("clouds.bmp"));
    EXPECT_FALSE(sky.SetBackgroundTexture("blue.bmp"));
    EXPECT_FALSE(sky.SetHorizonTexture("haze.bmp"));
    EXPECT_EQ(sky.CloudTextureName(), "clouds.bmp");
    EXPECT_FALSE(sky.CloudTexture());
    EXPECT_FALSE(sky.BackgroundTexture());
    EXPECT_FALSE(sky.HorizonTexture());
    EXPECT_EQ(sky.GetRenderKind(), -1);
}

TEST_F(SkyClassTest, TilingRewritesOnlyTheBackgroundsCoordinates) {
    EXPECT_EQ(sky.BackgroundTiling(), 1);
    // A tiling of 4 gives the last vertex 4 x 16 / 17, about 3.76. Going back to 1 must give the
    // first value again, so the coordinates are computed anew rather than multiplied up.
    sky.SetBackgroundTiling(4);
    EXPECT_EQ(sky.BackgroundTiling(), 4);
    EXPECT_NEAR(sky.BackgroundDome()[kDomeVertexCount - 1].u, 64.0f / 17.0f, 1e-5f);
    EXPECT_NEAR(sky.CloudDome()[kDomeVertexCount - 1].u, 16.0f * 0.1764706f, 1e-5f);
    sky.SetBackgroundTiling(1);
    EXPECT_NEAR(sky.BackgroundDome()[kDomeVertexCount - 1].u, 16.0f / 17.0f, 1e-5f);
}

// The extension starts at the last dot, so a.b.bmp keeps a.b, but a dot in a folder name does not
// count. The mask ends in .bmp even when the name had no extension.
TEST(SkyMaskNameTest, TheMaskIsTheNameWithoutItsExtensionAndMask) {
    const std::pair<const char*, const char*> cases[] = {
        {"sky7.bmp", "sky7Mask.bmp"}, {"textures\\Sky7.bmp", "textures\\Sky7Mask.bmp"},
        {"clouds", "cloudsMask.bmp"}, {"sky.v2\\clouds", "sky.v2\\cloudsMask.bmp"},
        {"a.b.bmp", "a.bMask.bmp"},
    };
    for (const auto& [name, mask] : cases) {
        EXPECT_EQ(SkyMaskName(name), mask) << name;
    }
}

} // namespace
