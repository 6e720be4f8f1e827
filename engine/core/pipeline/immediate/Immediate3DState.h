#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/pipeline/RenderStateRecord.h"
#include "engine/core/pipeline/StandardClusters.h"

#include <cstdint>

namespace engine {

// One render pipeline per primitive type, line list (1) to point list (6).
constexpr std::uint32_t kImmediateRenderTypes = 6;

// Batch flags.
constexpr std::uint32_t Immediate3DTextured = 0x1;      // the vertices carry texture coordinates
constexpr std::uint32_t Immediate3DNoVertexAlpha = 0x2; // leave vertex alpha off

// The batch as the caller handed it; a transform pipeline runs on it.
struct Immediate3DBatch {
    std::uint16_t vertexCount;
    std::uint16_t unused;
    ObjectSpaceVertex* vertices;
    std::uint32_t stride;
    std::uint32_t flags;
    const Matrix* matrix; // null: the vertices are in world space
};

// What the last transform left in the pipeline heap, and the draw a render pipeline runs on.
struct Immediate3DStash {
    std::uint32_t vertexCount;
    ObjectSpaceVertex* objectVertices;
    CameraSpaceVertex* cameraVertices; // null when the device transforms
    ScreenSpaceVertex* screenVertices;
    MeshState* meshState;
    RenderStateRecord* renderState;
    Pipeline* renderPipeline;
    std::uint32_t primitiveType;
    std::uint16_t* indices; // null for none
    std::uint32_t indexCount;
};

// The 3D immediate mode's block in the engine instance.
struct Immediate3DState {
    Pipeline* engineTransform;
    Pipeline* engineRender[kImmediateRenderTypes];
    Pipeline* currentTransform;
    Pipeline* currentRender[kImmediateRenderTypes];
    Pipeline* deviceTransform;
    Pipeline* deviceRender[kImmediateRenderTypes];
    Immediate3DBatch batch;
    Immediate3DStash stash;
};

} // namespace engine
