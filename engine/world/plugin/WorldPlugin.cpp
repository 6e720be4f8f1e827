/*
 * Attaches the world's modules one after another, stopping at the first that fails, and answers 1
 * only when all succeed.
 */
#include "engine/world/plugin/WorldPlugin.h"

#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightAttenuation.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/sectors/WorldStream.h"

namespace engine {

std::int32_t WorldPluginAttach() {
    const bool modules = MaterialModuleAttach() && MeshModuleAttach() && GeometryModuleAttach() &&
                         AtomicModuleAttach() && LightModuleAttach() && SectorModuleAttach() && WorldModuleAttach() &&
                         WorldStreamModuleAttach();
    // The ties hang their data and hooks on atomics, so they come after the atomic module; nothing
    // attached earlier is undone here on failure.
    return modules && WorldTiesModuleAttach() != 0 && LightAttenuationAttach() != 0 ? 1 : 0;
}

} // namespace engine
