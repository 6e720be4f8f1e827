/*
 * Sets up and tears down what pipelines share: a scratch heap held in a static variable and, in
 * the engine instance, a block with the free list, the node limit and the default render state.
 * Attaching registers open and close with the engine and keeps the returned offset, through which
 * the state is found later. An open destroys its own heap again when the free list cannot be made.
 */
#include "engine/core/pipeline/PipelineModule.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/pipeline/PipelineHeap.h"
#include "engine/core/pipeline/PipelineRecords.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::uint32_t kInitialHeapSize = 4096;
constexpr std::int32_t kPipelinesPerBlock = 64;

std::int32_t moduleOffset = -1;
PipelineHeap* heap = nullptr;
bool started = false;

PipelineModuleState* ModuleAt(void* instance, std::int32_t offset) {
    return reinterpret_cast<PipelineModuleState*>(static_cast<std::byte*>(instance) + offset);
}

} // namespace

void* PipelineModuleOpen(void* instance, std::int32_t offset, std::int32_t) {
    // The heap pointer is one for the whole process; a second open before a close would overwrite
    // it and lose the first heap.
    if (started) {
        return nullptr;
    }
    PipelineModuleState* module = ModuleAt(instance, offset);
    *module = {};
    heap = PipelineHeapCreate(kInitialHeapSize);
    if (heap == nullptr) {
        return nullptr;
    }
    module->pipelines = FreeListCreate(sizeof(Pipeline), kPipelinesPerBlock, alignof(Pipeline));
    if (module->pipelines == nullptr) {
        PipelineHeapDestroy(heap);
        heap = nullptr;
        return nullptr;
    }
    module->maxNodesPerPipeline = kMaxPipelineNodes;
    RenderStateRecordSetDefault(&module->defaultRenderState);
    started = true;
    return instance;
}

void* PipelineModuleClose(void* instance, std::int32_t offset, std::int32_t) {
    PipelineModuleState* module = ModuleAt(instance, offset);
    // Null when an open failed before making the free list, as the block is cleared first.
    if (module->pipelines != nullptr) {
        FreeListDestroy(module->pipelines);
        module->pipelines = nullptr;
    }
    PipelineHeapDestroy(heap);
    heap = nullptr;
    started = false;
    return instance;
}

bool PipelineModuleAttach() {
    moduleOffset =
        EngineRegisterPlugin(sizeof(PipelineModuleState), CoreModulePipelines, PipelineModuleOpen, PipelineModuleClose);
    return moduleOffset >= 0;
}

std::int32_t PipelineModuleAttachHook() {
    return 1;
}

PipelineModuleState* PipelineModuleGetState() {
    return static_cast<PipelineModuleState*>(EnginePluginData(moduleOffset));
}

PipelineHeap* PipelineModuleGetHeap() {
    return heap;
}

void CameraBeginUpdateHook() {}

} // namespace engine
