#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "util/2d/Bitmap.h"
#include "util/2d/RgbPixel.h"
#include "util/2d/ScreenVertex.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace QN_Util {
namespace {

using namespace platform::d3d;
using Tss = TextureStageState;

constexpr float kDepth = 0.0f;
constexpr float kRecipW = 2.0f;
// Two triangles over the corners top-left, top-right, bottom-left, bottom-right.
constexpr std::uint16_t kQuadIndices[] = {0, 3, 2, 0, 1, 3};
// The one texture stage a bitmap uses.
constexpr std::uint32_t kStage = 0;
constexpr float kViewportMinZ = 0.0f;
constexpr float kViewportMaxZ = 1.0f;
constexpr std::uint32_t kNoDrawFlags = 0;
// Render states that switch something off or on.
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;
// The diffuse colour's alpha, from 0 to 1 onto 0 to 255.
constexpr float kAlphaMax = 255.0f;

// The states a draw changes and puts back.
struct SavedStates {
    std::uint32_t minFilter;
    std::uint32_t magFilter;
    std::uint32_t alphaArg1;
    std::uint32_t alphaArg2;
    std::uint32_t alphaOp;
    std::uint32_t colorOp;
    std::uint32_t alphaBlend;
    std::uint32_t srcBlend;
    std::uint32_t destBlend;
};

std::uint32_t Stage(const Device& device, std::uint32_t type) {
    std::uint32_t value = 0;
    device.GetTextureStageState(kStage, type, value);
    return value;
}

std::uint32_t State(const Device& device, std::uint32_t state) {
    std::uint32_t value = 0;
    device.GetRenderState(state, value);
    return value;
}

SavedStates Save(const Device& device) {
    return {Stage(device, Tss::MinFilter),
            Stage(device, Tss::MagFilter),
            Stage(device, Tss::AlphaArg1),
            Stage(device, Tss::AlphaArg2),
            Stage(device, Tss::AlphaOp),
            Stage(device, Tss::ColorOp),
            State(device, RenderState::AlphaBlendEnable),
            State(device, RenderState::SrcBlend),
            State(device, RenderState::DestBlend)};
}

void Restore(Device& device, const SavedStates& saved) {
    device.SetTextureStageState(kStage, Tss::MinFilter, saved.minFilter);
    device.SetTextureStageState(kStage, Tss::MagFilter, saved.magFilter);
    device.SetTextureStageState(kStage, Tss::AlphaArg1, saved.alphaArg1);
    device.SetTextureStageState(kStage, Tss::AlphaArg2, saved.alphaArg2);
    device.SetTextureStageState(kStage, Tss::AlphaOp, saved.alphaOp);
    device.SetTextureStageState(kStage, Tss::ColorOp, saved.colorOp);
    device.SetRenderState(RenderState::AlphaBlendEnable, saved.alphaBlend);
    device.SetRenderState(RenderState::SrcBlend, saved.srcBlend);
    device.SetRenderState(RenderState::DestBlend, saved.destBlend);
}

std::uint32_t DiffuseOf(float alpha, std::int32_t red, std::int32_t green, std::int32_t blue) {
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * kAlphaMax);
    return a << kPixelAlphaShift | RgbPixel(static_cast<std::uint32_t>(red), static_cast<std::uint32_t>(green),
                                            static_cast<std::uint32_t>(blue));
}

// The tile's quad with the bitmap's colour.
std::array<ScreenVertex, BitmapTile::CornerCount> QuadOf(const BitmapTile& tile, std::uint32_t diffuse) {
    const auto corner = [&](BitmapTile::Corner which, float u, float v) {
        return ScreenVertex{
            tile.corners[which].x - kPixelCentre, tile.corners[which].y - kPixelCentre, kDepth, kRecipW, diffuse, u, v};
    };
    return {corner(BitmapTile::TopLeft, tile.uLeft, tile.vTop), corner(BitmapTile::TopRight, tile.uRight, tile.vTop),
            corner(BitmapTile::BottomLeft, tile.uLeft, tile.vBottom),
            corner(BitmapTile::BottomRight, tile.uRight, tile.vBottom)};
}

} // namespace

void Bitmap::Draw(std::int32_t filter) {
    if (!loaded) {
        return;
    }
    Device* device = engine::D3D7GetDevice();
    if (device == nullptr) {
        return;
    }
    const SavedStates saved = Save(*device);
    device->SetTextureStageState(kStage, Tss::AlphaArg1, TextureArg::Diffuse);
    device->SetTextureStageState(kStage, Tss::AlphaArg2, TextureArg::Texture);
    device->SetTextureStageState(kStage, Tss::AlphaOp, TextureOp::Modulate);
    // The picture's colours under the tint, whatever the last texture the engine bound left the operation at.
    device->SetTextureStageState(kStage, Tss::ColorOp, TextureOp::Modulate);
    device->SetRenderState(RenderState::AlphaBlendEnable, kOn);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    const bool linear = (filter & Bitmap::kFilterLinear) != 0;
    device->SetTextureStageState(kStage, Tss::MinFilter, linear ? MinFilter::Linear : MinFilter::Point);
    device->SetTextureStageState(kStage, Tss::MagFilter, linear ? MagFilter::Linear : MagFilter::Point);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, kOff);
    engine::RenderStateSet(engine::RenderStateZTestEnable, kOff);
    device->SetRenderState(RenderState::CullMode, Cull::None);

    const std::uint32_t diffuse = DiffuseOf(alpha, red, green, blue);
    if (dirty) {
        RecomputeQuads();
    }
    const bool clipped = clip != kNoClip;
    Viewport savedViewport;
    if (clipped) {
        device->GetViewport(savedViewport);
        device->SetViewport({static_cast<std::uint32_t>(clip.left), static_cast<std::uint32_t>(clip.top),
                             static_cast<std::uint32_t>(clip.right - clip.left),
                             static_cast<std::uint32_t>(clip.bottom - clip.top), kViewportMinZ, kViewportMaxZ});
    }
    for (std::int32_t i = 0; i < tileCount; ++i) {
        const BitmapTile& tile = tiles[i];
        platform::ddraw::Surface* surface = tile.texture ? tile.texture->GetSurface() : nullptr;
        if (!tile.visible || surface == nullptr) {
            continue;
        }
        const std::array<ScreenVertex, BitmapTile::CornerCount> quad = QuadOf(tile, diffuse);
        device->SetTexture(kStage, surface);
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, kScreenVertexFormat, quad.data(), quad.size(),
                                     kQuadIndices, std::size(kQuadIndices), kNoDrawFlags);
    }
    if (clipped) {
        device->SetViewport(savedViewport);
    }
    device->SetRenderState(RenderState::CullMode, Cull::Clockwise);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, kOn);
    engine::RenderStateSet(engine::RenderStateZTestEnable, kOn);
    Restore(*device, saved);
}

} // namespace QN_Util
