#pragma once

#include "engine/core/pipeline/RenderStateRecord.h"

#include <cstdint>

namespace engine {

struct FreeList;
struct Pipeline;
struct PipelineHeap;

// The pipelines the world keeps for one kind of object.
struct WorldPipelines {
    Pipeline* current;
    Pipeline* defaults;
    Pipeline* device;
};

// The pipeline module's block in the engine instance.
struct PipelineModuleState {
    FreeList* pipelines;
    RenderStateRecord defaultRenderState;
    std::uint32_t maxNodesPerPipeline;
    WorldPipelines atomics;
    WorldPipelines worldSectors;
    WorldPipelines materials;
};

// The module's start and stop, as the engine's plugin constructor and destructor: the heap, the free list of
// pipelines, the node limit and the default render-state record.
void* PipelineModuleOpen(void* instance, std::int32_t offset, std::int32_t size);
void* PipelineModuleClose(void* instance, std::int32_t offset, std::int32_t size);
bool PipelineModuleAttach();
// Runs right after the module's registration; always succeeds.
std::int32_t PipelineModuleAttachHook();

// The module's block while an engine is open, else null; the heap only while the module is started.
PipelineModuleState* PipelineModuleGetState();
PipelineHeap* PipelineModuleGetHeap();

// Called by a camera's default begin update once the device has begun it; the pipelines need nothing there yet.
void CameraBeginUpdateHook();

} // namespace engine
