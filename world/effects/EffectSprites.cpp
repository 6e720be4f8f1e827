/*
 * Holds the drawing, texture and update helpers that the effect pools share. A pool reads its
 * pictures into an EffectTextures table, then for each pass sets the blending once and for each
 * sprite sets a billboard matrix, binds a frame and draws a quad. The blending and lighting
 * helpers change device state that outlasts the call, so the caller must put it back. The freeze
 * test, the random draw and the vector hash serve the update side, which has to run alike on all
 * machines.
 */
#include "world/effects/EffectSprites.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/texture/Texture.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/Neighbours.h"
#include "shell/base/RenderStateBracket.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "util/VectorAngles.h"
#include "world/Environment.h"
#include "world/ViewerPosition.h"
#include "world/collide/RowMatrix.h"
#include "world/settings/EnvironmentSettings.h"

#include <cstdio>

namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using TS = d3d::TextureStageState;

std::string TwoDigits(std::int32_t frame) {
    char digits[8];
    // Keeps the last two digits only: 7 gives "07" and 123 gives "23".
    std::snprintf(digits, sizeof digits, "%d%d", frame / 10 % 10, frame % 10);
    return digits;
}

} // namespace

std::array<SpriteVertex, 4> StandingQuad() {
    // The texture's v runs from 1 at the foot to 0 at the top, the reverse of CentredQuad, so the
    // same picture stands the other way up on the two quads.
    return {{{-0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
             {0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
             {-0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
             {0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}}};
}

std::array<SpriteVertex, 4> CentredQuad() {
    return {{{-0.5f, -0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
             {0.5f, -0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f},
             {-0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
             {0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f}}};
}

d3d::Material WhiteEffectMaterial() {
    d3d::Material material;
    material.diffuse = material.ambient = material.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    material.emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    material.power = 0.0f;
    return material;
}

d3d::Matrix BillboardMatrix(const engine::Vector3& point, const engine::Vector3& scale) {
    const engine::Vector3 direction{point.x - ViewerPosition.x, point.y - ViewerPosition.y, point.z - ViewerPosition.z};
    engine::Matrix matrix = engine::kMatrixIdentity;
    QN_Util::OrientationFromDirection(&matrix, direction);
    // Combined in front of the rotation, the scale acts along the sprite's own axes. The
    // translation goes behind both, so the point itself is neither scaled nor turned.
    engine::MatrixScale(&matrix, &scale, engine::MatrixCombinePreConcat);
    engine::MatrixTranslate(&matrix, &point, engine::MatrixCombinePostConcat);
    RowMatrix device;
    CopyEngineMatrix(matrix, device);
    return device;
}

void DrawSpriteQuad(d3d::Device& device, const std::array<SpriteVertex, 4>& quad) {
    device.DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, kSpriteVertexFormat, quad.data(),
                                static_cast<std::uint32_t>(quad.size()), kSpriteQuadIndices.data(),
                                static_cast<std::uint32_t>(kSpriteQuadIndices.size()), 0);
}

void SetSpriteBlending(d3d::Device& device, bool depthWrite) {
    // A diffuse alpha of 0.5 over a texture alpha of 0.5 leaves 0.25, which is how a pool fades a
    // sprite through its material.
    device.SetTextureStageState(0, TS::AlphaArg1, d3d::TextureArg::Diffuse);
    device.SetTextureStageState(0, TS::AlphaArg2, d3d::TextureArg::Texture);
    device.SetTextureStageState(0, TS::AlphaOp, d3d::TextureOp::Modulate);
    // With true, depth writing is left as it was found, not switched on.
    if (!depthWrite) {
        engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    }
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, d3d::Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
    device.SetRenderState(RenderState::CullMode, d3d::Cull::None);
}

// Must be paired with EndLitPass, which applies the environment's lights again. Fog is skipped on
// both sides when no settings are loaded.
void BeginLitPass() {
    PrepareEnvironmentLights();
    if (TheEnvironment.settings != nullptr) {
        TheEnvironment.settings->ApplyFog();
    }
}

void EndLitPass() {
    ApplyEnvironmentLights();
    if (TheEnvironment.settings != nullptr) {
        TheEnvironment.settings->EndFrame();
    }
}

EffectTextures::~EffectTextures() {
    Release();
}

void EffectTextures::ReadSequence(std::size_t first, std::int32_t count, const std::string& stem,
                                  const std::string& maskStem, const std::string& maskSuffix) {
    // Stops at the count or at the table's end, whichever comes first. Entries are assigned
    // without freeing what they held, so this is for entries that are still empty.
    for (std::int32_t frame = 0; frame < count && first + static_cast<std::size_t>(frame) < entries_.size(); ++frame) {
        // For the stem "Dirt_a_00" and the suffix "mask", frame 7 reads "Dirt_a_0007" with the
        // mask "Dirt_a_0007mask".
        const std::string name = stem + TwoDigits(frame);
        const std::string mask = maskStem + TwoDigits(frame) + maskSuffix;
        entries_[first + static_cast<std::size_t>(frame)] = engine::TextureRead(name.c_str(), mask.c_str());
    }
}

void EffectTextures::ReadAll(std::span<const PictureAndMask> files) {
    for (std::size_t index = 0; index < files.size() && index < entries_.size(); ++index) {
        // A table can be read again: the old texture is destroyed before its entry is replaced.
        if (entries_[index] != nullptr) {
            engine::TextureDestroy(entries_[index]);
        }
        entries_[index] = engine::TextureRead(files[index].picture, files[index].mask);
    }
}

void EffectTextures::Release() {
    // Taken by reference so that the null is stored in the table; a second Release, or the
    // destructor after one, then finds nothing to destroy.
    for (engine::EngineTexture*& entry : entries_) {
        if (entry != nullptr) {
            engine::TextureDestroy(entry);
            entry = nullptr;
        }
    }
}

void EffectTextures::Bind(std::size_t index) const {
    // An empty entry passes null, so the sprite does not pick up the texture bound before it.
    shell::SetTextureFromRaster(index < entries_.size() ? entries_[index] : nullptr);
}

bool EffectsFrozen() {
    return shell::Net().Stalled() || shell::Net().Paused();
}

std::int32_t EffectDraw() {
    // Each call moves the shared sequence on, so adding, dropping or reordering a draw changes the
    // values later callers get.
    return QN_Util::CountedCRand();
}

void AddVectorToStateHash(QN_Util::StateHasher& hasher, const engine::Vector3& v) {
    hasher.AddFloat(v.x);
    hasher.AddFloat(v.y);
    hasher.AddFloat(v.z);
}
