/*
 * Turns object-space vertices into camera-space vertices with clip flags and, for those inside the
 * view volume, into finished screen-space vertices. The body takes the screen mapping from the
 * current camera, sizes the two output clusters and handles position, colour, flags and screen
 * placement in one pass. The flags are also gathered over the whole batch into the mesh state, and
 * they decide which of two outputs the packet leaves by. Vertices outside the volume get no screen
 * position here.
 */
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/ScreenMapping.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

#include <cstddef>

namespace engine {
namespace {

// The order is shared by the three arrays below and by the cluster lookups in TransformBody, so
// all of them must change together.
enum Interest : std::uint32_t { kObjects, kCameraVertices, kScreenVertices, kMesh, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterObjSpace3DVertices, 0, 0},
                                                     {&ClusterCamSpace3DVertices, 0, 0},
                                                     {&ClusterScrSpace2DVertices, 0, 0},
                                                     {&ClusterMeshState, 0, 0}};
// Both vertex outputs are not wanted on entry because the body creates their data itself. The mesh
// state must be there: it supplies the matrix, flags and vertex count.
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterNotWanted, ClusterNotWanted,
                                                          ClusterRequired};
const ClusterValidity kProduced[kInterestCount] = {ClusterNoChange, ClusterValid, ClusterValid, ClusterValid};
const NodeOutput kOutputs[] = {{"TransformOut", kProduced, ClusterNoChange},
                               {"TransformOut2", kProduced, ClusterNoChange}};

// Indices into kOutputs: a batch with kAllRejected leaves through TransformOut2.
enum Output : std::uint32_t { kSomeInside, kAllRejected };

constexpr std::uint8_t kOpaqueAlpha = 255;

// The cast keeps the low eight bits after the shift: 0x80FF4020 shifted by 16 is 0x80FF, which
// gives 0xFF.
std::uint8_t Byte(std::uint32_t word, std::uint32_t shift) {
    return static_cast<std::uint8_t>(word >> shift);
}

