#pragma once

#include "engine/core/pipeline/StandardClusters.h"
#include "engine/world/material/Material.h"

namespace engine {

// The lighting coefficients a mesh state carries from its material.
inline SurfaceProperties MeshSurface(const MeshState& mesh) {
    return {mesh.lighting[0], mesh.lighting[1], mesh.lighting[2]};
}

} // namespace engine
