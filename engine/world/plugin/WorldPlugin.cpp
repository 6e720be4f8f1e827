#include "engine/world/plugin/WorldPlugin.h"

#include "engine/core/pipeline/PipelineExecute.h"

#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightAttenuation.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldPipelines.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"

namespace engine {
namespace {

constexpr std::int32_t kResetHeap = 1;

Pipeline* sectorPipeline = nullptr;
Pipeline* atomicPipeline = nullptr;

} // namespace

void* WorldExecutePipeline(Pipeline* pipeline, void* object) {
    if (pipeline == nullptr) {
        return object;
    }
    return PipelineExecute(pipeline, object, kResetHeap) != nullptr ? object : nullptr;
}

Pipeline*& WorldSectorDefaultPipeline() {
    return sectorPipeline;
}

Pipeline*& AtomicDefaultPipeline() {
    return atomicPipeline;
}

std::int32_t WorldPluginAttach() {
    const bool modules = MaterialModuleAttach() && MeshModuleAttach() && GeometryModuleAttach() &&
                         AtomicModuleAttach() && LightModuleAttach() && SectorModuleAttach() && WorldModuleAttach();
    return modules && WorldTiesModuleAttach() != 0 && LightAttenuationAttach() != 0 ? 1 : 0;
}

} // namespace engine
