#pragma once

#include "../ddraw/DdrawTestSupport.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceProfile.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/Math.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Surface.h"
#include "platform/window/GlWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::d3d::testing {

using ddraw::PixelLayout;
using ddraw::Ref;
using ddraw::Surface;

// A screen vertex with one texture-coordinate set: the 2D layer's bitmaps and fonts.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
inline constexpr uint32_t kScreenFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;

// The engine's screen vertex: with a specular colour too.
struct LitScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
inline constexpr uint32_t kLitScreenFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Specular | Fvf::Tex1;

// Position, normal, colour and two coordinate sets: skinned and world geometry.
struct WorldVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u0, v0, u1, v1;
};
inline constexpr uint32_t kWorldFvf = Fvf::Xyz | Fvf::Normal | Fvf::Diffuse | Fvf::Tex2;

// Position, normal and one coordinate set: the battlefield's meshes and markers.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
inline constexpr uint32_t kMeshFvf = Fvf::Xyz | Fvf::Normal | Fvf::Tex1;

// A parallel projection of x and y from -2 to 2 onto the viewport and of depth 0 to 10 onto 0 to 1.
inline Matrix ParallelProjection() {
    Matrix projection;
    projection.m[0][0] = 0.5f;
    projection.m[1][1] = 0.5f;
    projection.m[2][2] = 0.1f;
    projection.m[3][3] = 1.0f;
    return projection;
}

// A rectangle of pixels [left, right) x [top, bottom) as a 4-vertex strip-ordered quad, corners at the D3D
// convention's pixel edges.
inline std::vector<ScreenVertex> Quad(float left, float top, float right, float bottom, uint32_t diffuse,
                                      float z = 0.5f) {
    return {{left - 0.5f, top - 0.5f, z, 1.0f, diffuse, 0.0f, 0.0f},
            {right - 0.5f, top - 0.5f, z, 1.0f, diffuse, 1.0f, 0.0f},
            {left - 0.5f, bottom - 0.5f, z, 1.0f, diffuse, 0.0f, 1.0f},
            {right - 0.5f, bottom - 0.5f, z, 1.0f, diffuse, 1.0f, 1.0f}};
}

// The engine's screen quad in the same corners, with a specular colour.
inline std::vector<LitScreenVertex> LitQuad(float left, float top, float right, float bottom, uint32_t diffuse,
                                            uint32_t specular, float z = 0.5f, float rhw = 1.0f) {
    return {{left - 0.5f, top - 0.5f, z, rhw, diffuse, specular, 0.0f, 0.0f},
            {right - 0.5f, top - 0.5f, z, rhw, diffuse, specular, 1.0f, 0.0f},
            {left - 0.5f, bottom - 0.5f, z, rhw, diffuse, specular, 0.0f, 1.0f},
            {right - 0.5f, bottom - 0.5f, z, rhw, diffuse, specular, 1.0f, 1.0f}};
}

inline int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// True when every channel of `actual` is within `tolerance` of `expected` (alpha only when `alpha`).
inline ::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 1,
                                             bool alpha = false) {
    for (const int shift : {0, 8, 16, 24}) {
        if (shift == 24 && !alpha) {
            continue;
        }
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "0x%08X is not 0x%08X (within %d)", actual, expected, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// A window, a DirectDraw object on it, a render target with a depth buffer and a device drawing into it.
class DeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 128;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ddraw::testing::OpenWindow(ddraw::CooperativeFlag::Normal, window_, directDraw_));
        ASSERT_NO_FATAL_FAILURE(OpenDevice(PixelLayout::X8R8G8B8, PixelLayout::X8D24));
    }

    void OpenDevice(PixelLayout layout, std::optional<PixelLayout> depthLayout) {
        device_.Reset();
        target_ = MakeTarget(layout, depthLayout);
        ASSERT_TRUE(target_);
        ASSERT_EQ(Direct3D::Create(directDraw_.Get(), direct3D_), Results::Ok);
        ASSERT_EQ(direct3D_->CreateDevice(DeviceIds::TnLHal, target_.Get(), device_), Results::Ok);
        ASSERT_EQ(device_->BeginScene(), Results::Ok);
    }

    Ref<Surface> MakeTarget(PixelLayout layout, std::optional<PixelLayout> depthLayout) {
        Ref<Surface> target = ddraw::testing::MakeSurface(
            *directDraw_, kSize, kSize, layout, ddraw::SurfaceCap::OffScreenPlain | ddraw::SurfaceCap::Device3D);
        if (target && depthLayout) {
            Ref<Surface> depth =
                ddraw::testing::MakeSurface(*directDraw_, kSize, kSize, *depthLayout, ddraw::SurfaceCap::ZBuffer);
            EXPECT_EQ(target->AddAttachedSurface(depth.Get()), Results::Ok);
        }
        return target;
    }

    // A texture of `width` x `height` holding `pixels` (raw values of `layout`, row by row).
    Ref<Surface> MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                             PixelLayout layout = PixelLayout::A8R8G8B8) {
        Ref<Surface> texture =
            ddraw::testing::MakeSurface(*directDraw_, width, height, layout, ddraw::SurfaceCap::Texture);
        ddraw::testing::WriteAll(*texture, pixels);
        return texture;
    }

    void Clear(uint32_t colour, float z = 1.0f) {
        const uint32_t flags = ClearFlag::Target | (target_->AttachedDepth() != nullptr ? ClearFlag::ZBuffer : 0);
        ASSERT_EQ(device_->Clear(0, nullptr, flags, colour, z, 0), Results::Ok);
    }

    void Set(uint32_t state, uint32_t value) { ASSERT_EQ(device_->SetRenderState(state, value), Results::Ok); }

    void SetStage(uint32_t stage, uint32_t type, uint32_t value) {
        ASSERT_EQ(device_->SetTextureStageState(stage, type, value), Results::Ok);
    }

    // Screen drawing as the 2D layer does it: no depth test, no culling, no lighting.
    void UseScreenDrawing() {
        Set(RenderState::ZEnable, 0);
        Set(RenderState::CullMode, Cull::None);
        Set(RenderState::Lighting, 0);
    }

    void DrawQuad(const std::vector<ScreenVertex>& quad) {
        ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenFvf, quad.data(), 4, 0), Results::Ok);
    }

    void DrawQuad(const std::vector<LitScreenVertex>& quad) {
        ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, kLitScreenFvf, quad.data(), 4, 0), Results::Ok);
    }

    // Cell `index` of a grid of 8 x 8-pixel cells across the target, as a 6 x 6 square in its middle.
    static void Cell(uint32_t index, float& left, float& top) {
        left = static_cast<float>(index % (kSize / 8) * 8 + 1);
        top = static_cast<float>(index / (kSize / 8) * 8 + 1);
    }
    // The middle pixel of cell `index`.
    static uint32_t CellPixel(const std::vector<uint32_t>& pixels, uint32_t index) {
        return At(pixels, index % (kSize / 8) * 8 + 4, index / (kSize / 8) * 8 + 4);
    }

    // The render target's raw pixels, row by row.
    std::vector<uint32_t> Pixels() { return ddraw::testing::ReadAll(*target_); }

    static uint32_t At(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) { return pixels[y * kSize + x]; }

    std::unique_ptr<window::GlWindow> window_;
    Ref<ddraw::DirectDraw> directDraw_;
    Ref<Surface> target_;
    Ref<Direct3D> direct3D_;
    Ref<Device> device_;
};

} // namespace platform::d3d::testing
