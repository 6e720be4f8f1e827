/*
 * Draws overlapping half-transparent triangles through the immediate 2D calls and reads one pixel
 * to tell in which order they reached the screen. With deferral on, translucent primitives are
 * held back until the update ends or a render state change forces them out. Single triangles and
 * fans are then drawn before the triangles of lists, which are sorted by depth. Blending depends
 * on order, so each order leaves its own colour at the probe. Other tests check that a held
 * primitive keeps the states it was recorded with and that the flush puts the caller's states
 * back.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/ScreenVertex.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/core/device/support/ScreenDrawing.h"
#include "tests/platform/d3d/D3dTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using platform::d3d::Blend;
using platform::d3d::Cull;
using platform::d3d::RenderState;
using platform::d3d::TextureAddress;
using Tss = platform::d3d::TextureStageState;

// Half-transparent colours.
constexpr std::uint32_t kRed = 0x80FF0000;
constexpr std::uint32_t kGreen = 0x8000FF00;
constexpr std::uint32_t kBlue = 0x800000FF;

// Where the tests look: every triangle below covers it.
constexpr std::int32_t kProbeX = 60;
constexpr std::int32_t kProbeY = 60;

// A triangle over the probe at depth z; `offset` moves it right to fill another pixel column too.
void AddTriangle(std::vector<ScreenVertex>& vertices, float z, std::uint32_t argb, float offset = 0.0f) {
    // The long side runs along x + y = 210 (plus the offset), and the probe has 60 + 60 = 120, so
    // it lies well inside.
    vertices.push_back(ScreenPoint(10.0f + offset, 10.0f, z, argb));
    vertices.push_back(ScreenPoint(200.0f + offset, 10.0f, z, argb));
    vertices.push_back(ScreenPoint(10.0f + offset, 200.0f, z, argb));
}

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected) {
    return platform::d3d::testing::ColourNear(actual, expected, 3);
}

class DeferredDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
        ASSERT_TRUE(rig_.Begin(0xFF000000));
        // Without culling, the winding of a test's vertices does not matter.
        ASSERT_EQ(RenderStateSet(RenderStateCullMode, Cull::None), 1);
        ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
        ASSERT_EQ(RenderStateSet(RenderStateDeferTranslucent, 1), 1);
    }

    void TearDown() override {
        // Several tests end the update themselves to force the flush, so it is ended here only if
        // a camera is still current. The null check covers a start that failed.
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            rig_.End();
        }
        rig_.Stop();
    }

    std::uint32_t Probe() const { return PixelAt(rig_.Pixels(), kProbeX, kProbeY); }

    static void DrawList(std::vector<ScreenVertex>& vertices) {
        ASSERT_EQ(Immediate2DRenderPrimitive(PrimitiveTriangleList, vertices.data(),
                                             static_cast<std::int32_t>(vertices.size())),
                  1);
    }

    static void DrawSingle(std::vector<ScreenVertex>& vertices) {
        ASSERT_EQ(Immediate2DRenderTriangle(vertices.data(), 3, 0, 1, 2), 1);
    }

    // A red single triangle, then a green one, both translucent over the probe, without depth writes.
    static void DrawTwoSingles() {
        // Both triangles lie at depth 0.3. Without depth writes neither can hide the other, so the
        // blended colour depends on the drawing order alone.
        ASSERT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
        std::vector<ScreenVertex> older;
        AddTriangle(older, 0.3f, kRed);
        DrawSingle(older);
        std::vector<ScreenVertex> newer;
        AddTriangle(newer, 0.3f, kGreen);
        DrawSingle(newer);
    }

    CameraRig rig_;
};

TEST_F(DeferredDrawingTest, OpaquePrimitivesAreDrawnAtOnce) {
    // With vertex alpha off and no texture set, nothing makes the triangle translucent, so it
    // shows while the update is still open.
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 0), 1);
    std::vector<ScreenVertex> triangle;
    AddTriangle(triangle, 0.5f, 0xFFFF0000);
    DrawList(triangle);
    EXPECT_EQ(Probe(), 0xFF0000u);
}

TEST_F(DeferredDrawingTest, TrianglesOfTwoListsAreDrawnBackToFrontEachWithItsOwnState) {
    std::vector<ScreenVertex> first;
    // Recorded at depths 0.8 and 0.2, with 0.5 to follow in the second list: the sorted order 0.8,
    // 0.5, 0.2 has to mix triangles of both lists.
    AddTriangle(first, 0.8f, kRed);
    AddTriangle(first, 0.2f, kBlue);
    DrawList(first);
    std::vector<ScreenVertex> second;
    AddTriangle(second, 0.5f, kGreen);
    // Only the second list is recorded with the additive blend. It is set back before the flush,
    // so a flush that used the current state would darken the red under the green instead of
    // keeping it at 128.
    ASSERT_EQ(RenderStateSet(RenderStateDestBlend, Blend::One), 1);
    DrawList(second);
    ASSERT_EQ(RenderStateSet(RenderStateDestBlend, Blend::InvSrcAlpha), 1);
    EXPECT_EQ(Probe(), 0u) << "nothing before the end of the update";
    // Red, then green added on top, then blue: (128, 0, 0), (128, 128, 0), (64, 64, 128).
    ASSERT_TRUE(rig_.End());
    EXPECT_TRUE(Near(Probe(), 0x404080));
}

TEST_F(DeferredDrawingTest, SingleTrianglesComeFirstNewestFirstThenTheSortedOnes) {
    // The far triangle is drawn last here, at 0.9 behind two at 0.3. If those wrote depth, it
    // would fail the depth test and leave no blue.
    ASSERT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
    std::vector<ScreenVertex> far;
    AddTriangle(far, 0.9f, kBlue);
    DrawList(far);
    DrawTwoSingles();
    // Green, red, then the farthest of all last: (0, 128, 0), (128, 64, 0), (64, 32, 128).
    ASSERT_TRUE(rig_.End());
    EXPECT_TRUE(Near(Probe(), 0x402080));
}

TEST_F(DeferredDrawingTest, RecordingOrderIsTheOtherReplayOrder) {
    // A 0 selects the recorded order. Red gives (128, 0, 0), and green over it halves the red:
    // (64, 128, 0).
    EngineStandardFunction(SlotSetDeferredOrder, nullptr, nullptr, 0);
    DrawTwoSingles();
    ASSERT_TRUE(rig_.End());
    EXPECT_TRUE(Near(Probe(), 0x408000)) << "red, then green";
}

TEST_F(DeferredDrawingTest, AFanIsDrawnWholeBeforeTheSortedTriangles) {
    // Lets the list's triangle at 0.5 show over the fan at 0.1, which is drawn earlier and would
    // otherwise block it by depth.
    ASSERT_EQ(RenderStateSet(RenderStateZWriteEnable, 0), 1);
    // The fan's second triangle, over the probe, is nearer than the list's triangle, but the fan is not sorted.
    std::vector<ScreenVertex> fan{ScreenPoint(10.0f, 10.0f, 0.1f, kRed), ScreenPoint(400.0f, 10.0f, 0.9f, kRed),
                                  ScreenPoint(300.0f, 200.0f, 0.1f, kRed), ScreenPoint(10.0f, 400.0f, 0.1f, kRed)};
    // The fan splits into corners 0, 1, 2 and 0, 2, 3. The edge from (10, 10) to (300, 200) passes
    // x 60 at about y 43, so the probe at y 60 is in the second one. Sorting by depth would put
    // red over blue and give (128, 0, 64) instead of (64, 0, 128).
    ASSERT_EQ(Immediate2DRenderPrimitive(PrimitiveTriangleFan, fan.data(), 4), 1);
    std::vector<ScreenVertex> list;
    AddTriangle(list, 0.5f, kBlue);
    DrawList(list);
    ASSERT_TRUE(rig_.End());
    EXPECT_TRUE(Near(Probe(), 0x400080)) << "red, then blue over it";
}

TEST_F(DeferredDrawingTest, TurningZTestOrDeferralOffDrawsWhatWaited) {
    std::vector<ScreenVertex> triangle;
    AddTriangle(triangle, 0.5f, kRed);
    DrawList(triangle);
    EXPECT_EQ(Probe(), 0u);
    // The state change itself has to draw the waiting triangle, as the update has not ended yet.
    ASSERT_EQ(RenderStateSet(RenderStateZTestEnable, 0), 1);
    EXPECT_TRUE(Near(Probe(), 0x800000));

    ASSERT_EQ(RenderStateSet(RenderStateZTestEnable, 1), 1);
    // Opaque white, yet it waits because vertex alpha is enabled. At depth 0.4 it passes in front
    // of the triangle at 0.5, and its alpha of 255 replaces the red completely.
    std::vector<ScreenVertex> lines{ScreenPoint(kProbeX - 5.0f, kProbeY, 0.4f, 0xFFFFFFFF),
                                    ScreenPoint(kProbeX + 6.0f, kProbeY, 0.4f, 0xFFFFFFFF)};
    ASSERT_EQ(Immediate2DRenderLine(lines.data(), 2, 0, 1), 1);
    EXPECT_TRUE(Near(Probe(), 0x800000)) << "the line waits";
    ASSERT_EQ(RenderStateSet(RenderStateDeferTranslucent, 0), 1);
    EXPECT_EQ(Probe(), 0xFFFFFFu);
}

TEST_F(DeferredDrawingTest, AfterTheFlushTheDeviceHasTheStatesItHadBefore) {
    Raster* texture = RasterCreate(8, 8, 0, RasterTypeTexture | RasterFormat4444);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture)), 1);
    ASSERT_EQ(RenderStateSet(RenderStateSrcBlend, Blend::One), 1);
    ASSERT_EQ(RenderStateSet(RenderStateCullMode, Cull::CounterClockwise), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddress::Clamp), 1);
    std::vector<ScreenVertex> triangles;
    AddTriangle(triangles, 0.5f, kRed);
    AddTriangle(triangles, 0.6f, kGreen, 1.0f);
    // The same vertices go in as a list and as a single triangle, so the flush has to restore the
    // states after sorted and unsorted drawing alike.
    DrawList(triangles);
    DrawSingle(triangles);

    // The caller then moves on to other states, which the flush must leave as they are: the alpha operation stays
    // at the texture's when neither kind of alpha is left.
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 0), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureRaster, 0), 1);
    ASSERT_EQ(RenderStateSet(RenderStateSrcBlend, Blend::SrcAlpha), 1);
    ASSERT_EQ(RenderStateSet(RenderStateCullMode, Cull::Clockwise), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureAddressV, TextureAddress::Mirror), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest), 1);
    platform::d3d::Device& device = rig_.Device();
    // Takes a snapshot from the device itself: the shadowed render states, the states of texture
    // stage 0 and whether a texture is bound there. Asking the device shows what the flush really
    // left behind.
    const auto states = [&device] {
        std::vector<std::uint32_t> values;
        for (std::uint32_t state = 0; state < kShadowedRenderStates; ++state) {
            std::uint32_t value = 0;
            device.GetRenderState(state, value);
            values.push_back(value);
        }
        for (std::uint32_t type = 0; type < Tss::Count; ++type) {
            std::uint32_t value = 0;
            device.GetTextureStageState(0, type, value);
            values.push_back(value);
        }
        platform::ddraw::Ref<platform::ddraw::Surface> bound;
        device.GetTexture(0, bound);
        values.push_back(bound ? 1 : 0);
        return values;
    };
    const std::vector<std::uint32_t> before = states();
    // Switching deferral off triggers the flush between the two snapshots.
    ASSERT_EQ(RenderStateSet(RenderStateDeferTranslucent, 0), 1);
    EXPECT_EQ(states(), before);
    // Destroyed only after the flush, because the waiting triangles were recorded with this
    // texture.
    RasterDestroy(texture);
}

TEST_F(DeferredDrawingTest, ADeferredPrimitiveIsDrawnWithItsOwnTextureAddressing) {
    // Red on the left texel, blue on the right, both opaque.
    Raster* texture = TwoTexelTexture(RasterFormat4444, 0xFF00, 0xF00F);
    ASSERT_NE(texture, nullptr);
    // With vertex alpha off, the alpha in the texture's 4444 format is what is left to make the
    // quad translucent and so deferred.
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 0), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture)), 1);
    // Without filtering, each pixel is exactly one texel's colour and can be compared for
    // equality.
    ASSERT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddress::Clamp), 1);
    // A quad from x 10 to 210 with u from 0 to 2: clamped, its right half is the right texel's.
    std::vector<ScreenVertex> quad{TexturedPoint(10.0f, 10.0f, 0.0f, 0.0f), TexturedPoint(210.0f, 10.0f, 2.0f, 0.0f),
                                   TexturedPoint(10.0f, 200.0f, 0.0f, 1.0f), TexturedPoint(210.0f, 200.0f, 2.0f, 1.0f)};
    ASSERT_EQ(Immediate2DRenderPrimitive(PrimitiveTriangleStrip, quad.data(), 4), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureAddressU, TextureAddress::Wrap), 1)
        << "wrapped, it would repeat the picture";
    ASSERT_TRUE(rig_.End());
    // At x 135, u is 125 / 200 * 2 = 1.25: clamped it reads the blue right texel, wrapped it would
    // be 0.25 and read the red left one. At x 40, u is 0.3, which is red either way.
    EXPECT_EQ(PixelAt(rig_.Pixels(), 135, 60), 0x0000FFu);
    EXPECT_EQ(PixelAt(rig_.Pixels(), 40, 60), 0xFF0000u);
    ASSERT_TRUE(rig_.Begin());
    RasterDestroy(texture);
}

} // namespace
} // namespace enginetest
