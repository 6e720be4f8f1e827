/*
 * Keeps three textured layers around the viewer and draws them back to front. The setters swap a
 * layer's picture, Update moves the cloud dome's texture coordinates, and Render places all the
 * geometry at the viewer and draws whichever layers hold a picture. Update and Render share
 * lastViewer_: its x and z measure the walk since the last step, while its y is the height at
 * which the sky is drawn.
 */
#include "world/sky/SkyClass.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/pipeline/immediate/Immediate3D.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/d3dx/MatrixMath.h"
#include "shell/base/Neighbours.h"
#include "shell/base/RenderStateBracket.h"
#include "world/EnvironmentSystem.h"
#include "world/ViewerPosition.h"
#include "world/WorldDebug.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using TS = d3d::TextureStageState;

constexpr const char* kDefaultCloud = "sky7.bmp";
constexpr const char* kDefaultHorizon = "horizon2.bmp";
constexpr const char* kDefaultBackground = "skybg_standardblue2.bmp";
// The clouds drift one texture width in 300 s, and slide one width for every 2600 units the viewer walks.
constexpr float kDriftPerSecond = 0.0033333334f;
constexpr float kSlidePerUnit = 0.00038461538f;
// The sky's centre sits a little below the viewer's eye.
constexpr float kCentreHeight = 0.9f;

// The whole part, truncated towards zero, taken away: the offset stays in (-1, 1).
float FractionalPart(float value) {
    return value - std::trunc(value);
}

// The error_code form makes a failed lookup give an empty string for the log line instead of an
// exception.
std::string CurrentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// The vertices are handed over from the program's own memory at each draw, so coordinates
// rewritten by Update need no separate upload.
void DrawLayer(d3d::Device& device, const SkyTexture& texture, const SkyVertex* vertices, std::int32_t vertexCount,
               const std::uint16_t* indices, std::int32_t indexCount) {
    shell::SetTextureFromRaster(texture.Get());
    device.DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, kSkyVertexFormat, vertices,
                                static_cast<std::uint32_t>(vertexCount), indices,
                                static_cast<std::uint32_t>(indexCount), 0);
}

// The engine draws a line of two points before the sky sets any state of its own, so that the engine's record of
// the device's states is brought up to date first.
void DrawEngineLine() {
    std::array<engine::ObjectSpaceVertex, 2> line{};
    if (engine::Immediate3DTransform(line.data(), static_cast<std::uint32_t>(line.size()), nullptr, 0) != nullptr) {
        engine::Immediate3DRenderPrimitive(0, 1);
    }
    engine::Immediate3DEnd();
}

} // namespace

// cloudDomeRest_ copies cloudDome_, so it must stay declared after it: members are initialised in
// declaration order. The background dome is built with a tiling of 1 to match the starting value
// of backgroundTiling_, which SetBackgroundTiling trusts when it skips an unchanged value.
SkyClass::SkyClass()
    : Updateable(kUpdatePriority, "SkyClass"), Renderable(kRenderPriority, "SkyClass"), cloudDome_(MakeCloudDome()),
      cloudDomeRest_(cloudDome_), backgroundDome_(MakeBackgroundDome(1)), horizonBand_(MakeHorizonBand()),
      domeIndices_(MakeDomeIndices()), horizonIndices_(MakeHorizonIndices()) {
    SetCloudTexture(kDefaultCloud);
    SetHorizonTexture(kDefaultHorizon);
    SetBackgroundTexture(kDefaultBackground);
}

bool SkyClass::SetCloudTexture(const char* name) {
    WorldDebug("Attempting to set CLOUD Texture: %s (cwd=%s)\n", name, CurrentFolder().c_str());
    cloudName_ = name;
    return cloud_.Read(name);
}

bool SkyClass::SetBackgroundTexture(const char* name) {
    WorldDebug("Attempting to set BG Texture: %s\n", name);
    backgroundName_ = name;
    return background_.Read(name);
}

