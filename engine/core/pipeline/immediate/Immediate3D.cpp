/*
 * Draws batches of object-space vertices in two stages. Immediate3DTransform opens a batch and
 * runs the transform pipeline over it; each render call then completes the stash with a primitive
 * type and indices and runs the render pipeline for that type; Immediate3DEnd closes the batch.
 * All of this shares one state block in the engine's plugin memory, which also holds the current,
 * engine and device pipelines. Opening the module builds those pipelines and closing it destroys
 * them, so a device's submit node has to be installed before the module opens.
 */
#include "engine/core/pipeline/immediate/Immediate3D.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/PipelineHeap.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::uint32_t kImmediateOwner = 1;
// The batch stores its vertex count in 16 bits: 65535 still fits, while 65536 would be stored as
// 0.
constexpr std::uint32_t kMaxBatchVertices = 0xFFFF;

std::int32_t moduleOffset = -1;
std::int32_t openModules = 0;
NodeDefinition* deviceSubmitNode = nullptr;

Immediate3DState* State() {
    return static_cast<Immediate3DState*>(EnginePluginData(moduleOffset));
}

// Primitive types start at 1 and the pipeline arrays at 0, so a line list uses slot 0 and a point
// list slot 5. The type must be checked first, as 0 would wrap to a huge index.
std::uint32_t Slot(std::uint32_t type) {
    return type - PrimitiveLineList;
}

// The caller chooses the last type allowed: drawing stops at triangle fans, while getting and
// setting current pipelines also admits point lists.
bool RenderType(std::uint32_t type, std::uint32_t last) {
    if (type < PrimitiveLineList || type > last) {
        RaiseCoreError(ErrorBadPrimitiveType);
        return false;
    }
    return true;
}

enum class Extra {
    None,
    UnindexedPath, // the render set-up's unindexed output leads to the node behind it too
    StashRequests, // the device's stash also keeps what its render pipeline reads; only the indices are new to it
};

// An unlocked pipeline of the nodes in a row, with the extra; null when any step fails.
Pipeline* BuildPipeline(std::initializer_list<NodeDefinition*> nodes, Extra extra) {
    Pipeline* pipeline = PipelineCreate();
    if (pipeline == nullptr) {
        return nullptr;
    }
    pipeline->ownerId = kImmediateOwner;
    bool built = PipelineLock(pipeline) != nullptr && LockedPipelineAddFragment(pipeline, nullptr, nodes) != nullptr;
    if (built && extra == Extra::UnindexedPath) {
        // Nodes are numbered in the order given, so this extra needs the render set-up first in
        // the list and the node that takes its output second.
        PipelineNode* setup = PipelineGetNode(pipeline, 0);
        built = LockedPipelineAddPath(pipeline, PipelineNodeFindOutputByName(setup, "ImmRenderSetupOutUnindexed"),
                                      PipelineGetNode(pipeline, 1)) != nullptr;
    }
    if (built && extra == Extra::StashRequests) {
        // Relies on the stash being the second node, as it is in the device's transform pipeline.
        // The requests have to come before the unlock.
        PipelineNode* stash = PipelineGetNode(pipeline, 1);
        for (const ClusterDefinition* cluster :
             {&ClusterObjSpace3DVertices, &ClusterMeshState, &ClusterRenderState, &ClusterIndices}) {
            PipelineNodeRequestCluster(pipeline, stash, cluster);
        }
    }
    // A pipeline that fails at any step is destroyed here, so callers get either a finished,
    // unlocked pipeline or null with nothing to release.
    if (!built || LockedPipelineUnlock(pipeline) == nullptr) {
        PipelineDestroy(pipeline);
        return nullptr;
    }
    return pipeline;
}

// Clears every slot that holds the pipeline before destroying it, because one pipeline serves
// several primitive types and may be current as well. A later call through another of those slots
// then finds null and does nothing, which prevents a second destruction.
void DestroyAndClear(Pipeline*& pipeline, Immediate3DState& state) {
    // Copied first, since the parameter refers to one of the slots cleared below and would turn
    // null halfway through.
    Pipeline* going = pipeline;
    if (going == nullptr) {
        return;
    }
    for (Pipeline*& slot : state.currentRender) {
        if (slot == going) {
            slot = nullptr;
        }
    }
    for (Pipeline*& slot : state.engineRender) {
        if (slot == going) {
            slot = nullptr;
        }
    }
    for (Pipeline*& slot : state.deviceRender) {
        if (slot == going) {
            slot = nullptr;
        }
    }
    for (Pipeline** slot : {&state.currentTransform, &state.engineTransform, &state.deviceTransform}) {
        if (*slot == going) {
            *slot = nullptr;
        }
    }
    PipelineDestroy(going);
}

