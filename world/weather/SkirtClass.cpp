/*
 * Draws up to four skirt meshes centred on the land. The constructor reads each model and copies
 * its vertices into vertices_, where the first part's normals can be rewritten; Render takes
 * vertices from that copy and the index groups from the mesh. The newest object registers itself
 * in TheSkirt.
 */
#include "world/weather/SkirtClass.h"

#include "engine/world/atomic/Atomic.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/d3dx/MatrixMath.h"
#include "util/2d/TextureFlags.h"
#include "world/EnvironmentSystem.h"
#include "world/land/LandSystem.h"
#include "world/models/ModelFiles.h"
#include "world/terrain/LandTile.h"

#include <numbers>
#include <string>

namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using TS = d3d::TextureStageState;

constexpr std::int32_t kPictureFlags = QN_Util::TextureFlagReserved | QN_Util::TextureFlagColorKey;
// Only the first two parts bind a picture of their own; the others draw with whatever the device holds.
constexpr std::size_t kTexturedParts = 2;

// Part 0 has a picture of its own; parts 1 to 3 all name the same one.
const char* PictureOf(std::size_t part) {
    return part == 0 ? "Textures\\skirt_grass.bmp" : "skirt_h.bmp";
}

} // namespace

SkirtClass::SkirtClass() : Renderable(kRenderPriority, "Skirt") {
    for (std::size_t part = 0; part < kParts; ++part) {
        // The files count from 1: part 0 reads world_skirt1.dff.
        const std::string model = "models\\World\\world_skirt" + std::to_string(part + 1) + ".dff";
        if (engine::Clump* clump = read_dff_file(model.c_str(), nullptr)) {
            parts_[part].mesh = MeshSnapshot::FromClump(clump);
            engine::ClumpDestroy(clump);
        }
        if (parts_[part].mesh != nullptr) {
            vertices_[part] = parts_[part].mesh->Vertices();
        }
        parts_[part].texture =
            QN_Util::Texture::Load(QN_Util::String(PictureOf(part)), kPictureFlags, QN_Util::String());
    }
    // Does nothing when the first model was missing, since its vertex list is then empty.
    for (MeshSnapshot::Vertex& vertex : vertices_[0]) {
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 1.0f;
    }
    TheSkirt = this;
}

SkirtClass::~SkirtClass() {
    // A newer skirt may have taken the pointer over; it must stay registered when an older one
    // goes.
    if (TheSkirt == this) {
        TheSkirt = nullptr;
    }
}

void SkirtClass::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr || !enabled_ || EnvironmentLand == nullptr) {
        return;
    }
    namespace d3dx = platform::d3dx;
    // Half the land's extent: 10 tiles across put the centre 5 tile sizes from the origin.
    const float centreX = static_cast<float>(EnvironmentLand->TilesAcross()) * LandTile::kSize / 2.0f;
    const float centreZ = static_cast<float>(EnvironmentLand->TilesDown()) * LandTile::kSize / 2.0f;
    d3d::Matrix saved;
    device->GetTransform(d3d::TransformState::World, saved);
    std::uint32_t minFilter = 0;
    std::uint32_t magFilter = 0;
    device->GetTextureStageState(0, TS::MinFilter, minFilter);
    device->GetTextureStageState(0, TS::MagFilter, magFilter);
    // The quarter turn about x comes first, about the model's own origin; after the move it would
    // swing the skirt away from the centre.
    device->SetTransform(d3d::TransformState::World,
                         d3dx::MatrixMultiply(d3dx::MatrixRotationX(std::numbers::pi_v<float> / 2.0f),
                                              d3dx::MatrixTranslation(centreX, 0.0f, centreZ)));
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    // Against a reference of 0 this drops only fully transparent texels; an alpha of 1 out of 255
    // is still drawn.
    device->SetRenderState(RenderState::AlphaFunc, d3d::Compare::NotEqual);
    device->SetRenderState(RenderState::AlphaRef, 0);
    device->SetRenderState(RenderState::CullMode, d3d::Cull::None);
    device->SetTextureStageState(0, TS::MinFilter, d3d::MinFilter::Point);
    device->SetTextureStageState(0, TS::MagFilter, d3d::MagFilter::Point);
    for (std::size_t part = 0; part < kParts; ++part) {
        if (parts_[part].mesh == nullptr) {
            continue;
        }
        // A part that binds nothing keeps the texture bound before it, so the order of the parts
        // matters.
        if (part < kTexturedParts && parts_[part].texture) {
            device->SetTexture(0, parts_[part].texture->GetSurface());
        }
        const std::vector<MeshSnapshot::Vertex>& vertices = vertices_[part];
        for (const MeshSnapshot::MaterialGroup& group : parts_[part].mesh->Groups()) {
            device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, MeshSnapshot::kVertexFormat, vertices.data(),
                                         static_cast<std::uint32_t>(vertices.size()), group.indices.data(),
                                         static_cast<std::uint32_t>(group.indices.size()), 0);
        }
    }
    // Alpha test and culling are set to fixed values, not to those found on entry. The filters and
    // the world matrix below are put back as they were.
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    device->SetRenderState(RenderState::CullMode, d3d::Cull::Clockwise);
    device->SetTextureStageState(0, TS::MinFilter, minFilter);
    device->SetTextureStageState(0, TS::MagFilter, magFilter);
    device->SetTransform(d3d::TransformState::World, saved);
}
