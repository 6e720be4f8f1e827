/*
 * Draws through the camera functions on the Direct3D 7 style device and checks the results as
 * matrices, surfaces and pixels. A test starts the rig full screen or windowed, clears and begins
 * an update, draws world-space squares, ends the update and reads the frame back. The device
 * pointer exists between begin and end alone, so drawing and transform queries belong there. The
 * windowed tests look at how cameras share a raster's surfaces and how those links change when a
 * camera or raster goes.
 */
#include "engine/core/camera/Camera.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/device/camera/CameraContext.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "tests/engine/core/device/support/CameraRig.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using namespace engine;
using platform::d3d::Fvf;
using platform::d3d::TransformState;

// Pixels are compared as red, green and blue without alpha, so a square drawn in 0xFFFF0000 reads
// back as this value.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A point of world space with its colour, drawn through the device's own transforms.
struct WorldVertex {
    // The order and sizes must match the vertex format passed in DrawSquare: position first, then
    // the packed colour.
    float x, y, z;
    std::uint32_t diffuse;
};

class CameraUpdateTest : public testing::Test {
protected:
    void TearDown() override {
        // A failed ASSERT can leave an update open, or leave no engine at all; the open update has
        // to end before the rig stops.
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            CameraEndUpdate(engineInstance->currentCamera);
        }
        rig_.Stop();
    }

    // A square of side 2 around (x, y, z) in world space, facing the camera.
    static void DrawSquare(platform::d3d::Device& device, float x, float y, float z, std::uint32_t argb) {
        // Corners run top left, top right, bottom left, bottom right in world axes, so the strip's
        // two triangles share a diagonal and fill the square.
        const WorldVertex square[] = {
            {x - 1, y + 1, z, argb}, {x + 1, y + 1, z, argb}, {x - 1, y - 1, z, argb}, {x + 1, y - 1, z, argb}};
        // The projection mirrors x and thereby turns the winding round; without culling, the order
        // of the corners does not matter.
        device.SetRenderState(platform::d3d::RenderState::CullMode, platform::d3d::Cull::None);
        device.DrawPrimitive(platform::d3d::PrimitiveType::TriangleStrip, Fvf::Xyz | Fvf::Diffuse, square, 4, 0);
    }

    CameraRig rig_;
};

