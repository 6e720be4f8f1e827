/*
 * Draws 2D bitmaps through the real device and checks both the pixels and the device states left
 * behind. Each test writes a test card into its own fixture folder, loads it by relative name,
 * draws it between the shared rig's Begin and End, and reads the result back. The first test
 * covers placement, tint, rotation and clipping, the second which states a draw changes or
 * restores, and the third that a picture keeps its texture when the engine has none bound.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace worldtest {
namespace {

using enginetest::CameraRig;
using enginetest::PixelAt;
using platform::d3d::Blend;
using platform::d3d::Cull;
using platform::d3d::RenderState;
using QN_Util::Bitmap;
using QN_Util::RefPtr;
using Tss = platform::d3d::TextureStageState;

// Pixels are compared as plain RGB. Where a colour is used to clear the frame, the opaque alpha
// byte 0xFF000000 is added at the call.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBackground = 0x404040;
// Render states that switch something off or on, and what the engine answers when it sets one.
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;
constexpr std::int32_t kSet = 1;
constexpr std::uintptr_t kNoRaster = 0;
constexpr std::int32_t kWaitForVerticalBlank = 1;

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected) {
    // The tolerance of 3 absorbs the rounding of blending, where a half such as 159.5 may go
    // either way. Unblended pixels are compared exactly instead.
    return platform::d3d::testing::ColourNear(actual, expected, 3);
}

class BitmapFrameTest : public testing::Test {
protected:
    BitmapFrameTest() : inside_(fixture_.Path()) {}

    // The test card of 320 x 200 under a name of the test's own: it is cut into a 256-wide and a 64-wide tile.
    RefPtr<Bitmap> Card(const std::string& name) {
        // The file has to be on disk before the Bitmap is constructed, because the constructor
        // loads it. The bare name resolves because the fixture folder is the current folder.
        fixture_.WriteFile(name, datakit::Bmp24File(datakit::TestCard(320, 200, "BITMAP")));
        RefPtr<Bitmap> bitmap(new Bitmap(name.c_str(), 0, ""));
        EXPECT_TRUE(bitmap->loaded);
        EXPECT_EQ(bitmap->tileCount, 2);
        return bitmap;
    }

    // The destination and the dirty flag are set together. A test that moves a bitmap by writing
    // the destination alone would leave the flag as it was.
    static void Place(Bitmap& bitmap, QN_Util::BitmapRect destination) {
        bitmap.destination = destination;
        bitmap.dirty = true;
    }

    // Asks the device itself rather than the engine, so a difference between the engine's record
    // and the real state shows up.
    std::uint32_t DeviceState(std::uint32_t state) {
        std::uint32_t value = 0;
        engine::D3D7GetDevice()->GetRenderState(state, value);
        return value;
    }

    // The order of these two members matters: the folder must exist before it can become the
    // current one, and destruction runs the other way, so the current folder is restored before
    // the fixture folder goes.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
};

// All four cards share one frame, so their places are kept apart. The turned one covers x 160 to
// 360 and y 340 to 660, which stays below the plain card and left of the clipped one.
TEST_F(BitmapFrameTest, APictureShowsTiledTintedFadedRotatedAndClipped) {
    const RefPtr<Bitmap> plain = Card("plain.bmp");
    const RefPtr<Bitmap> tinted = Card("tinted.bmp");
    const RefPtr<Bitmap> turned = Card("turned.bmp");
    const RefPtr<Bitmap> clipped = Card("clipped.bmp");
    Place(*plain, {100, 100, 420, 300});
    Place(*tinted, {500, 100, 820, 300});
    tinted->red = 255;
    tinted->green = 128;
    tinted->blue = 0;
    tinted->alpha = 0.5f;
    Place(*turned, {100, 400, 420, 600});
    turned->rotation = 90;
    Place(*clipped, {600, 400, 920, 600});
    // The clip rectangle is in screen coordinates. It is 160 x 100 at the card's own corner,
    // exactly the top left quarter of the 320 x 200 picture.
    clipped->clip = {600, 400, 760, 500};

    CameraRig& rig = Rig();
    ASSERT_TRUE(rig.Begin(0xFF000000 | kBackground));
    for (Bitmap* bitmap : {plain.Get(), tinted.Get(), turned.Get(), clipped.Get()}) {
        bitmap->Draw(Bitmap::kFilterPoint);
    }
    ASSERT_TRUE(rig.End());
    ASSERT_NE(engine::CameraShowRaster(rig.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
    const std::vector<std::uint32_t> pixels = rig.Pixels();

    // The quadrants, the right ones from the second tile.
    EXPECT_EQ(PixelAt(pixels, 120, 120), kRed);
    // The card is drawn at its own size, so screen (400, 120) is picture point (300, 20), past the
    // tile border at 256.
    EXPECT_EQ(PixelAt(pixels, 400, 120), kGreen);
    EXPECT_EQ(PixelAt(pixels, 120, 280), kBlue);
    EXPECT_EQ(PixelAt(pixels, 400, 280), kWhite);
    // The left edge is inclusive and the right one exclusive: with a destination from 100 to 420,
    // columns 99 and 420 both stay background.
    EXPECT_EQ(PixelAt(pixels, 99, 120), kBackground);
    EXPECT_EQ(PixelAt(pixels, 420, 120), kBackground);
    // Tinted orange at half strength over the background: white gives (255 + 64, 128 + 64, 0 + 64) / 2.
    EXPECT_TRUE(Near(PixelAt(pixels, 800, 280), 0x9F6020));
    // Red keeps only its red channel under the tint: (255 + 64, 0 + 64, 0 + 64) / 2 gives 159, 32,
    // 32, which is 0x9F2020.
    EXPECT_TRUE(Near(PixelAt(pixels, 520, 120), 0x9F2020));
    // Turned a quarter about (260, 500): the picture's point (x, y) shows at (360 - y, 340 + x).
    EXPECT_EQ(PixelAt(pixels, 340, 360), kRed);
    EXPECT_EQ(PixelAt(pixels, 340, 640), kGreen);
    EXPECT_EQ(PixelAt(pixels, 180, 360), kBlue);
    EXPECT_EQ(PixelAt(pixels, 180, 640), kWhite);
    EXPECT_EQ(PixelAt(pixels, 120, 420), kBackground) << "where it stood unturned";
    // Only the red quarter lies inside the clip rectangle.
    EXPECT_EQ(PixelAt(pixels, 620, 420), kRed);
    // The last pixel inside the clip, whose right and bottom edges, 760 and 500, are exclusive.
    // The two points after it lie on the card but outside the clip.
    EXPECT_EQ(PixelAt(pixels, 759, 499), kRed);
    EXPECT_EQ(PixelAt(pixels, 770, 420), kBackground);
    EXPECT_EQ(PixelAt(pixels, 620, 520), kBackground);
}

TEST_F(BitmapFrameTest, ADrawLeavesDepthOnCullingClockwiseAndEveryOtherStateAsItWas) {
    const RefPtr<Bitmap> card = Card("states.bmp");
    CameraRig& rig = Rig();
    ASSERT_TRUE(rig.Begin());
    platform::d3d::Device& device = *engine::D3D7GetDevice();
    // The values set before the draw are chosen to make its effect visible. Depth test, depth
    // write and culling start opposite to what the draw should leave; blend, filter and alpha
    // argument start at values that must survive it.
    ASSERT_EQ(engine::RenderStateSet(engine::RenderStateZTestEnable, kOff), kSet);
    ASSERT_EQ(engine::RenderStateSet(engine::RenderStateZWriteEnable, kOff), kSet);
    ASSERT_EQ(engine::RenderStateSet(engine::RenderStateCullMode, Cull::CounterClockwise), kSet);
    ASSERT_EQ(engine::RenderStateSet(engine::RenderStateSrcBlend, Blend::One), kSet);
    ASSERT_EQ(engine::RenderStateSet(engine::RenderStateTextureFilter, engine::TextureFilterLinearMipLinear), kSet);
    // This one is set on the device directly, so it can survive only if the draw leaves it alone
    // or puts back what the device held.
    device.SetTextureStageState(0, Tss::AlphaArg1, platform::d3d::TextureArg::Specular);

    card->Draw(Bitmap::kFilterLinear);
    EXPECT_EQ(DeviceState(RenderState::ZEnable), platform::d3d::ZBufferType::True);
    EXPECT_EQ(DeviceState(RenderState::ZWriteEnable), kOn);
    EXPECT_EQ(DeviceState(RenderState::CullMode), Cull::Clockwise);
    EXPECT_EQ(DeviceState(RenderState::SrcBlend), Blend::One);
    EXPECT_EQ(DeviceState(RenderState::AlphaBlendEnable), kOff);
    std::uintptr_t filter = 0;
    engine::RenderStateGet(engine::RenderStateTextureFilter, &filter);
    EXPECT_EQ(filter, static_cast<std::uintptr_t>(engine::TextureFilterLinearMipLinear));
    std::uint32_t argument = 0;
    device.GetTextureStageState(0, Tss::AlphaArg1, argument);
    EXPECT_EQ(argument, platform::d3d::TextureArg::Specular);

    // The draw set culling on the device itself; the engine's next change of it still reaches the device.
    std::uintptr_t cull = 0;
    engine::RenderStateGet(engine::RenderStateCullMode, &cull);
    EXPECT_EQ(cull, Cull::Clockwise);
    // This repeats the value set before the draw. If the engine still had it on record and skipped
    // the call as no change, the device would stay at clockwise and the next check would fail.
    ASSERT_EQ(engine::RenderStateSet(engine::RenderStateCullMode, Cull::CounterClockwise), kSet);
    EXPECT_EQ(DeviceState(RenderState::CullMode), Cull::CounterClockwise);
    ASSERT_TRUE(rig.End());
}

TEST_F(BitmapFrameTest, APictureIsTexturedWhateverTheEngineLastBound) {
    const RefPtr<Bitmap> card = Card("bare.bmp");
    Place(*card, {0, 0, 320, 200});
    // Only red is removed from the tint, so the vertex colour is cyan. Without the texture the
    // whole card would come out as that one colour.
    card->red = 0;
    CameraRig& rig = Rig();
    ASSERT_TRUE(rig.Begin(0xFF000000 | kBackground));
    // No texture: the stage passes the vertex colour alone.
    ASSERT_EQ(engine::RenderStateSet(engine::RenderStateTextureRaster, kNoRaster), kSet);
    card->Draw(Bitmap::kFilterPoint);
    std::uint32_t colorOp = 0;
    engine::D3D7GetDevice()->GetTextureStageState(0, Tss::ColorOp, colorOp);
    EXPECT_EQ(colorOp, platform::d3d::TextureOp::SelectArg2) << "put back";
    ASSERT_TRUE(rig.End());
    const std::vector<std::uint32_t> pixels = rig.Pixels();
    // Red times the tint (0, 1, 1) is black, while white gives cyan. Two different results prove
    // that the texture was sampled.
    EXPECT_EQ(PixelAt(pixels, 20, 20), 0x000000u) << "red under a tint without red";
    EXPECT_EQ(PixelAt(pixels, 300, 180), 0x00FFFFu) << "white under the same tint";
}

} // namespace
} // namespace worldtest
