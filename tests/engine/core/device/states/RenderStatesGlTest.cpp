/*
 * Checks the render state layer from both ends: what RenderStateSet accepts and RenderStateGet
 * reports, and what the device then holds or draws. Start can edit the device's capabilities
 * first, then brings up the rig and opens the camera update without which no state is taken. The
 * drawing tests send screen-space triangles through Immediate2DRenderPrimitive and compare pixels;
 * the others read the device's render states and texture stage 0 directly. TearDown closes what is
 * still open and drops the altered profile last.
 */
#include "engine/core/device/states/RenderStates.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "platform/d3d/DeviceProfile.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/core/device/support/ScreenDrawing.h"
#include "tests/platform/d3d/D3dTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using namespace platform::d3d;
using Tss = TextureStageState;

// Where the drawing tests look: every triangle of Triangle() covers it.
constexpr std::int32_t kProbeX = 60;
// The long edge of the triangle runs from (10, 200) to (200, 10), along x + y = 210. The probe's
// sum of 120 lies well inside it.
constexpr std::int32_t kProbeY = 60;

// On the screen, whose y grows downwards.
enum class Winding { Clockwise, CounterClockwise };

// A triangle over the probe at depth z.
std::vector<ScreenVertex> Triangle(float z, std::uint32_t argb, Winding winding = Winding::CounterClockwise) {
    // Down the left side, then up to the right corner, which is counter-clockwise on the screen.
    // Swapping the last two corners keeps the same area and turns the order round.
    std::vector<ScreenVertex> corners{ScreenPoint(10.0f, 10.0f, z, argb), ScreenPoint(10.0f, 200.0f, z, argb),
                                      ScreenPoint(200.0f, 10.0f, z, argb)};
    if (winding == Winding::Clockwise) {
        std::swap(corners[1], corners[2]);
    }
    return corners;
}

// A failed ASSERT_EQ returns from this helper alone, so the failure is recorded but the calling
// test goes on. The helper returns void because gtest's fatal assertions require it.
void Draw(std::vector<ScreenVertex>& vertices) {
    ASSERT_EQ(
        Immediate2DRenderPrimitive(PrimitiveTriangleList, vertices.data(), static_cast<std::int32_t>(vertices.size())),
        1);
}

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    return platform::d3d::testing::ColourNear(actual, expected, tolerance);
}

class RenderStatesTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            rig_.End();
        }
        rig_.Stop();
        // Dropped after the rig has stopped, so the altered capabilities stay in force for the
        // whole run of the device.
        profile_.reset();
    }

    // Starts full screen on a device whose triangle caps `change` altered, and begins the camera's update.
    void Start(const std::function<void(PrimitiveCaps&)>& change = nullptr) {
        if (change) {
            // Edits a copy of the current profile and installs it before the rig starts, since the
            // device's first states already depend on its capabilities. Without a change nothing
            // is installed and the current profile applies.
            DeviceProfile devices = CurrentDeviceProfile();
            change(devices.devices[0].desc.triangleCaps);
            profile_.emplace(devices);
        }
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
        ASSERT_TRUE(rig_.Begin());
    }

    Device& D() { return rig_.Device(); }

    // Bypasses the engine's own layer, so a test can tell a state that was reported from one that
    // was sent.
    std::uint32_t DeviceState(std::uint32_t state) {
        std::uint32_t value = 0;
        D().GetRenderState(state, value);
        return value;
    }

    std::uint32_t DeviceStage(std::uint32_t type) {
        std::uint32_t value = 0;
        D().GetTextureStageState(0, type, value);
        return value;
    }

    // Empty means that the read was refused, which differs from a value of 0: the common address
    // state yields 0 when the axes differ.
    static std::optional<std::uintptr_t> Get(RenderStateId state) {
        std::uintptr_t value = 0;
        if (RenderStateGet(state, &value) == 0) {
            return std::nullopt;
        }
        return value;
    }

    static std::int32_t PendingError() {
        EngineError error{};
        return ErrorGet(error).code;
    }

    // The result carries no alpha: opaque red reads as 0xFF0000.
    std::uint32_t Probe() const { return PixelAt(rig_.Pixels(), kProbeX, kProbeY); }

    CameraRig rig_;
    std::optional<ScopedDeviceProfile> profile_;
};

