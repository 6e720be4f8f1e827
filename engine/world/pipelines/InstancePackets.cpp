/*
 * Fills the mesh state and render state of a packet from a mesh and its material. Neither function
 * creates clusters or sets their used count; that is left to the caller. A missing material is
 * replaced by unit surface properties, white, and no texture or pipeline.
 */
#include "engine/world/pipelines/InstancePackets.h"

#include "engine/core/texture/Texture.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/InstanceFill.h"

namespace engine {
namespace {

constexpr std::uint8_t kOpaque = 255;

} // namespace

// The mesh must not be null, though its material may be. The primitive count is worked out from
// the indices, not the vertices: 12 indices of a triangle list give 4.
void InstanceFillMeshState(MeshState& state, std::uint32_t flags, Mesh* mesh, void* dataObject,
                           std::uint32_t primitiveType, std::uint32_t numIndices, std::uint32_t numVertices) {
    const Material* material = mesh->material;
    state.flags = flags;
    state.sourceObject = mesh->material;
    const SurfaceProperties surface = material != nullptr ? material->surface : kUnitSurfaceProperties;
    // The order is ambient, specular, diffuse.
    state.lighting[0] = surface.ambient;
    state.lighting[1] = surface.specular;
    state.lighting[2] = surface.diffuse;
    state.texture = material != nullptr ? material->texture : nullptr;
    const Rgba color = material != nullptr ? material->color : kMaterialWhite;
    state.meshColor[0] = color.red;
    state.meshColor[1] = color.green;
    state.meshColor[2] = color.blue;
    state.meshColor[3] = color.alpha;
    state.materialPipeline = material != nullptr ? material->pipeline : nullptr;
    state.primitiveType = primitiveType;
    state.primitiveCount = InstancePrimitiveCount(primitiveType, numIndices);
    state.vertexCount = numVertices;
    state.clipFlagsOr = 0;
    state.clipFlagsAnd = 0;
    state.sourceMesh = mesh;
    state.dataObject = dataObject;
}

void InstanceFillRenderState(RenderStateRecord& record, const Material* material, std::uint32_t flags,
                             std::uint32_t texturedFlags) {
    // Has to come first: the vertex alpha flag is added to whatever flags the record holds, and a
    // missing material or texture leaves these defaults standing.
    RenderStateRecordSetDefault(&record);
    if (material == nullptr) {
        return;
    }
    const EngineTexture* texture = material->texture;
    if ((flags & texturedFlags) != 0 && texture != nullptr) {
        record.textureRaster = texture->raster;
        record.addressU = static_cast<std::uint32_t>(texture->addressU);
        record.addressV = static_cast<std::uint32_t>(texture->addressV);
        record.textureFilter = static_cast<std::uint32_t>(texture->filterMode);
    }
    // Looks at the material's alpha alone; 254 already sets the flag, while the alpha of pre-lit
    // colours has no say.
    if (material->color.alpha != kOpaque) {
        record.flags |= RenderStateRecordVertexAlpha;
    }
}

Matrix InstanceIdentityMatrix() {
    Matrix identity = kMatrixIdentity;
    // The type bits are set on a local copy, leaving the shared constant as it is.
    identity.flags |= MatrixTypeMask;
    return identity;
}

} // namespace engine
