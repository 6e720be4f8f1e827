#include "engine/world/plugin/WorldPlugin.h"

#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/PipelineHook.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"

namespace engine {
namespace {

PipelineExecute pipelineExecute = nullptr;
Pipeline* sectorPipeline = nullptr;
Pipeline* atomicPipeline = nullptr;

} // namespace

void WorldSetPipelineExecute(PipelineExecute execute) {
    pipelineExecute = execute;
}

void* WorldExecutePipeline(Pipeline* pipeline, void* object) {
    return pipelineExecute != nullptr ? pipelineExecute(pipeline, object) : object;
}

Pipeline*& WorldSectorDefaultPipeline() {
    return sectorPipeline;
}

Pipeline*& AtomicDefaultPipeline() {
    return atomicPipeline;
}

std::int32_t WorldPluginAttach() {
    const bool modules = MaterialModuleAttach() && MeshModuleAttach() && GeometryModuleAttach() &&
                         AtomicModuleAttach() && SectorModuleAttach() && WorldModuleAttach();
    return modules && WorldTiesModuleAttach() != 0 ? 1 : 0;
}

} // namespace engine