bool SkyClass::SetHorizonTexture(const char* name) {
    WorldDebug("Attempting to set HORIZON Texture: %s\n", name);
    horizonName_ = name;
    return horizon_.Read(name);
}

void SkyClass::SetBackgroundTiling(std::int32_t tiling) {
    if (tiling != backgroundTiling_) {
        TileBackgroundDome(backgroundDome_, tiling);
        backgroundTiling_ = tiling;
    }
}

void SkyClass::Update(float stepSeconds) {
    // A stall or pause also freezes lastViewer_, so a walk made meanwhile is added to the offset
    // in one go by the next full update.
    if (shell::Net().Stalled() || shell::Net().Paused()) {
        return;
    }
    cloudOffsetU_ += stepSeconds * kDriftPerSecond;
    const engine::Vector3 viewer = ViewerPosition;
    // A walk of 260 units along x slides the texture by a tenth of its width.
    cloudOffsetU_ += (viewer.x - lastViewer_.x) * kSlidePerUnit;
    cloudOffsetV_ += (viewer.z - lastViewer_.z) * kSlidePerUnit;
    // Only whole texture widths are dropped, which makes no visible difference on a repeating
    // texture, and the small values keep their float precision: 1.25 becomes 0.25 and -1.25
    // becomes -0.25.
    cloudOffsetU_ = FractionalPart(cloudOffsetU_);
    cloudOffsetV_ = FractionalPart(cloudOffsetV_);
    // This must follow the two slide lines, which need the previous x and z. The y is already
    // scaled here, so Render uses it as it is.
    lastViewer_ = {viewer.x, kCentreHeight * viewer.y, viewer.z};
    // Starting from the rest coordinates each time keeps rounding errors from building up in the
    // vertices.
    for (std::size_t k = 0; k < cloudDome_.size(); ++k) {
        cloudDome_[k].u = cloudDomeRest_[k].u + cloudOffsetU_;
        cloudDome_[k].v = cloudDomeRest_[k].v + cloudOffsetV_;
    }
}

void SkyClass::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    DrawEngineLine();
    device->SetTransform(d3d::TransformState::World,
                         platform::d3dx::MatrixTranslation(ViewerPosition.x, lastViewer_.y, ViewerPosition.z));
    // Unlit, the vertices' own colours are used, and their alpha carries the fade of the domes and
    // the band. Culling is off so that the winding of the triangles does not matter from inside.
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::CullMode, d3d::Cull::None);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // The vertex fade is multiplied by the texture's alpha, so a pixel is opaque only where both
    // are.
    device->SetTextureStageState(0, TS::AlphaArg1, d3d::TextureArg::Diffuse);
    device->SetTextureStageState(0, TS::AlphaArg2, d3d::TextureArg::Texture);
    device->SetTextureStageState(0, TS::AlphaOp, d3d::TextureOp::Modulate);
    shell::SetWhiteMaterial();

    // With the depth test off, the order of these draws alone decides what covers what: the
    // background must come first.
    if (background_) {
        DrawLayer(*device, background_, backgroundDome_.data(), kDomeVertexCount, domeIndices_.data(), kDomeIndexCount);
    }
    if (cloud_) {
        DrawLayer(*device, cloud_, cloudDome_.data(), kDomeVertexCount, domeIndices_.data(), kDomeIndexCount);
    }
    if (horizon_) {
        // The band is added to what lies behind it. The blend is put back at once because the
        // background and cloud draws of the next frame do not set it themselves.
        device->SetRenderState(RenderState::DestBlend, d3d::Blend::One);
        DrawLayer(*device, horizon_, horizonBand_.data(), kHorizonVertexCount, horizonIndices_.data(),
                  kHorizonIndexCount);
        device->SetRenderState(RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
    }

    // These are fixed values, not the states found on entry, so code drawn after the sky can count
    // on depth, lighting and clockwise culling being on.
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 1);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 1);
    device->SetRenderState(RenderState::CullMode, d3d::Cull::Clockwise);
    device->SetRenderState(RenderState::Lighting, 1);
}