bool BuildEnginePipelines(Immediate3DState& state) {
    state.engineTransform = BuildPipeline(
        {NodeDefinitionGetImmInstance(), NodeDefinitionGetTransform(), NodeDefinitionGetImmStash()}, Extra::None);
    if (state.engineTransform == nullptr) {
        return false;
    }
    state.currentTransform = state.engineTransform;
    Pipeline* triangles = BuildPipeline({NodeDefinitionGetImmRenderSetup(), NodeDefinitionGetImmMangleTriangleIndices(),
                                         NodeDefinitionGetCullTriangle(), NodeDefinitionGetClipTriangle(),
                                         NodeDefinitionGetSubmitTriangle()},
                                        Extra::UnindexedPath);
    Pipeline* lines = BuildPipeline({NodeDefinitionGetImmRenderSetup(), NodeDefinitionGetImmMangleLineIndices(),
                                     NodeDefinitionGetClipLine(), NodeDefinitionGetSubmitLine()},
                                    Extra::UnindexedPath);
    // Neither pipeline is in the state yet, so closing the module could not reach them; the one
    // that was built must be released here.
    if (triangles == nullptr || lines == nullptr) {
        PipelineDestroy(triangles);
        PipelineDestroy(lines);
        return false;
    }
    // Lines and polylines share one pipeline and the three triangle types share another, so a slot
    // is not the sole holder of its pipeline.
    for (std::uint32_t type : {PrimitiveLineList, PrimitivePolyline}) {
        state.engineRender[Slot(type)] = state.currentRender[Slot(type)] = lines;
    }
    for (std::uint32_t type : {PrimitiveTriangleList, PrimitiveTriangleStrip, PrimitiveTriangleFan}) {
        state.engineRender[Slot(type)] = state.currentRender[Slot(type)] = triangles;
    }
    return true;
}

bool BuildDevicePipelines(Immediate3DState& state) {
    // Without a device node this counts as success, and the engine's pipelines stay current.
    if (deviceSubmitNode == nullptr) {
        return true;
    }
    state.deviceTransform =
        BuildPipeline({NodeDefinitionGetImmInstance(), NodeDefinitionGetImmStash()}, Extra::StashRequests);
    if (state.deviceTransform == nullptr) {
        return false;
    }
    // Runs after the engine's pipelines are built and replaces them as current ones only; the
    // engine slots keep theirs for the default getters and for clean-up.
    state.currentTransform = state.deviceTransform;
    Pipeline* render = BuildPipeline({NodeDefinitionGetImmRenderSetup(), deviceSubmitNode}, Extra::UnindexedPath);
    // The transform pipeline built above is already in the state, so the module's close destroys
    // it after this failure.
    if (render == nullptr) {
        return false;
    }
    for (std::uint32_t type :
         {PrimitiveTriangleList, PrimitiveTriangleFan, PrimitiveTriangleStrip, PrimitiveLineList, PrimitivePolyline}) {
        state.deviceRender[Slot(type)] = state.currentRender[Slot(type)] = render;
    }
    return true;
}

// The state with an open batch; null with ErrorNoImmediateBatch without one.
Immediate3DState* OpenBatch() {
    Immediate3DState* state = State();
    // A non-null vertex pointer is what marks a batch as open.
    if (state == nullptr || state->batch.vertices == nullptr) {
        RaiseCoreError(ErrorNoImmediateBatch);
        return nullptr;
    }
    return state;
}

