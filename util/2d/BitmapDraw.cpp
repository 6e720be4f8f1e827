#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "util/2d/Bitmap.h"

#include <algorithm>

namespace QN_Util {
namespace {

using namespace platform::d3d;
using Tss = TextureStageState;

// A corner of a tile's quad: screen position with reciprocal w, diffuse colour, one set of texture coordinates.
struct BitmapVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t diffuse;
    float u;
    float v;
};

constexpr std::uint32_t kBitmapVertexFormat = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;
constexpr float kDepth = 0.0f;
constexpr float kRecipW = 2.0f;
// Two triangles over the corners top-left, top-right, bottom-left, bottom-right.
constexpr std::uint16_t kQuadIndices[] = {0, 3, 2, 0, 1, 3};
// Pre-transformed vertices address pixel corners, half a pixel from their centres.
constexpr float kPixelCentre = 0.5f;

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
    device.GetTextureStageState(0, type, value);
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
    device.SetTextureStageState(0, Tss::MinFilter, saved.minFilter);
    device.SetTextureStageState(0, Tss::MagFilter, saved.magFilter);
    device.SetTextureStageState(0, Tss::AlphaArg1, saved.alphaArg1);
    device.SetTextureStageState(0, Tss::AlphaArg2, saved.alphaArg2);
    device.SetTextureStageState(0, Tss::AlphaOp, saved.alphaOp);
    device.SetTextureStageState(0, Tss::ColorOp, saved.colorOp);
    device.SetRenderState(RenderState::AlphaBlendEnable, saved.alphaBlend);
    device.SetRenderState(RenderState::SrcBlend, saved.srcBlend);
    device.SetRenderState(RenderState::DestBlend, saved.destBlend);
}

std::uint32_t DiffuseOf(float alpha, std::int32_t red, std::int32_t green, std::int32_t blue) {
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    return a << 24 | (static_cast<std::uint32_t>(red) & 0xFF) << 16 | (static_cast<std::uint32_t>(green) & 0xFF) << 8 |
           (static_cast<std::uint32_t>(blue) & 0xFF);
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
    device->SetTextureStageState(0, Tss::AlphaArg1, TextureArg::Diffuse);
    device->SetTextureStageState(0, Tss::AlphaArg2, TextureArg::Texture);
    device->SetTextureStageState(0, Tss::AlphaOp, TextureOp::Modulate);
    // The picture's colours under the tint, whatever the last texture the engine bound left the operation at.
    device->SetTextureStageState(0, Tss::ColorOp, TextureOp::Modulate);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    const bool linear = (filter & 1) != 0;
    device->SetTextureStageState(0, Tss::MinFilter, linear ? MinFilter::Linear : MinFilter::Point);
    device->SetTextureStageState(0, Tss::MagFilter, linear ? MagFilter::Linear : MagFilter::Point);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
    device->SetRenderState(RenderState::CullMode, Cull::None);

    const std::uint32_t diffuse = DiffuseOf(alpha, red, green, blue);
    if (dirty) {
        RecomputeQuads();
    }
    const bool clipped = clip.left != -1 || clip.top != -1 || clip.right != -1 || clip.bottom != -1;
    Viewport savedViewport;
    if (clipped) {
        device->GetViewport(savedViewport);
        device->SetViewport({static_cast<std::uint32_t>(clip.left), static_cast<std::uint32_t>(clip.top),
                             static_cast<std::uint32_t>(clip.right - clip.left),
                             static_cast<std::uint32_t>(clip.bottom - clip.top), 0.0f, 1.0f});
    }
    for (std::int32_t i = 0; i < tileCount; ++i) {
        if (!tileVisible[i] || !tileTextures[i]) {
            continue;
        }
        const float u[] = {uLeft[i], uRight[i], uLeft[i], uRight[i]};
        const float v[] = {vTop[i], vTop[i], vBottom[i], vBottom[i]};
        BitmapVertex quad[4];
        for (int corner = 0; corner < 4; ++corner) {
            quad[corner] = {corners[i][corner].x - kPixelCentre,
                            corners[i][corner].y - kPixelCentre,
                            kDepth,
                            kRecipW,
                            diffuse,
                            u[corner],
                            v[corner]};
        }
        device->SetTexture(0, tileTextures[i]->GetSurface());
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, kBitmapVertexFormat, quad, 4, kQuadIndices, 6, 0);
    }
    if (clipped) {
        device->SetViewport(savedViewport);
    }
    device->SetRenderState(RenderState::CullMode, Cull::Clockwise);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 1);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 1);
    Restore(*device, saved);
}

} // namespace QN_Util
