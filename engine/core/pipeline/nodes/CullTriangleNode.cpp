/*
 * Drops triangles that face away or lie wholly outside one clip plane from an indexed triangle
 * list, in place. The body picks a parallel or perspective test from the current camera's mapping,
 * runs it on the triangles in turn and fills each gap with the last triangle of the list. It then
 * writes the shrunken counts back to the mesh state and the index cluster and sends the packet on,
 * by a separate output when no triangle is left. Camera and screen vertices are read but not
 * changed, so vertices that lose their triangles stay in their arrays.
 */
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/ScreenMapping.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// These values index kClusters, kRequirements and the validity rows as well as the packet's
// clusters, so their order must match in all of them.
enum Interest : std::uint32_t { kCameraVertices, kScreenVertices, kIndices, kMesh, kInterestCount };
enum Output : std::uint32_t { kCullOut, kAllCulled };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterCamSpace3DVertices, 0, 0},
                                                     {&ClusterScrSpace2DVertices, 0, 0},
                                                     {&ClusterIndices, 0, 0},
                                                     {&ClusterMeshState, 0, 0}};
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterRequired, ClusterRequired,
                                                          ClusterRequired};
const ClusterValidity kSurvivors[kInterestCount] = {ClusterNoChange, ClusterNoChange, ClusterValid, ClusterValid};
// With no triangle left the indices are declared invalid for whatever follows, while the mesh
// state stays valid with a count of 0.
const ClusterValidity kNoneLeft[kInterestCount] = {ClusterNoChange, ClusterNoChange, ClusterInvalid, ClusterValid};
const NodeOutput kOutputs[] = {{"CullTriangleOut", kSurvivors, ClusterNoChange},
                               {"CullTriangleAllCulled", kNoneLeft, ClusterNoChange}};

constexpr std::uint32_t kCorners = 3;

// Twice the signed area of the triangle in x and y: positive when it turns towards the viewer.
float SignedArea(float ax, float ay, float bx, float by, float cx, float cy) {
    return (ax - bx) * (cy - by) - (cx - bx) * (ay - by);
}

struct Triangle {
    const CameraSpaceVertex* camera[kCorners];
    const ScreenSpaceVertex* screen[kCorners];
};

// Written as "not greater than zero" so that edge-on triangles of area 0 and areas that are NaN
// are removed too.
bool ScreenFacesAway(const Triangle& t) {
    const ScreenSpaceVertex& a = *t.screen[0];
    const ScreenSpaceVertex& b = *t.screen[1];
    const ScreenSpaceVertex& c = *t.screen[2];
    return !(SignedArea(a.x, a.y, b.x, b.y, c.x, c.y) > 0.0f);
}

// A parallel view looks the same way at every point, so camera x and y decide without the screen
// records or clip flags. The sign bit alone is tested: an area of +0 stays, unlike in the
// perspective test, which removes zero areas.
bool ParallelRemoves(const Triangle& t, bool) {
    const Vector3& a = t.camera[0]->position;
    const Vector3& b = t.camera[1]->position;
    const Vector3& c = t.camera[2]->position;
    return std::signbit(SignedArea(a.x, a.y, b.x, b.y, c.x, c.y));
}

bool PerspectiveRemoves(const Triangle& t, bool allInside) {
    if (allInside) {
        return ScreenFacesAway(t);
    }
    const std::uint8_t fa = t.camera[0]->clipFlags;
    const std::uint8_t fb = t.camera[1]->clipFlags;
    const std::uint8_t fc = t.camera[2]->clipFlags;
    // A bit common to the three corners means they are outside the same plane. Flags 1, 3 and 5
    // share bit 1 and the triangle goes; 1, 2 and 4 share none, so it may still cross the view and
    // is judged further down.
    if ((fa & fb & fc) != 0) {
        return true;
    }
    if ((fa | fb | fc) == 0) {
        return ScreenFacesAway(t);
    }
    // Partly outside: the screen places are not all valid, so the eye (at the origin) judges in camera space.
    const Vector3& a = t.camera[0]->position;
    const Vector3& b = t.camera[1]->position;
    const Vector3& c = t.camera[2]->position;
    // The triple product is positive when the eye is on the front side of the triangle's plane;
    // zero, with the eye in that plane, removes the triangle.
    return !(Vector3Dot(a, Vector3Cross(Vector3Sub(a, b), Vector3Sub(c, b))) > 0.0f);
}

