/*
 * Checks that bitmaps, textures and text survive a restart of the device, and that the 2D layer is
 * lent a device only while the environment keeps one. The main test draws a reference frame, then
 * goes to windowed mode and back, comparing the same picture positions each time. Each restart
 * keeps a fixed order: the environment lets go of the device, the rig stops and starts it, and the
 * environment takes up the new one. Since the rig and environment are shared by the whole test
 * program, both tests end with them running full screen again.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/camera/Camera.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/ddraw/DirectDraw.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "util/2d/Bitmap.h"
#include "util/2d/Font2.h"
#include "util/2d/LentDevice.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"
#include "world/EnvironmentSystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <vector>

namespace worldtest {
namespace {

using enginetest::CameraRig;
using enginetest::PixelAt;
using platform::ddraw::Ref;
using QN_Util::Bitmap;
using QN_Util::Font2;
using QN_Util::RefPtr;
using QN_Util::Texture;
using Pixels = std::vector<std::uint32_t>;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kBackground = 0x404040;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::int32_t kDesktopMode = 0;

// The test card bitmap drawn before the restarts, the one made after each, and the 64 x 64 texture.
constexpr QN_Util::BitmapRect kCardPlace{100, 100, 420, 300};
constexpr QN_Util::BitmapRect kLatePlace{100, 400, 420, 600};
constexpr float kPanelLeft = 600.0f;
constexpr float kPanelTop = 100.0f;
// The text's box: white on the background, somewhere inside.
constexpr std::int32_t kTextLeft = 600;
constexpr std::int32_t kTextTop = 300;
// The box covers x 600 to 699 and y 300 to 399, clear of both cards and of the panel, which ends
// at y 164. White found inside can therefore only come from the text.
constexpr std::int32_t kTextBoxSide = 100;

// A whole-file texture straight on the device, as the environment's own drawing puts them: one quad of the
// texture's size showing its colours alone.
void DrawTexture(platform::d3d::Device& device, Texture& texture, float left, float top) {
    namespace d3d = platform::d3d;
    using Tss = d3d::TextureStageState;
    // The field order must match the vertex format passed to DrawPrimitive: XyzRhw reads four
    // floats for the position, then Tex1 reads one pair of texture coordinates.
    struct Vertex {
        float x;
        float y;
        float z;
        float rhw;
        float u;
        float v;
    };
    constexpr std::uint32_t kStage = 0;
    constexpr float kDepth = 0.0f;
    constexpr float kRecipW = 1.0f;
    constexpr std::uint32_t kNoDrawFlags = 0;
    // Pre-transformed vertices address pixel corners, half a pixel from their centres.
    constexpr float kPixelCentre = 0.5f;
    // For the panel at 600 with a width of 64 the quad runs from 599.5 to 663.5, which covers the
    // pixels 600 to 663 and maps one texel to each.
    const float x0 = left - kPixelCentre;
    const float y0 = top - kPixelCentre;
    const float x1 = x0 + static_cast<float>(texture.GetWidth());
    const float y1 = y0 + static_cast<float>(texture.GetHeight());
    // Strip order is top left, top right, bottom left, bottom right, so the two triangles share
    // the diagonal and fill the rectangle.
    const Vertex strip[] = {{x0, y0, kDepth, kRecipW, 0.0f, 0.0f},
                            {x1, y0, kDepth, kRecipW, 1.0f, 0.0f},
                            {x0, y1, kDepth, kRecipW, 0.0f, 1.0f},
                            {x1, y1, kDepth, kRecipW, 1.0f, 1.0f}};
    device.SetTexture(kStage, texture.GetSurface());
    // The vertices carry no colour, so the stage must pass on the texture alone. These stage
    // settings and the culling mode stay set on the device after the call.
    device.SetTextureStageState(kStage, Tss::ColorArg1, d3d::TextureArg::Texture);
    device.SetTextureStageState(kStage, Tss::ColorOp, d3d::TextureOp::SelectArg1);
    device.SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
    device.DrawPrimitive(d3d::PrimitiveType::TriangleStrip, d3d::Fvf::XyzRhw | d3d::Fvf::Tex1, strip,
                         static_cast<std::uint32_t>(std::size(strip)), kNoDrawFlags);
}

// The DirectDraw object a surface was made on.
platform::ddraw::DirectDraw* OwnerOf(platform::ddraw::Surface& surface) {
    // The returned pointer holds no reference, because the local Ref ends with the function. It
    // serves only to compare identities, not to make calls through.
    Ref<platform::ddraw::DirectDraw> owner;
    surface.GetDDInterface(owner);
    return owner.Get();
}

class DeviceRestartTest : public testing::Test {
protected:
    DeviceRestartTest() : inside_(fixture_.Path()) {}

    // Writes the card anew on every call, so the same name can be used in each pass of the restart
    // loop.
    RefPtr<Bitmap> Card(const std::string& name, const QN_Util::BitmapRect& place) {
        fixture_.WriteFile(name, datakit::Bmp24File(datakit::TestCard(320, 200, "RESTART")));
        RefPtr<Bitmap> bitmap(new Bitmap(name.c_str(), 0, ""));
        EXPECT_TRUE(bitmap->loaded);
        bitmap->destination = place;
        bitmap->dirty = true;
        return bitmap;
    }

    // One frame of the bitmaps, the texture and the text, read back.
    static Pixels Frame(std::initializer_list<Bitmap*> bitmaps, Texture& texture, Font2& font) {
        // Bitmaps go first, then the texture drawn straight on the device, then the text, so the
        // text is also drawn after states that were changed behind the engine. The checks are
        // EXPECT because ASSERT needs a function that returns nothing.
        CameraRig& rig = Rig();
        EXPECT_TRUE(rig.Begin(kOpaque | kBackground));
        for (Bitmap* bitmap : bitmaps) {
            bitmap->Draw(Bitmap::kFilterPoint);
        }
        DrawTexture(rig.Device(), texture, kPanelLeft, kPanelTop);
        EXPECT_TRUE(font.DrawText("HIH", kTextLeft, kTextTop, 1.0f, 1.0f, 0));
        EXPECT_TRUE(rig.End());
        return rig.Pixels();
    }

    // The test card's quadrants with their top-left corner at (left, top).
    static void ExpectCard(const Pixels& pixels, std::int32_t left, std::int32_t top) {
        EXPECT_EQ(PixelAt(pixels, left + 20, top + 20), kRed);
        EXPECT_EQ(PixelAt(pixels, left + 300, top + 20), kGreen) << "from the second tile";
        EXPECT_EQ(PixelAt(pixels, left + 20, top + 180), kBlue);
        EXPECT_EQ(PixelAt(pixels, left + 300, top + 180), kWhite);
        EXPECT_EQ(PixelAt(pixels, left - 1, top + 20), kBackground);
    }

    static void ExpectPanel(const Pixels& pixels) {
        // Clear of the label in the top-left corner.
        EXPECT_EQ(
            PixelAt(pixels, static_cast<std::int32_t>(kPanelLeft) + 40, static_cast<std::int32_t>(kPanelTop) + 40),
            kMagenta);
        // Column 64 is the first one to the right of the panel, so a quad that is too wide or
        // shifted by a pixel fails here.
        EXPECT_EQ(
            PixelAt(pixels, static_cast<std::int32_t>(kPanelLeft) + 64, static_cast<std::int32_t>(kPanelTop) + 40),
            kBackground);
    }

    // Counts only pixels that are exactly white, so blended glyph edges do not count. One is
    // enough, since the exact glyph shapes depend on the font.
    static void ExpectText(const Pixels& pixels) {
        std::int32_t white = 0;
        for (std::int32_t y = kTextTop; y < kTextTop + kTextBoxSide; ++y) {
            for (std::int32_t x = kTextLeft; x < kTextLeft + kTextBoxSide; ++x) {
                white += PixelAt(pixels, x, y) == kWhite ? 1 : 0;
            }
        }
        EXPECT_GT(white, 0);
        EXPECT_EQ(PixelAt(pixels, kTextLeft - 1, kTextTop - 1), kBackground);
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
};

TEST_F(DeviceRestartTest, BitmapsTexturesAndTextDrawAgainAfterTheDeviceRestartsInAnotherMode) {
    // The card, panel and font are made once, before the restarts, and the test never loads them
    // again. Whatever shows in later frames was restored by the environment's restart calls or by
    // the drawing itself.
    const RefPtr<Bitmap> card = Card("card.bmp", kCardPlace);
    fixture_.WriteFile("panel.bmp", datakit::Bmp24File(datakit::LabelledPicture("PANEL", 64, 64, kMagenta)));
    const RefPtr<Texture> panel = Texture::Load("panel.bmp", 0, "");
    ASSERT_TRUE(panel);
    const RefPtr<Font2> font = Font2::Load("Tahoma", 20, 0);
    ASSERT_TRUE(font);
    ASSERT_NE(EnvironmentDevice(), nullptr);
    // The lent device must be the environment's own, not merely some device; the same comparison
    // is repeated after each restart.
    EXPECT_EQ(QN_Util::LentDevice(), EnvironmentDevice());
    {
        const Pixels before = Frame({card.Get()}, *panel, *font);
        ExpectCard(before, kCardPlace.left, kCardPlace.top);
        ExpectPanel(before);
        ExpectText(before);
    }

    // Into the desktop's mode and back into full screen.
    for (const CameraRig::Mode mode : {CameraRig::Mode::Windowed, CameraRig::Mode::FullScreen}) {
        SCOPED_TRACE(mode == CameraRig::Mode::Windowed ? "windowed" : "full screen");
        // Must come before StopDevice, so that the surfaces are released while their device still
        // exists.
        EnvironmentBeforeDeviceStop();
        EXPECT_EQ(EnvironmentDevice(), nullptr);
        EXPECT_EQ(QN_Util::LentDevice(), nullptr);
        EXPECT_EQ(panel->GetSurface(), nullptr) << "released with the device";
        EXPECT_EQ(font->GetAtlas(), nullptr);
        // card.bmp is still in the folder, so a null result comes from the missing device and not
        // from a missing file.
        EXPECT_EQ(Texture::Load("card.bmp", 0, ""), nullptr) << "nothing is made without a device";
        Rig().StopDevice();
        ASSERT_TRUE(Rig().StartDevice(mode));
        // Both sides are truth values: the desktop mode must be current in the windowed pass and
        // must not be in the full screen pass.
        EXPECT_EQ(engine::EngineGetCurrentVideoMode() == kDesktopMode, mode == CameraRig::Mode::Windowed);
        ASSERT_TRUE(EnvironmentAfterDeviceStart(Rig().Camera()));
        ASSERT_NE(EnvironmentDevice(), nullptr);
        EXPECT_EQ(QN_Util::LentDevice(), EnvironmentDevice());

        // A bitmap made after the restart is drawn beside the restored one, which shows that new
        // loads work on the new device too.
        const RefPtr<Bitmap> late = Card("late.bmp", kLatePlace);
        const Pixels after = Frame({card.Get(), late.Get()}, *panel, *font);
        ExpectCard(after, kCardPlace.left, kCardPlace.top);
        ExpectCard(after, kLatePlace.left, kLatePlace.top);
        ExpectPanel(after);
        ExpectText(after);

        // Made again on the new device's own DirectDraw object.
        Ref<platform::ddraw::Surface> target;
        // The render target belongs to the device now in use, so its DirectDraw object is the
        // reference that the panel, the card's first tile and the font atlas are compared with.
        ASSERT_EQ(EnvironmentDevice()->GetRenderTarget(target), platform::ddraw::Results::Ok);
        ASSERT_NE(panel->GetSurface(), nullptr);
        EXPECT_EQ(OwnerOf(*panel->GetSurface()), OwnerOf(*target));
        EXPECT_EQ(OwnerOf(*card->tiles[0].texture->GetSurface()), OwnerOf(*target));
        ASSERT_NE(font->GetAtlas(), nullptr);
        EXPECT_EQ(OwnerOf(*font->GetAtlas()), OwnerOf(*target));
    }
}

// The environment is already running when the failing start is made, so this also shows that the
// device held before is given up and not left lent out.
TEST(EnvironmentDeviceTest, ACameraThatCannotBeginAnUpdateLeavesNoDeviceKeptOrLent) {
    ASSERT_NE(EnvironmentDevice(), nullptr);
    engine::Camera* bare = engine::CameraCreate();
    ASSERT_NE(bare, nullptr);
    EnvironmentInitParams params;
    params.camera = bare;
    EXPECT_FALSE(InitEnvironmentSystem(params)) << "no raster to update";
    EXPECT_EQ(EnvironmentDevice(), nullptr);
    EXPECT_EQ(QN_Util::LentDevice(), nullptr);
    engine::CameraDestroy(bare);
    // Shutting down succeeds after a failed start and again when repeated, so callers need not
    // track whether the start worked.
    EXPECT_TRUE(ShutdownEnvironmentSystem());
    EXPECT_TRUE(ShutdownEnvironmentSystem()) << "nothing left to give back";

    // Starts the environment again on the rig's own camera, since later tests rely on it.
    params.camera = Rig().Camera();
    ASSERT_TRUE(InitEnvironmentSystem(params));
    EXPECT_EQ(QN_Util::LentDevice(), EnvironmentDevice());
}

} // namespace
} // namespace worldtest