TEST_F(RenderStatesTest, ANewDeviceDrawsOpaqueGouraudShadedTrianglesAtOnce) {
    Start();
    std::vector<ScreenVertex> translucent = Triangle(0.5f, 0x80FF0000);
    Draw(translucent);
    EXPECT_EQ(Probe(), 0xFF0000u) << "vertex alpha off: no blending, and nothing waits for the end of the update";

    // The pixel at (363, 73) is this triangle's centroid: 300 + 190 / 3 and 10 + 190 / 3. The
    // corners count a third each there, and 255 / 3 is 85, which is 0x55 in every channel.
    std::vector<ScreenVertex> shaded{ScreenPoint(300.0f, 10.0f, 0.5f, 0xFFFF0000),
                                     ScreenPoint(300.0f, 200.0f, 0.5f, 0xFF00FF00),
                                     ScreenPoint(490.0f, 10.0f, 0.5f, 0xFF0000FF)};
    Draw(shaded);
    EXPECT_TRUE(Near(PixelAt(rig_.Pixels(), 363, 73), 0x555555, 0x20)) << "the corners' colours meet in the middle";
}

TEST_F(RenderStatesTest, ANewDeviceTestsDepthLessOrEqualAndWritesIt) {
    Start();
    // Depths 0.5, 0.7 and 0.5 again in drawing order. The second must fail and the third must
    // pass, which rules out both a missing test and a strict less.
    std::vector<ScreenVertex> red = Triangle(0.5f, 0xFFFF0000);
    std::vector<ScreenVertex> behind = Triangle(0.7f, 0xFF00FF00);
    std::vector<ScreenVertex> level = Triangle(0.5f, 0xFF0000FF);
    Draw(red);
    Draw(behind);
    EXPECT_EQ(Probe(), 0xFF0000u) << "the red triangle's depth was written and the farther one fails against it";
    Draw(level);
    EXPECT_EQ(Probe(), 0x0000FFu) << "an equal depth passes";
}

TEST_F(RenderStatesTest, ANewDeviceCullsClockwiseTriangles) {
    Start();
    std::vector<ScreenVertex> clockwise = Triangle(0.5f, 0xFFFF0000, Winding::Clockwise);
    Draw(clockwise);
    // Nothing else has been drawn, so black means that the triangle was dropped. The same corners
    // in the other order then show that the place can be drawn to.
    EXPECT_EQ(Probe(), 0u);
    std::vector<ScreenVertex> counterClockwise = Triangle(0.5f, 0xFFFF0000);
    Draw(counterClockwise);
    EXPECT_EQ(Probe(), 0xFF0000u);
}

TEST_F(RenderStatesTest, WithVertexAlphaANewDeviceBlendsBySourceAlphaAndDropsClearPixels) {
    Start();
    std::vector<ScreenVertex> blue = Triangle(0.5f, 0xFF0000FF);
    Draw(blue);
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
    // Alpha 0x80 is 128 of 255: red gets 255 * 128 / 255 = 0x80 and the blue below keeps 255 * 127
    // / 255 = 0x7F, together 0x80007F.
    std::vector<ScreenVertex> halfRed = Triangle(0.3f, 0x80FF0000);
    Draw(halfRed);
    EXPECT_TRUE(Near(Probe(), 0x80007F, 3)) << "source alpha over inverse source alpha, drawn at once";
    // Depth 0.1 is nearer than the green triangle's 0.2. Had this invisible triangle written its
    // depth, the green one would fail against it and not show.
    std::vector<ScreenVertex> clear = Triangle(0.1f, 0x00FFFFFF);
    Draw(clear);
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 0), 1);
    std::vector<ScreenVertex> green = Triangle(0.2f, 0xFF00FF00);
    Draw(green);
    EXPECT_EQ(Probe(), 0x00FF00u) << "the alpha test kept the clear triangle out of the depth buffer";
}