std::int32_t Draw(Immediate3DState& state, std::uint32_t type, std::uint16_t* indices, std::uint32_t count) {
    if (indices != nullptr) {
        // The caller's indices name vertices of the batch, or nothing is drawn.
        for (std::uint32_t i = 0; i < count; ++i) {
            // With 4 vertices, indices 0 to 3 pass and 4 is refused. The whole array is checked
            // before the stash is touched.
            if (indices[i] >= state.batch.vertexCount) {
                RaiseCoreError(ErrorMissingArgument);
                return 0;
            }
        }
    }
    Pipeline* pipeline = state.currentRender[Slot(type)];
    Immediate3DStash& stash = state.stash;
    // Only these four fields change from draw to draw. The rest of the stash stays as the
    // transform left it, which is how one transform serves many draws.
    stash.renderPipeline = pipeline;
    stash.primitiveType = type;
    stash.indices = indices;
    stash.indexCount = count;
    return pipeline != nullptr && PipelineExecute(pipeline, &stash, 0) != nullptr ? 1 : 0;
}

// Draws one primitive of the vertices given, from an index array in the heap.
template <std::size_t Corners>
std::int32_t DrawOne(std::uint32_t type, const std::uint16_t (&corners)[Corners]) {
    Immediate3DState* state = OpenBatch();
    if (state == nullptr) {
        return 0;
    }
    // The corners arrive as a reference to an array, so sizeof covers all of them: 6 bytes for a
    // triangle, 4 for a line.
    auto* indices = static_cast<std::uint16_t*>(PipelineHeapAlloc(PipelineModuleGetHeap(), sizeof(corners)));
    if (indices == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < Corners; ++i) {
        indices[i] = corners[i];
    }
    const std::int32_t drawn = Draw(*state, type, indices, Corners);
    // Released only after Draw has returned, because the pipeline reads the indices through the
    // stash while it runs.
    PipelineHeapFree(PipelineModuleGetHeap(), indices);
    return drawn;
}

} // namespace

ObjectSpaceVertex* Immediate3DTransform(ObjectSpaceVertex* vertices, std::uint32_t count, const Matrix* matrix,
                                        std::uint32_t flags) {
    if (count > kMaxBatchVertices) {
        RaiseCoreError(ErrorTooManyVertices);
        return nullptr;
    }
    Immediate3DState* state = State();
    // A null array is accepted with a count of 0, but it opens no batch and the result is null.
    if (state == nullptr || (vertices == nullptr && count > 0)) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    // The batch keeps the caller's vertex and matrix pointers and copies neither. Any batch still
    // open is replaced without a call to Immediate3DEnd.
    state->batch = {static_cast<std::uint16_t>(count), 0, vertices, sizeof(ObjectSpaceVertex), flags, matrix};
    // The heap is emptied: a stash the transform does not replace would point into it.
    state->stash = {};
    if (state->currentTransform == nullptr || PipelineExecute(state->currentTransform, state, 1) == nullptr) {
        return nullptr;
    }
    return vertices;
}

std::int32_t Immediate3DRenderIndexedPrimitive(std::uint32_t type, std::uint16_t* indices, std::uint32_t count) {
    Immediate3DState* state = OpenBatch();
    if (state == nullptr || !RenderType(type, PrimitiveTriangleFan)) {
        return 0;
    }
    // Drops the indices of an incomplete last primitive: 5 become 4 for a line list, 7 become 6
    // for a triangle list. Strips, fans and polylines have no such multiple.
    if (type == PrimitiveLineList) {
        count -= count % 2;
    } else if (type == PrimitiveTriangleList) {
        count -= count % 3;
    }
    return Draw(*state, type, indices, count);
}

std::int32_t Immediate3DRenderVertices(std::uint32_t type) {
    Immediate3DState* state = OpenBatch();
    if (state == nullptr || !RenderType(type, PrimitiveTriangleFan)) {
        return 0;
    }
    return Draw(*state, type, nullptr, state->batch.vertexCount);
}

std::int32_t Immediate3DRenderTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    return DrawOne(PrimitiveTriangleList, {a, b, c});
}

std::int32_t Immediate3DRenderPrimitive(std::uint16_t a, std::uint16_t b) {
    return DrawOne(PrimitiveLineList, {a, b});
}

std::int32_t Immediate3DEnd() {
    Immediate3DState* state = State();
    // Ending without an open batch returns 0 but raises no error, unlike the render calls.
    if (state == nullptr || state->batch.vertices == nullptr) {
        return 0;
    }
    // Only the references are dropped; the vertices remain the caller's.
    state->batch = {};
    state->stash = {};
    return 1;
}

Pipeline* Immediate3DGetTransformPipeline() {
    Immediate3DState* state = State();
    return state != nullptr ? state->currentTransform : nullptr;
}

