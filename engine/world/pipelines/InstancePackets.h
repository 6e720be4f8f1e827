#pragma once

#include "engine/core/pipeline/RenderStateRecord.h"
#include "engine/core/pipeline/StandardClusters.h"

#include <cstdint>

namespace engine {

struct Material;
struct Mesh;

// What every instance node writes into a packet's mesh state for one mesh: the material's surface, texture,
// colour and pipeline, the primitives, and the object drawn. The matrices are the caller's.
void InstanceFillMeshState(MeshState& state, std::uint32_t flags, Mesh* mesh, void* dataObject,
                           std::uint32_t primitiveType, std::uint32_t numIndices, std::uint32_t numVertices);
// The default render state, with the material's texture when the flags ask for textures (`texturedFlags`), and
// vertex alpha for a material that is not opaque.
void InstanceFillRenderState(RenderStateRecord& record, const Material* material, std::uint32_t flags,
                             std::uint32_t texturedFlags);
// The identity as the instance nodes mark it.
Matrix InstanceIdentityMatrix();

} // namespace engine