using CullVariant = bool (*)(const Triangle& triangle, bool allInside);
// Parallel first, perspective second.
constexpr CullVariant kVariants[] = {ParallelRemoves, PerspectiveRemoves};

std::int32_t CullTriangleBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    ScreenMapping mapping{};
    if (!ScreenMappingOfCurrentCamera(mapping)) {
        return 0;
    }
    const CullVariant removes = kVariants[mapping.perspective ? 1 : 0];
    PipelinePacket* packet = PacketFetch();
    const Cluster* cameraVertices = PacketGetCluster(packet, kCameraVertices);
    const Cluster* screenVertices = PacketGetCluster(packet, kScreenVertices);
    Cluster* indices = ClusterLockWrite(packet, kIndices);
    Cluster* meshCluster = ClusterLockWrite(packet, kMesh);
    if (cameraVertices == nullptr || screenVertices == nullptr || indices == nullptr || meshCluster == nullptr ||
        meshCluster->data == nullptr) {
        return 0;
    }
    auto& mesh = *static_cast<MeshState*>(meshCluster->data);
    const auto* cameras = static_cast<const CameraSpaceVertex*>(cameraVertices->data);
    const auto* screens = static_cast<const ScreenSpaceVertex*>(screenVertices->data);
    auto* list = static_cast<std::uint16_t*>(indices->data);
    // The smaller of the two counts wins, so the loop stays within both the stored indices and the
    // mesh's triangles. With 10 indices and a count of 5, three triangles are looked at.
    std::uint32_t count =
        indices->used / kCorners < mesh.primitiveCount ? indices->used / kCorners : mesh.primitiveCount;
    // A corner indexes both vertex arrays, so it must be below the shorter one's length.
    const std::uint32_t vertexLimit =
        cameraVertices->used < screenVertices->used ? cameraVertices->used : screenVertices->used;
    // No vertex of the mesh is outside any plane, which lets the perspective test skip the flags
    // of each triangle.
    const bool allInside = mesh.clipFlagsOr == 0;
    std::uint32_t i = 0;
    while (i < count) {
        std::uint16_t* corners = list + std::size_t{i} * kCorners;
        // A triangle that names a vertex the batch lacks goes too.
        bool remove = corners[0] >= vertexLimit || corners[1] >= vertexLimit || corners[2] >= vertexLimit;
        if (!remove) {
            const Triangle triangle{{&cameras[corners[0]], &cameras[corners[1]], &cameras[corners[2]]},
                                    {&screens[corners[0]], &screens[corners[1]], &screens[corners[2]]}};
            remove = removes(triangle, allInside);
        }
        if (!remove) {
            ++i;
            continue;
        }
        // The last triangle moves into the gap and i stays put, so the moved one is tested next.
        // Of five triangles, removing number 1 copies number 4 into its place and leaves four. The
        // order of the list is not kept.
        --count;
        const std::uint16_t* last = list + std::size_t{count} * kCorners;
        corners[0] = last[0];
        corners[1] = last[1];
        corners[2] = last[2];
    }
    // Both counts must change together, as the triangle count and the index count describe the
    // same list.
    mesh.primitiveCount = count;
    indices->used = count * kCorners;
    PacketDispatchAndRun(node, parameters, count == 0 ? kAllCulled : kCullOut);
    return 1;
}

NodeDefinition definition = BodyOnlyNode("CullTriangle.csl", CullTriangleBody, kClusters, kRequirements, kOutputs, 2);

} // namespace

NodeDefinition* NodeDefinitionGetCullTriangle() {
    return &definition;
}

} // namespace engine
