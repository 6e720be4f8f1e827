/*
 * Copies an engine geometry into its own vertex and index arrays, then draws them through the
 * device. FromClump picks an atomic and hands it to FromAtomic, which builds the vertices once and
 * one index group per material. Scale and SetNormals change the copy alone. Textures stay shared
 * with the engine, so the reference taken for a group is given back in the destructor.
 */
#include "world/collide/MeshSnapshot.h"

#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/material/Material.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"

std::unique_ptr<MeshSnapshot> MeshSnapshot::FromClump(engine::Clump* clump) {
    engine::Atomic* first = nullptr;
    engine::ClumpForAllAtomics(
        clump,
        [](engine::Atomic* atomic, void* data) -> engine::Atomic* {
            *static_cast<engine::Atomic**>(data) = atomic;
            // A null return ends the walk, so data keeps the first atomic.
            return nullptr;
        },
        &first);
    return first != nullptr ? FromAtomic(first) : nullptr;
}

std::unique_ptr<MeshSnapshot> MeshSnapshot::FromAtomic(const engine::Atomic* atomic) {
    const engine::Geometry* geometry = atomic != nullptr ? atomic->geometry : nullptr;
    if (geometry == nullptr || geometry->numMorphTargets < 1 || geometry->morphTargets == nullptr) {
        return nullptr;
    }
    const engine::MorphTarget& shape = geometry->morphTargets[0];
    const engine::TexCoords* coordinates = geometry->texCoords[0];
    if (shape.positions == nullptr || shape.normals == nullptr || coordinates == nullptr ||
        geometry->numTriangles < 1 || geometry->triangles == nullptr) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<MeshSnapshot> snapshot(new MeshSnapshot);
    snapshot->vertices_.reserve(static_cast<std::size_t>(geometry->numVertices));
    for (std::int32_t n = 0; n < geometry->numVertices; ++n) {
        const engine::Vector3& p = shape.positions[n];
        const engine::Vector3& normal = shape.normals[n];
        snapshot->vertices_.push_back(
            {p.x, p.y, p.z, normal.x, normal.y, normal.z, coordinates[n].u, coordinates[n].v});
    }
    // A group is added even when its material has no triangles, so group numbers equal material
    // numbers. With three materials and triangles using only 0 and 2, group 1 is there but empty.
    for (std::int32_t m = 0; m < geometry->materials.count; ++m) {
        engine::EngineTexture* texture = geometry->materials.materials[m]->texture;
        if (texture != nullptr) {
            // A texture used by two materials is counted twice, matching its two releases.
            ++texture->refCount;
        }
        MaterialGroup group{texture, {}};
        for (std::int32_t t = 0; t < geometry->numTriangles; ++t) {
            const engine::GeometryTriangle& triangle = geometry->triangles[t];
            if (triangle.material == m) {
                group.indices.insert(group.indices.end(), std::begin(triangle.vertex), std::end(triangle.vertex));
            }
        }
        snapshot->groups_.push_back(std::move(group));
    }
    return snapshot;
}

MeshSnapshot::~MeshSnapshot() {
    for (const MaterialGroup& group : groups_) {
        if (group.texture != nullptr) {
            engine::TextureDestroy(group.texture);
        }
    }
}

void MeshSnapshot::Draw(platform::d3d::Device& device) const {
    for (std::size_t index = 0; index < groups_.size(); ++index) {
        const MaterialGroup& group = groups_[index];
        // A group without a texture sets null, so it is not drawn with the previous group's.
        device.SetTexture(0, group.texture != nullptr ? engine::D3D7RasterGetTextureSurface(group.texture->raster)
                                                      : nullptr);
        DrawGroup(device, index);
    }
}

void MeshSnapshot::DrawGroup(platform::d3d::Device& device, std::size_t index) const {
    if (index >= groups_.size() || groups_[index].indices.empty()) {
        return;
    }
    const MaterialGroup& group = groups_[index];
    // The indices count from the start of the whole vertex array, so a group passes all the
    // vertices, not just its own.
    device.DrawIndexedPrimitive(platform::d3d::PrimitiveType::TriangleList, kVertexFormat, vertices_.data(),
                                static_cast<std::uint32_t>(vertices_.size()), group.indices.data(),
                                static_cast<std::uint32_t>(group.indices.size()), 0);
}

void MeshSnapshot::SetNormals(float nx, float ny, float nz) {
    for (Vertex& v : vertices_) {
        v.nx = nx;
        v.ny = ny;
        v.nz = nz;
    }
}

// Works about the model's origin and multiplies up over calls: 2 and then 3 gives 6. Normals stay
// as they are.
void MeshSnapshot::Scale(float factor) {
    for (Vertex& v : vertices_) {
        v.x *= factor;
        v.y *= factor;
        v.z *= factor;
    }
}
