#pragma once

#include "engine/core/base/ScreenVertex.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

struct EngineTexture;
struct Mesh;

// The engine's standard cluster definitions.
extern const ClusterDefinition ClusterObjSpace3DVertices; // ObjectSpaceVertex
extern const ClusterDefinition ClusterCamSpace3DVertices; // CameraSpaceVertex
extern const ClusterDefinition ClusterScrSpace2DVertices; // ScreenSpaceVertex
extern const ClusterDefinition ClusterInterpolants;       // ClipInterpolant
extern const ClusterDefinition ClusterMeshState;          // MeshState, one per packet
extern const ClusterDefinition ClusterRenderState;        // RenderStateRecord
extern const ClusterDefinition ClusterIndices;            // 16-bit vertex numbers
extern const ClusterDefinition ClusterVSteps;             // the world's lighting data
extern const ClusterDefinition ClusterScatter;
extern const ClusterDefinition ClusterUVs;
extern const ClusterDefinition ClusterRGBAs;
extern const ClusterDefinition ClusterCamNorms;
extern const ClusterDefinition ClusterTriPlanes;

// The vertices of 3D immediate mode.
struct ObjectSpaceVertex {
    Vector3 position;
    Vector3 normal;
    std::uint32_t color; // 0xAARRGGBB
    float u;
    float v;
    float u2; // a second texture-coordinate pair
    float v2;
};

static_assert(sizeof(ObjectSpaceVertex) == 44);

// Bits of a camera-space vertex's clip flags. The view volume is 0 <= x <= z and 0 <= y <= z in perspective,
// 0 <= x <= 1 and 0 <= y <= 1 in parallel projection, near <= z <= far in both; only strict comparisons set a flag.
enum ClipFlag : std::uint8_t {
    ClipXBelow = 0x1,
    ClipXAbove = 0x2,
    ClipYBelow = 0x4,
    ClipYAbove = 0x8,
    ClipNear = 0x10,
    ClipFar = 0x20,
};

struct CameraSpaceVertex {
    Vector3 position;
    std::uint8_t clipFlags;
    std::uint8_t unused[3];
    float red; // 0 to 255
    float green;
    float blue;
    float alpha;
    float u;
    float v;
};

static_assert(sizeof(CameraSpaceVertex) == 40);

// The device's 2D vertex; its specular colour carries the fog value.
using ScreenSpaceVertex = ScreenVertex;

// Triangle clipping's record of a vertex it made.
struct ClipInterpolant {
    std::uint16_t newVertex;
    std::uint16_t outsideVertex;
    std::uint16_t insideVertex;
    float t;
};

static_assert(sizeof(ClipInterpolant) == 12);

// Bits of a mesh state's flags.
constexpr std::uint32_t MeshStateTextured = 0x4;
constexpr std::uint32_t MeshStateVertexColors = 0x8;
constexpr std::uint32_t MeshStateImmediate = 0x100; // from 3D immediate mode: its vertex colours are used as for 8

enum PrimitiveType : std::uint32_t {
    PrimitiveLineList = 1,
    PrimitivePolyline = 2,
    PrimitiveTriangleList = 3,
    PrimitiveTriangleStrip = 4,
    PrimitiveTriangleFan = 5,
    PrimitivePointList = 6,
};

// One per packet.
struct MeshState {
    std::uint32_t flags;
    void* sourceObject; // what the packet was made from: a world mesh's material
    Matrix objectToWorld;
    Matrix objectToCamera;
    float lighting[3]; // the surface's ambient, specular and diffuse coefficients, read by the lighting nodes
    EngineTexture* texture;
    std::uint8_t meshColor[4];  // red, green, blue, alpha: the colour of vertices that carry none
    Pipeline* materialPipeline; // where the world's material splitting hands the packet on
    std::uint32_t primitiveType;
    std::uint32_t primitiveCount;
    std::uint32_t vertexCount;
    std::uint32_t clipFlagsOr; // of every vertex
    std::uint32_t clipFlagsAnd;
    Mesh* sourceMesh; // the world's mesh the packet draws, null for others
    void* dataObject; // the world's object being drawn: a sector or an atomic
};

} // namespace engine