TEST_F(RenderStatesTest, ATextureIsFilteredLinearlyAndWrappedByDefault) {
    Start();
    // Two texels, red then blue, across a quad 200 pixels wide whose u runs from 0 to 2.
    Raster* texture = TwoTexelTexture(RasterFormat565, 0xF800, 0x001F);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture)), 1);
    // Top left, bottom left, bottom right, top right: counter-clockwise, so the default culling
    // lets the fan through.
    std::vector<ScreenVertex> quad{TexturedPoint(100.0f, 10.0f, 0.0f, 0.0f), TexturedPoint(100.0f, 200.0f, 0.0f, 1.0f),
                                   TexturedPoint(300.0f, 200.0f, 2.0f, 1.0f), TexturedPoint(300.0f, 10.0f, 2.0f, 0.0f)};
    ASSERT_EQ(Immediate2DRenderPrimitive(PrimitiveTriangleFan, quad.data(), static_cast<std::int32_t>(quad.size())), 1);
    // Four texels across 200 pixels make 50 pixels each. Their centres lie at 125, 175 and 225,
    // and their borders at 150 and 200, where linear filtering mixes both colours equally. At 200
    // u reaches 1, so the texel beyond is the first one again.
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    EXPECT_TRUE(Near(PixelAt(pixels, 124, kProbeY), 0xFF0000, 8)) << "the first texel's centre";
    EXPECT_TRUE(Near(PixelAt(pixels, 150, kProbeY), 0x800080, 12)) << "between the texels: linear";
    EXPECT_TRUE(Near(PixelAt(pixels, 174, kProbeY), 0x0000FF, 8)) << "the second texel's centre";
    EXPECT_TRUE(Near(PixelAt(pixels, 200, kProbeY), 0x800080, 12)) << "past the last texel comes the first: wrap";
    EXPECT_TRUE(Near(PixelAt(pixels, 224, kProbeY), 0xFF0000, 8));
    // Unbound before it is destroyed, so the device does not keep a raster that is gone.
    RenderStateSet(RenderStateTextureRaster, 0);
    RasterDestroy(texture);
}

TEST_F(RenderStatesTest, EveryNewDeviceStartsFromTheDefaultsAgain) {
    Start();
    // Four changes away from the defaults, made on a device that is then stopped. The second Start
    // must show none of them.
    ASSERT_EQ(RenderStateSet(RenderStateCullMode, Cull::None), 1);
    ASSERT_EQ(RenderStateSet(RenderStateZTestEnable, 0), 1);
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
    ASSERT_EQ(RenderStateSet(RenderStateDeferTranslucent, 1), 1);
    ASSERT_TRUE(rig_.End());
    rig_.Stop();

    Start();
    EXPECT_EQ(Get(RenderStateDeferTranslucent), 0u);
    // Each triangle would give away one leftover state: the half-transparent red shows vertex
    // alpha, the farther green a missing z test, and the nearer clockwise blue a missing cull.
    std::vector<ScreenVertex> red = Triangle(0.5f, 0x80FF0000);
    std::vector<ScreenVertex> behind = Triangle(0.7f, 0xFF00FF00);
    std::vector<ScreenVertex> clockwise = Triangle(0.1f, 0xFF0000FF, Winding::Clockwise);
    Draw(red);
    Draw(behind);
    Draw(clockwise);
    EXPECT_EQ(Probe(), 0xFF0000u) << "opaque, z-tested and culling clockwise again";
}

TEST_F(RenderStatesTest, AStateIsSentOnlyWhenTheDeviceHoldsAnotherValue) {
    Start();
    // Taken once the device is running, so the calls made while starting do not count.
    const std::uint64_t before = D().StateCallCount();
    EXPECT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
    EXPECT_EQ(D().StateCallCount(), before + 1);
    EXPECT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
    EXPECT_EQ(D().StateCallCount(), before + 1) << "the same value is not sent again";
    EXPECT_EQ(DeviceState(RenderState::ZWriteEnable), 0u);

    // Whoever changed the device, the next change is sent: the driver's record is the device's own.
    D().SetRenderState(RenderState::CullMode, Cull::None);
    // A new device already culls clockwise. A separate copy of the last value sent would take this
    // call for a repeat and leave the device at Cull::None.
    EXPECT_EQ(RenderStateSet(RenderStateCullMode, Cull::Clockwise), 1);
    EXPECT_EQ(DeviceState(RenderState::CullMode), Cull::Clockwise);

    Raster* texture = RasterCreate(8, 8, 0, RasterTypeTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture)), 1);
    // Counted after the first binding, which also changed the stage's operations, so binding the
    // same raster again adds exactly one call.
    const std::uint64_t bound = D().StateCallCount();
    EXPECT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture)), 1);
    EXPECT_EQ(D().StateCallCount(), bound + 1) << "a texture is always bound again";
    EXPECT_EQ(Get(RenderStateTextureRaster), reinterpret_cast<std::uintptr_t>(texture));
    EXPECT_EQ(DeviceStage(Tss::ColorOp), TextureOp::Modulate);
    RenderStateSet(RenderStateTextureRaster, 0);
    // Without a texture the stage passes on its second argument, the colour that does not come
    // from the texture.
    EXPECT_EQ(DeviceStage(Tss::ColorOp), TextureOp::SelectArg2);
    RasterDestroy(texture);
}