// Gives the engine's pipeline even where a device pipeline exists, so it can differ from what
// setting null selects.
Pipeline* Immediate3DGetDefaultTransformPipeline() {
    Immediate3DState* state = State();
    return state != nullptr ? state->engineTransform : nullptr;
}

Pipeline* Immediate3DSetTransformPipeline(Pipeline* pipeline) {
    Immediate3DState* state = State();
    if (state == nullptr) {
        return nullptr;
    }
    if (pipeline == nullptr) {
        // Null restores the preferred built-in pipeline: the device's if there is one, otherwise
        // the engine's.
        pipeline = state->deviceTransform != nullptr ? state->deviceTransform : state->engineTransform;
    }
    state->currentTransform = pipeline;
    return pipeline;
}

Pipeline* Immediate3DGetRenderPipeline(std::uint32_t type) {
    Immediate3DState* state = State();
    // The type is tested first, so a bad one raises its error even when there is no state.
    if (!RenderType(type, PrimitivePointList) || state == nullptr) {
        return nullptr;
    }
    return state->currentRender[Slot(type)];
}

Pipeline* Immediate3DGetDefaultRenderPipeline(std::uint32_t type) {
    Immediate3DState* state = State();
    if (!RenderType(type, PrimitiveTriangleFan) || state == nullptr) {
        return nullptr;
    }
    return state->engineRender[Slot(type)];
}

Pipeline* Immediate3DSetRenderPipeline(Pipeline* pipeline, std::uint32_t type) {
    Immediate3DState* state = State();
    if (!RenderType(type, PrimitivePointList) || state == nullptr) {
        return nullptr;
    }
    if (pipeline == nullptr) {
        // Point lists get no built-in pipeline, so null leaves their slot null.
        pipeline = state->deviceRender[Slot(type)] != nullptr ? state->deviceRender[Slot(type)]
                                                              : state->engineRender[Slot(type)];
    }
    state->currentRender[Slot(type)] = pipeline;
    return pipeline;
}

Immediate3DBatch* Immediate3DGetState() {
    Immediate3DState* state = State();
    return state != nullptr ? &state->batch : nullptr;
}

// Only stores the node. Pipelines are built from it when the module opens, so a later call does
// not alter those already built.
void Immediate3DInstallDeviceSubmitNode(NodeDefinition* submitNoLight) {
    deviceSubmitNode = submitNoLight;
}

void* Immediate3DModuleOpen(void* instance, std::int32_t offset, std::int32_t size) {
    moduleOffset = offset;
    // Counted before building, because a failed build goes through the close function, which
    // counts down again.
    ++openModules;
    auto* state = reinterpret_cast<Immediate3DState*>(static_cast<std::byte*>(instance) + offset);
    *state = {};
    // The state was zeroed above, so after a failure at any point the slots not yet filled are
    // null and the close skips them.
    if (!BuildEnginePipelines(*state) || !BuildDevicePipelines(*state)) {
        Immediate3DModuleClose(instance, offset, size);
        return nullptr;
    }
    return instance;
}

void* Immediate3DModuleClose(void* instance, std::int32_t offset, std::int32_t) {
    auto* state = reinterpret_cast<Immediate3DState*>(static_cast<std::byte*>(instance) + offset);
    // One slot stands for each shared pipeline: this one clears all five device types, and the two
    // engine render slots below cover triangles and lines. Current slots are never passed, so a
    // pipeline that a caller installed there is not destroyed.
    DestroyAndClear(state->deviceRender[Slot(PrimitiveTriangleList)], *state);
    DestroyAndClear(state->deviceTransform, *state);
    DestroyAndClear(state->engineRender[Slot(PrimitiveTriangleList)], *state);
    DestroyAndClear(state->engineRender[Slot(PrimitiveLineList)], *state);
    DestroyAndClear(state->engineTransform, *state);
    --openModules;
    return instance;
}

bool Immediate3DModuleAttach() {
    // Reserves room for the state in the engine's plugin memory and hands over the open and close
    // functions; a negative offset means the registration failed.
    moduleOffset = EngineRegisterPlugin(sizeof(Immediate3DState), CoreModuleImmediate3D, Immediate3DModuleOpen,
                                        Immediate3DModuleClose);
    return moduleOffset >= 0;
}

} // namespace engine