// With immediate mode or vertex colours, both outputs take the vertex's own colour word. Otherwise
// the camera-space colour becomes opaque black and only the screen vertex receives the mesh
// colour.
void SetColor(CameraSpaceVertex& camera, ScreenSpaceVertex& screen, const MeshState& mesh,
              const ObjectSpaceVertex& vertex) {
    if ((mesh.flags & (MeshStateImmediate | MeshStateVertexColors)) != 0) {
        const std::uint32_t w = vertex.color;
        camera.red = Byte(w, 16);
        camera.green = Byte(w, 8);
        camera.blue = Byte(w, 0);
        camera.alpha = Byte(w, 24);
        screen.diffuse = w;
        return;
    }
    camera.red = camera.green = camera.blue = 0.0f;
    camera.alpha = kOpaqueAlpha;
    const std::uint8_t* c = mesh.meshColor;
    // The mesh colour is stored as red, green, blue, alpha and has to be packed with alpha on top:
    // {255, 128, 0, 64} becomes 0x40FF8000.
    screen.diffuse = (std::uint32_t{c[3]} << 24) | (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
}

// Called only for a vertex without clip flags, so the depth divided by below lies between the near
// and far planes.
void PlaceOnScreen(ScreenSpaceVertex& screen, const Vector3& c, const ScreenMapping& mapping) {
    screen.specular = FogSpecular(c.z);
    if (mapping.perspective) {
        const float r = 1.0f / c.z;
        // At x = 2 and z = 4, r is 0.25; with a width of 640 and no offset the vertex lands at
        // 320.
        screen.x = mapping.xOffset + c.x * r * mapping.width;
        screen.y = mapping.yOffset + c.y * r * mapping.height;
        // Perspective depth is linear in 1/z, whereas the parallel branch below is linear in z
        // itself.
        screen.z = r * mapping.zScale + mapping.zShift;
        screen.recipW = r;
    } else {
        screen.x = mapping.xOffset + c.x * mapping.width;
        screen.y = mapping.yOffset + c.y * mapping.height;
        screen.z = c.z * mapping.zScale + mapping.zShift;
        screen.recipW = 1.0f;
    }
}

std::int32_t TransformBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    ScreenMapping mapping{};
    if (!ScreenMappingOfCurrentCamera(mapping)) {
        return 0;
    }
    PipelinePacket* packet = PacketFetch();
    const Cluster* objects = PacketGetCluster(packet, kObjects);
    Cluster* cameraVertices = ClusterLockWrite(packet, kCameraVertices);
    Cluster* screenVertices = ClusterLockWrite(packet, kScreenVertices);
    Cluster* meshCluster = ClusterLockWrite(packet, kMesh);
    if (objects == nullptr || cameraVertices == nullptr || screenVertices == nullptr || meshCluster == nullptr ||
        meshCluster->data == nullptr) {
        return 0;
    }
    auto& mesh = *static_cast<MeshState*>(meshCluster->data);
    // Never more vertices than the array holds, whatever the mesh state claims.
    const std::uint32_t count = mesh.vertexCount < objects->used ? mesh.vertexCount : objects->used;
    // An empty batch is a success but is not dispatched, so the nodes behind this one do not run
    // for it and the mesh state's clip flags stay as they were.
    if (count == 0) {
        return 1;
    }
    if (ClusterInitializeData(cameraVertices, count, sizeof(CameraSpaceVertex)) == nullptr ||
        ClusterInitializeData(screenVertices, count, sizeof(ScreenSpaceVertex)) == nullptr) {
        return 0;
    }
    const bool textured = (mesh.flags & MeshStateTextured) != 0;
    // A copy: the vertices written could alias the mesh state, which would make every vertex read the matrix again.
    const Matrix m = mesh.objectToCamera;
    auto* cameraArray = static_cast<CameraSpaceVertex*>(cameraVertices->data);
    auto* screenArray = static_cast<ScreenSpaceVertex*>(screenVertices->data);
    const auto* source = static_cast<const std::byte*>(objects->data);
    std::uint32_t clipOr = 0;
    // Starts with all bits set so that the first vertex's flags pass through the AND unchanged.
    // The zero count has already returned, so this start value never survives the loop.
    std::uint32_t clipAnd = ~0u;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Steps by the cluster's stride, not by the size of ObjectSpaceVertex, so the source
        // vertices may lie further apart than that type is wide.
        const auto& vertex = *reinterpret_cast<const ObjectSpaceVertex*>(source + std::size_t{i} * objects->stride);
        CameraSpaceVertex& camera = cameraArray[i];
        ScreenSpaceVertex& screen = screenArray[i];
        const Vector3& p = vertex.position;
        // The matrix is applied as right * x + up * y + at * z + position.
        camera.position = Vector3Add(Vector3Add(Vector3Scale(m.right, p.x), Vector3Scale(m.up, p.y)),
                                     Vector3Add(Vector3Scale(m.at, p.z), m.position));
        SetColor(camera, screen, mesh, vertex);
        camera.clipFlags = ClipFlagsOf(camera.position, mapping);
        clipOr |= camera.clipFlags;
        clipAnd &= camera.clipFlags;
        // Stored ahead of the skip below, so that vertices outside the volume carry their texture
        // coordinates in camera space too.
        if (textured) {
            camera.u = vertex.u;
            camera.v = vertex.v;
        }
        if (camera.clipFlags != 0) {
            // Clipping places the vertices it keeps.
            screen.recipW = 0.0f;
            screen.z = 0.0f;
            continue;
        }
        PlaceOnScreen(screen, camera.position, mapping);
        if (textured) {
            screen.u = vertex.u;
            screen.v = vertex.v;
        }
    }
    cameraVertices->used = count;
    screenVertices->used = count;
    // Written before the dispatch so that later nodes can read the batch's flags from the mesh
    // state.
    mesh.clipFlagsOr = clipOr;
    mesh.clipFlagsAnd = clipAnd;
    // A bit left in the AND means every vertex lies outside the same plane, so nothing can be
    // visible. One vertex off the left and one off the right leave 0, since the edge between them
    // may cross the view.
    PacketDispatchAndRun(node, parameters, clipAnd != 0 ? kAllRejected : kSomeInside);
    return 1;
}

NodeDefinition definition = BodyOnlyNode("Transform.csl", TransformBody, kClusters, kRequirements, kOutputs, 2);

} // namespace

NodeDefinition* NodeDefinitionGetTransform() {
    return &definition;
}

} // namespace engine