TEST_F(CameraUpdateTest, AFrameIsClearedBegunDrawnEndedAndShown) {
    ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
    Camera* camera = rig_.Camera();
    // 0.5 to 0.375 is 4 to 3, the shape of the 1024 x 768 screen whose centre is read below, so
    // squares stay square.
    const Vector2 window{0.5f, 0.375f};
    CameraSetViewWindow(camera, &window);
    EXPECT_EQ(D3D7GetDevice(), nullptr) << "no camera is being updated";
    ASSERT_TRUE(rig_.Begin(0xFF102030));
    EXPECT_EQ(D3D7GetCameraSurface(), D3D7RasterGetTextureSurface(rig_.FrameBuffer()));

    platform::d3d::Device& device = rig_.Device();
    platform::d3d::Matrix projection;
    device.GetTransform(TransformState::Projection, projection);
    // -1 / 0.5: the sign turns the frame's right vector towards the screen's left.
    EXPECT_FLOAT_EQ(projection.m[0][0], -2.0f);
    EXPECT_FLOAT_EQ(projection.m[1][1], 1.0f / 0.375f);
    // Far / (far - near), with clip planes 0.5 and 1200. Together with the offset in m[3][2], z =
    // 0.5 gives depth 0 and z = 1200 gives 1200 / 1200 = 1 after the division by w, which m[2][3]
    // sets to z.
    EXPECT_FLOAT_EQ(projection.m[2][2], 1200.0f / 1199.5f);
    EXPECT_FLOAT_EQ(projection.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(projection.m[3][2], -1200.0f / 1199.5f * 0.5f);
    EXPECT_EQ(projection.m[3][3], 0.0f);

    // The screen's centre shows what lies straight ahead; the frame's right vector points to the screen's left.
    DrawSquare(device, 0.0f, 0.0f, 10.0f, 0xFFFF0000);
    // The square spans x from 2 to 4, which is 0.4 to 0.8 of the half width, clear of the red one
    // that ends at 0.2.
    DrawSquare(device, 3.0f, 0.0f, 10.0f, 0xFF0000FF);
    ASSERT_TRUE(rig_.End());
    EXPECT_EQ(D3D7GetDevice(), nullptr);
    ASSERT_NE(CameraShowRaster(camera, nullptr, 0), nullptr);
    EXPECT_TRUE(Driver().flipPending);

    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    EXPECT_EQ(PixelAt(pixels, 512, 384), kRed);
    // x = 3 at distance 10 lies 3 / (10 x 0.5) = 0.6 of the half width from the centre.
    EXPECT_EQ(PixelAt(pixels, 512 - 307, 384), kBlue);
    // The mirrored spot still shows the clear colour, so the blue square was not drawn on the
    // wrong side.
    EXPECT_EQ(PixelAt(pixels, 512 + 307, 384), 0x102030u);
    EXPECT_EQ(PixelAt(pixels, 5, 5), 0x102030u);

    ASSERT_TRUE(rig_.Begin());
    EXPECT_FALSE(Driver().flipPending) << "the next frame waited for the flip";
}

TEST_F(CameraUpdateTest, TheViewFollowsTheCamerasFrame) {
    ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
    const Vector3 back{0.0f, 0.0f, -10.0f};
    FrameTranslate(rig_.Frame(), &back, MatrixCombineReplace);
    ASSERT_TRUE(rig_.Begin());
    platform::d3d::Matrix view;
    rig_.Device().GetTransform(TransformState::View, view);
    // The view is the inverse of the frame: a camera moved back by 10 sees the origin 10 ahead.
    EXPECT_FLOAT_EQ(view.m[3][2], 10.0f);
    // No mirroring here; the turn of the x axis is left to the projection.
    EXPECT_FLOAT_EQ(view.m[0][0], 1.0f);
    EXPECT_EQ(view.m[0][3], 0.0f);
    EXPECT_EQ(view.m[3][3], 1.0f);
    // A square drawn around the origin, moved up by the world transform, shows above the centre.
    Matrix up = kMatrixIdentity;
    up.position = {0.0f, 3.0f, 0.0f};
    D3D7SetWorldTransform(&up);
    platform::d3d::Matrix world;
    rig_.Device().GetTransform(TransformState::World, world);
    EXPECT_EQ(world.m[3][1], 3.0f);
    EXPECT_EQ(world.m[3][3], 1.0f);
    DrawSquare(rig_.Device(), 0.0f, 0.0f, 0.0f, 0xFFFF0000);
    // Null puts the identity back, so the second square lands on the centre instead of 3 higher.
    D3D7SetWorldTransform(nullptr);
    DrawSquare(rig_.Device(), 0.0f, 0.0f, 0.0f, 0xFF0000FF);
    ASSERT_TRUE(rig_.End());
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    EXPECT_EQ(PixelAt(pixels, 512, 384), kBlue);
    // 384 - 0.3 x 384 = 269. Each square reaches 38 pixels from its middle, so the two do not
    // overlap.
    EXPECT_EQ(PixelAt(pixels, 512, 269), kRed) << "3 up at distance 10 is 0.3 of the half height";
}

TEST_F(CameraUpdateTest, AClearWithoutFlagsOnlyBindsAndAClearStaysInsideItsRaster) {
    ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
    ASSERT_TRUE(rig_.Begin(0xFF000000));
    ASSERT_TRUE(rig_.End());
    const Rgba white{255, 255, 255, 255};
    // White with no flags must leave the black of the clear before it.
    EXPECT_NE(CameraClear(rig_.Camera(), &white, 0), nullptr);
    EXPECT_EQ(PixelAt(rig_.Pixels(), 100, 100), 0u);

    // A second camera on a rectangle of the screen.
    Raster* part = RasterCreate(0, 0, 0, RasterTypeCamera | RasterDontAllocate);
    // Left, top, width and height: columns 100 to 299 and rows 50 to 149. The pixels checked below
    // are two of its corners and the nearest ones outside.
    const EngineRect rect{100, 50, 200, 100};
    ASSERT_NE(RasterSubRaster(part, rig_.FrameBuffer(), &rect), nullptr);
    Camera* inset = CameraCreate();
    ObjectSetFrame(&inset->object, rig_.Frame());
    inset->frameBuffer = part;
    const Rgba green{0, 255, 0, 255};
    ASSERT_NE(CameraClear(inset, &green, CameraClearImage), nullptr);
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    EXPECT_EQ(PixelAt(pixels, 100, 50), 0x00FF00u);
    EXPECT_EQ(PixelAt(pixels, 299, 149), 0x00FF00u);
    EXPECT_EQ(PixelAt(pixels, 300, 149), 0u);
    EXPECT_EQ(PixelAt(pixels, 99, 50), 0u);
    EXPECT_EQ(PixelAt(pixels, 100, 150), 0u);

    ASSERT_NE(CameraBeginUpdate(inset), nullptr);
    platform::d3d::Viewport viewport;
    rig_.Device().GetViewport(viewport);
    // The viewport takes the part's offset too, so drawing is confined just like the clear.
    EXPECT_EQ(viewport, (platform::d3d::Viewport{100, 50, 200, 100, 0.0f, 1.0f}));
    ASSERT_NE(CameraEndUpdate(inset), nullptr);
    // The camera refers to the raster, so it goes first.
    CameraDestroy(inset);
    RasterDestroy(part);
}

TEST_F(CameraUpdateTest, WindowedCamerasOnOneRasterShareItsContext) {
    ASSERT_TRUE(rig_.Start(CameraRig::Mode::Windowed));
    Camera* first = rig_.Camera();
    Camera* second = CameraCreate();
    // The second camera takes the first one's frame, frame buffer and z-buffer, everything that
    // decides which context it gets.
    ObjectSetFrame(&second->object, rig_.Frame());
    second->frameBuffer = rig_.FrameBuffer();
    second->zBuffer = rig_.ZBuffer();
    ASSERT_TRUE(rig_.Begin(0xFF0000FF));
    platform::d3d::Device* device = D3D7GetDevice();
    ASSERT_TRUE(rig_.End());
    ASSERT_NE(CameraBeginUpdate(second), nullptr);
    EXPECT_EQ(D3D7GetDevice(), device) << "cameras with a z-buffer share one device";
    ASSERT_NE(CameraEndUpdate(second), nullptr);

    const CameraExtension* a = CameraExtensionOf(first);
    const CameraExtension* b = CameraExtensionOf(second);
    EXPECT_EQ(a->context.backBuffer, b->context.backBuffer);
    EXPECT_EQ(a->context.zBuffer, b->context.zBuffer);
    // Cameras on one raster form a closed ring, each naming the next; with two they name each
    // other. The raster itself names one member, from which the others can be reached.
    EXPECT_EQ(a->ring, b);
    EXPECT_EQ(b->ring, a);
    EXPECT_EQ(RasterExtensionOf(rig_.FrameBuffer())->camera, a);
    EXPECT_EQ(PixelAt(rig_.Pixels(), 10, 10), kBlue);

    // From here on first and a point to a destroyed camera. The survivor closes the ring on
    // itself, and the raster must name it instead.
    rig_.DestroyCamera();
    EXPECT_EQ(RasterExtensionOf(rig_.FrameBuffer())->camera, b) << "the raster names the camera left";
    EXPECT_EQ(b->ring, b);
    ASSERT_NE(CameraBeginUpdate(second), nullptr);
    ASSERT_NE(CameraEndUpdate(second), nullptr);
    ASSERT_NE(CameraShowRaster(second, rig_.Window(), RasterShowWaitVerticalBlank), nullptr);

    // A camera without a z-buffer draws with the other device.
    second->zBuffer = nullptr;
    ASSERT_NE(CameraBeginUpdate(second), nullptr);
    EXPECT_NE(D3D7GetDevice(), device);
    ASSERT_NE(CameraEndUpdate(second), nullptr);
    CameraDestroy(second);
}

TEST_F(CameraUpdateTest, AWindowedCameraFollowsItsRasterAndOutlivesIt) {
    // Each object its own heap block, so that a use of a raster after it went cannot pass unseen.
    ASSERT_TRUE(rig_.Start(CameraRig::Mode::Windowed, EngineInitHeapObjects));
    Camera* camera = rig_.Camera();
    ASSERT_TRUE(rig_.Begin(0xFF00FF00));
    ASSERT_TRUE(rig_.End());
    Raster* other = RasterCreate(256, 128, 0, RasterTypeCamera);
    ASSERT_NE(other, nullptr);
    // A plain assignment tells the engine nothing, so the old surfaces stay bound until the clear
    // compares them.
    camera->frameBuffer = other;
    camera->zBuffer = nullptr;
    const Rgba red{255, 0, 0, 255};
    ASSERT_NE(CameraClear(camera, &red, CameraClearImage), nullptr) << "rebound at the clear";
    EXPECT_EQ(CameraExtensionOf(camera)->context.backBuffer.Get(), D3D7RasterGetTextureSurface(other));
    // Its only camera has moved away, so the old raster's ring is empty and it names none.
    EXPECT_EQ(RasterExtensionOf(rig_.FrameBuffer())->camera, nullptr);
    EXPECT_EQ(PixelAt(rig_.Pixels(), 10, 10), 0x00FF00u) << "the old raster keeps its frame";

    // The raster goes first; the camera keeps its surface until it goes too.
    RasterDestroy(other);
    rig_.DestroyCamera();
}

} // namespace
} // namespace enginetest