TEST_F(RenderStatesTest, TheShadowKeepsToItsRangeOfStates) {
    Start();
    // Set on the device directly, because the cached calls cover only numbers below
    // kShadowedRenderStates. The 5 is a mark that the refused 7 must not replace.
    D().SetRenderState(RenderState::ClipPlaneEnable, 5);
    static_assert(RenderState::ClipPlaneEnable == kShadowedRenderStates);
    EXPECT_EQ(D3D7SetRenderStateCached(RenderState::ClipPlaneEnable, 7), 0) << "beyond the shadow";
    EXPECT_EQ(DeviceState(RenderState::ClipPlaneEnable), 5u);
    std::uint32_t value = 0;
    EXPECT_EQ(D3D7GetRenderStateCached(RenderState::ClipPlaneEnable, &value), 0);
    static_assert(RenderState::VertexBlend == kShadowedRenderStates - 1);
    // VertexBlend is one below the limit and so the highest number still covered; the
    // static_assert keeps the test at that edge if the constant changes.
    EXPECT_EQ(D3D7SetRenderStateCached(RenderState::VertexBlend, 1), 1) << "the last one";
    EXPECT_EQ(D3D7GetRenderStateCached(RenderState::VertexBlend, &value), 1);
    EXPECT_EQ(value, 1u);
}

TEST_F(RenderStatesTest, NoStateIsTakenOutsideACameraUpdate) {
    Start();
    // Ending the update takes the render context away, and every layer refuses in its own way: the
    // engine call leaves an error, the driver's setters return 0 and D3D7GetDevice returns null.
    ASSERT_TRUE(rig_.End());
    EXPECT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 0);
    EXPECT_EQ(PendingError(), ErrorNoCameraUpdate);
    EXPECT_EQ(D3D7SetRenderState(RenderStateZWriteEnable, 0), 0) << "no render context";
    EXPECT_EQ(D3D7SetRenderStateCached(RenderState::Lighting, 1), 0);
    EXPECT_EQ(D3D7GetDevice(), nullptr);
}

TEST_F(RenderStatesTest, AFilterTheDeviceLacksFallsBackToTheNextLowerOne) {
    Start([](PrimitiveCaps& caps) {
        // Without these two, the best filter left is linear within a level and picks a single
        // level. That is TextureFilterMipLinear, as the MagFilter and MipFilter checks below show.
        caps.textureFilterCaps &= ~(TextureFilterCap::LinearMipLinear | TextureFilterCap::LinearMipNearest);
    });
    EXPECT_EQ(Get(RenderStateTextureFilter), TextureFilterMipLinear) << "the initial filters follow the caps";
    // Moves away from the initial filter first, so finding TextureFilterMipLinear afterwards
    // proves that the fallback was applied and not merely left standing.
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest), 1);
    // A filter replaced by a lower one still counts as taken and returns 1. Numbers outside the
    // range from Nearest to LinearMipLinear are refused and leave the filter alone.
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterLinearMipLinear), 1);
    EXPECT_EQ(Get(RenderStateTextureFilter), TextureFilterMipLinear);
    EXPECT_EQ(DeviceStage(Tss::MagFilter), MagFilter::Linear);
    EXPECT_EQ(DeviceStage(Tss::MipFilter), MipFilter::Point);
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterLinearMipLinear + 1), 0);
    EXPECT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest - 1), 0);
    EXPECT_EQ(Get(RenderStateTextureFilter), TextureFilterMipLinear);
}

TEST_F(RenderStatesTest, StatesTheDeviceCannotDoAreRefusedAndChangeNothing) {
    Start([](PrimitiveCaps& caps) {
        caps.miscCaps &= ~MiscCap::CullCounterClockwise;
        // The blend caps hold one bit per factor, counted from Blend::Zero as bit 0, so the
        // difference of the two factors is the bit to clear.
        caps.srcBlendCaps &= ~(1u << (Blend::DestColor - Blend::Zero));
        caps.shadeCaps &= ~(ShadeCap::ColorFlatRgb | ShadeCap::FogFlat | ShadeCap::FogGouraud);
        caps.rasterCaps &= ~RasterCap::FogTable;
        // With no depth comparison at all the device counts as having no z test, and z writes can
        // then not be changed either.
        caps.zCompareCaps = 0;
    });
    const struct {
        const char* what;
        RenderStateId state;
        std::uintptr_t value;
        // The device state in which a wrongly accepted value would show up.
        std::uint32_t deviceState;
    } cases[] = {
        {"counter-clockwise culling", RenderStateCullMode, Cull::CounterClockwise, RenderState::CullMode},
        {"a source blend", RenderStateSrcBlend, Blend::DestColor, RenderState::SrcBlend},
        {"flat shading", RenderStateShadeMode, ShadeModeFlat, RenderState::ShadeMode},
        {"fog", RenderStateFogEnable, 1, RenderState::FogEnable},
        {"exponential fog without table fog", RenderStateFogType, FogTypeExponential, RenderState::FogTableMode},
        {"z writes without z testing", RenderStateZWriteEnable, 0, RenderState::ZWriteEnable},
        {"a blend factor beyond the last", RenderStateDestBlend, Blend::SrcAlphaSat + 1, RenderState::DestBlend},
        {"no culling mode", RenderStateCullMode, 0, RenderState::CullMode},
    };
    for (const auto& c : cases) {
        // Compared with the value from just before the call, so the table does not have to know
        // the defaults.
        const std::uint32_t before = DeviceState(c.deviceState);
        EXPECT_EQ(RenderStateSet(c.state, c.value), 0) << c.what;
        EXPECT_EQ(DeviceState(c.deviceState), before) << c.what;
    }
    EXPECT_EQ(RenderStateSet(RenderStateCullMode, Cull::None), 1) << "the modes the device has are taken";
    // Linear fog does not need the table that was taken away, unlike the exponential type refused
    // above.
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeLinear), 1);
    EXPECT_EQ(RenderStateSet(RenderStateFogTable, 0), 0) << "the fog table is read only";
    EXPECT_NE(Get(RenderStateFogTable), std::nullopt);
    // RenderStateCullMode is the last state, so the next number is out of range for setting and
    // reading alike.
    const RenderStateId beyondTheLast{static_cast<std::int32_t>(RenderStateCullMode) + 1};
    EXPECT_EQ(RenderStateSet(beyondTheLast, 0), 0);
    EXPECT_EQ(Get(beyondTheLast), std::nullopt);
}

TEST_F(RenderStatesTest, AnAddressModeTheDeviceLacksLeavesTheAxisAsItWas) {
    Start([](PrimitiveCaps& caps) { caps.textureAddressCaps &= ~TextureAddressCap::Mirror; });
    // U moves to clamp while V keeps its default wrap, which sets the axes apart for the check of
    // the common state below.
    EXPECT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddress::Clamp), 1);
    EXPECT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddress::Mirror), 0);
    EXPECT_EQ(Get(RenderStateTextureAddressU), TextureAddress::Clamp);
    EXPECT_EQ(DeviceStage(Tss::AddressU), TextureAddress::Clamp);
    EXPECT_EQ(Get(RenderStateTextureAddress), 0u) << "U and V differ";
    // The common state writes both axes at once and so brings them together again.
    EXPECT_EQ(RenderStateSet(RenderStateTextureAddress, TextureAddress::Border), 1);
    EXPECT_EQ(Get(RenderStateTextureAddress), TextureAddress::Border);
    EXPECT_EQ(DeviceStage(Tss::AddressV), TextureAddress::Border);
}

TEST_F(RenderStatesTest, BlendingFollowsVertexOrTextureAlpha) {
    Start();
    // 565 has no alpha bits and 4444 has four per pixel; that alone decides whether binding the
    // raster turns blending on.
    Raster* opaque = RasterCreate(8, 8, 0, RasterTypeTexture | RasterFormat565);
    Raster* translucent = RasterCreate(8, 8, 0, RasterTypeTexture | RasterFormat4444);
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(translucent, nullptr);
    const auto set = [](RenderStateId state, Raster* raster) {
        EXPECT_EQ(RenderStateSet(state, reinterpret_cast<std::uintptr_t>(raster)), 1);
    };
    set(RenderStateTextureRaster, translucent);
    // Reading this state tells whether blending is on, not what was last set.
    EXPECT_EQ(Get(RenderStateVertexAlphaEnable), 1u) << "blending, though vertex alpha is off";
    EXPECT_EQ(DeviceState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(DeviceState(RenderState::AlphaTestEnable), 1u);
    // The operation picks where alpha comes from: argument 1 for the texture alone, argument 2 for
    // the vertices alone, and the product of the two when both have alpha.
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::SelectArg1);

    EXPECT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::Modulate);
    set(RenderStateTextureRaster, opaque);
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::SelectArg2);
    // Turning off the last source of alpha stops blending but sends no new alpha operation.
    EXPECT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 0), 1);
    EXPECT_EQ(DeviceState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(DeviceStage(Tss::AlphaOp), TextureOp::SelectArg2) << "unchanged with neither";
    set(RenderStateTextureRaster, nullptr);
    RasterDestroy(opaque);
    RasterDestroy(translucent);
}

TEST_F(RenderStatesTest, LinearFogRunsFromTheCamerasFogDistanceToItsFarClip) {
    Start();
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeLinear), 1);
    // Distances are floats kept bit for bit in 32-bit states, so the check compares bit patterns
    // and not converted numbers.
    EXPECT_EQ(DeviceState(RenderState::FogStart), std::bit_cast<std::uint32_t>(5.0f)) << "a new camera's fog distance";
    rig_.Camera()->fogPlane = 420.0f;
    // The camera's distance is read at the moment the fog type is set. Assigning fogPlane changes
    // nothing on the device by itself, so the same type has to be set again.
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeLinear), 1);
    // On this device linear fog uses the vertex mode and exponential fog the table mode. The mode
    // not in use is set to None, so the two never act together.
    EXPECT_EQ(DeviceState(RenderState::FogVertexMode), FogMode::Linear);
    EXPECT_EQ(DeviceState(RenderState::FogTableMode), FogMode::None);
    EXPECT_EQ(DeviceState(RenderState::FogStart), std::bit_cast<std::uint32_t>(420.0f));
    EXPECT_EQ(DeviceState(RenderState::FogEnd), std::bit_cast<std::uint32_t>(1200.0f));
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeExponential2), 1);
    EXPECT_EQ(DeviceState(RenderState::FogTableMode), FogMode::Exp2);
    EXPECT_EQ(DeviceState(RenderState::FogVertexMode), FogMode::None);
    EXPECT_EQ(Get(RenderStateFogType), FogTypeExponential2);
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeExponential2 + 1), 0);
    EXPECT_EQ(Get(RenderStateFogType), FogTypeExponential2);
}

TEST_F(RenderStatesTest, TableFogAloneStretchesTheLinearRange) {
    // Without vertex fog the linear type has to go through the table mode instead.
    Start([](PrimitiveCaps& caps) { caps.rasterCaps &= ~RasterCap::FogVertex; });
    rig_.Camera()->fogPlane = 2.0f;
    CameraSetFarClipPlane(rig_.Camera(), 10.0f);
    EXPECT_EQ(RenderStateSet(RenderStateFogType, FogTypeLinear), 1);
    EXPECT_EQ(DeviceState(RenderState::FogTableMode), FogMode::Linear);
    // Far clip 10 less fog distance 2 leaves a range of 8, and a distance d is sent as 2 + d * 8.
    // The start at 2 becomes 18 and the end at 10 becomes 82.
    EXPECT_EQ(DeviceState(RenderState::FogStart), std::bit_cast<std::uint32_t>(2.0f + 2.0f * 8.0f));
    EXPECT_EQ(DeviceState(RenderState::FogEnd), std::bit_cast<std::uint32_t>(2.0f + 10.0f * 8.0f));
}

} // namespace
} // namespace enginetest
