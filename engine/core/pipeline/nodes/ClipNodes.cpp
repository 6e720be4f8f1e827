/*
 * Clips the triangles or lines of a packet against the six planes of the view and sends the packet
 * on through one of two outputs, depending on whether a primitive is left. Both nodes run
 * ClipBody, which gathers the camera's mapping and the locked clusters in a ClipWork and sets the
 * depth range before the first cut. A primitive that crosses a plane is cut plane by plane in a
 * ring of vertex indices, its new vertices then get their screen places, and the result goes back
 * into the same index list. New vertices are appended to the camera and screen arrays in parallel,
 * so one index serves both.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/RenderStateRecord.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/ClipPlane.h"
#include "engine/core/pipeline/nodes/ScreenMapping.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

namespace engine {
namespace {

// The values are positions in the cluster tables below, and ClipBody asks the packet for clusters
// by them, so both orders must change together. The line node uses the first five.
enum Interest : std::uint32_t { kCameraVertices, kScreenVertices, kIndices, kMesh, kRenderState, kInterpolants };
// Positions in the output tables, by which ClipBody picks where to dispatch.
enum Output : std::uint32_t { kClipOut, kAllClipped };

const ClusterOfInterest kTriangleClusters[] = {
    {&ClusterCamSpace3DVertices, 0, 0}, {&ClusterScrSpace2DVertices, 0, 0}, {&ClusterIndices, 0, 0},
    {&ClusterMeshState, 0, 0},          {&ClusterRenderState, 0, 0},        {&ClusterInterpolants, 0, 0}};
const ClusterRequirement kTriangleRequirements[] = {ClusterRequired, ClusterRequired, ClusterRequired,
                                                    ClusterRequired, ClusterOptional, ClusterOptional};
const ClusterValidity kTriangleOut[] = {ClusterValid, ClusterValid,    ClusterValid,
                                        ClusterValid, ClusterNoChange, ClusterValid};
// With no primitive left, neither the indices nor the interpolants hold anything for a later node,
// so both are declared invalid.
const ClusterValidity kTriangleAllClipped[] = {ClusterValid, ClusterValid,    ClusterInvalid,
                                               ClusterValid, ClusterNoChange, ClusterInvalid};
const NodeOutput kTriangleOutputs[] = {{"ClipOut", kTriangleOut, ClusterNoChange},
                                       {"ClipAllClipped", kTriangleAllClipped, ClusterNoChange}};

const ClusterOfInterest kLineClusters[] = {{&ClusterCamSpace3DVertices, 0, 0},
                                           {&ClusterScrSpace2DVertices, 0, 0},
                                           {&ClusterIndices, 0, 0},
                                           {&ClusterMeshState, 0, 0},
                                           {&ClusterRenderState, 0, 0}};
const ClusterRequirement kLineRequirements[] = {ClusterRequired, ClusterRequired, ClusterRequired, ClusterRequired,
                                                ClusterOptional};
// The triangle node's validity arrays serve here too: their first five entries stand for the same
// clusters in the same order, and the sixth has no cluster on this node.
const NodeOutput kLineOutputs[] = {{"ClipOut", kTriangleOut, ClusterNoChange},
                                   {"ClipAllClipped", kTriangleAllClipped, ClusterNoChange}};

// Each of the six planes adds at most one corner to a triangle, which gives 3 + 6 = 9 corners or a
// fan of 7 triangles. One reuses the old slot and 6 are appended, so 18 indices are needed at
// most.
constexpr std::uint32_t kTriangleIndexRoom = 24;
// A plane crosses the outline of a convex polygon at most twice, so six planes make up to 12
// vertices. With less room AddCrossing could fail halfway, and a visible primitive would be
// dropped.
constexpr std::uint32_t kVertexRoom = 12;
constexpr std::uint32_t kTriangleCorners = 3;
constexpr std::uint32_t kLineEnds = 2;

// Everything one clipping pass works on.
struct ClipWork {
    ScreenMapping mapping;
    float nearScreenZ;
    float farScreenZ;
    bool flat;
    const ClipInterpolator* interpolators;
    Cluster* cameraVertices;
    Cluster* screenVertices;
    Cluster* indices;
    MeshState* mesh;
    // Null for lines and for a packet without the cluster. Its data may stay null until MakeRoom
    // runs for the first primitive to be cut.
    Cluster* interpolants;
};

// The polygon in the ring, from start to end.
struct Polygon {
    std::uint16_t ring[kClipRingSize];
    std::uint32_t start;
    std::uint32_t end;

    // Equal start and end mean empty, so the ring holds at most kClipRingSize - 1 corners. Adding
    // the size first keeps the unsigned difference from wrapping: start at size - 2 and end at 1
    // give 3.
    std::uint32_t Count() const { return (end + kClipRingSize - start) % kClipRingSize; }
    std::uint16_t& At(std::uint32_t i) { return ring[(start + i) % kClipRingSize]; }
};

// Looked up anew on each use, because MakeRoom may move the array when it resizes the cluster.
CameraSpaceVertex* Cameras(const ClipWork& work) {
    return static_cast<CameraSpaceVertex*>(work.cameraVertices->data);
}

ScreenSpaceVertex* Screens(const ClipWork& work) {
    return static_cast<ScreenSpaceVertex*>(work.screenVertices->data);
}

std::uint16_t* Indices(const ClipWork& work) {
    return static_cast<std::uint16_t*>(work.indices->data);
}

std::uint32_t PolygonFlags(const ClipWork& work, Polygon& polygon) {
    std::uint32_t flags = 0;
    for (std::uint32_t i = 0; i < polygon.Count(); ++i) {
        flags |= Cameras(work)[polygon.At(i)].clipFlags;
    }
    return flags;
}

// Cuts the polygon (or line) against the planes its vertices lie beyond, in the nodes' order; false when too little
// of it is left.
bool ClipAgainstPlanes(const ClipWork& work, Polygon& polygon, bool line) {
    // A line needs both ends and a polygon three corners. Anything less cannot be drawn, and a
    // failed cut, which returns 0, ends the same way.
    const std::uint32_t least = line ? kLineEnds : kTriangleCorners;
    std::uint32_t flags = PolygonFlags(work, polygon);
    const struct {
        ClipPlaneIndex plane;
        std::uint8_t flag;
    } kOrder[] = {{ClipPlaneNear, ClipNear},     {ClipPlaneFar, ClipFar},       {ClipPlaneYBelow, ClipYBelow},
                  {ClipPlaneYAbove, ClipYAbove}, {ClipPlaneXBelow, ClipXBelow}, {ClipPlaneXAbove, ClipXAbove}};
    bool applied = false;
    // Each plane gets one turn only: a vertex made on a plane carries that plane's flag and would
    // count as outside if the plane were applied again. Depth goes first, so that what reaches the
    // x and y planes already lies within the depth range that bounds them in perspective.
    for (std::uint32_t step = 0; step < ClipPlaneCount; ++step) {
        if ((flags & kOrder[step].flag) != 0) {
            const ClipInterpolator interpolator = work.interpolators[kOrder[step].plane];
            const std::uint32_t count =
                line
                    ? ClipLineAgainstPlane(work.cameraVertices, work.screenVertices, polygon.ring, &polygon.start,
                                           &polygon.end, kOrder[step].flag, interpolator)
                    : ClipPolygonAgainstPlane(work.cameraVertices, work.screenVertices, work.interpolants, polygon.ring,
                                              &polygon.start, &polygon.end, kOrder[step].flag, interpolator);
            if (count < least) {
                return false;
            }
            applied = true;
        }
        // The planes come in pairs: after each pair the flags of what is left decide the next.
        if (step % 2 == 1 && applied) {
            flags = PolygonFlags(work, polygon);
            applied = false;
        }
    }
    return true;
}

// Screen places of the vertices clipping made: on an edge of the view they snap to it exactly.
void PlaceNewVertices(const ClipWork& work, Polygon& polygon) {
    const ScreenMapping& m = work.mapping;
    for (std::uint32_t i = 0; i < polygon.Count(); ++i) {
        const std::uint16_t index = polygon.At(i);
        const CameraSpaceVertex& camera = Cameras(work)[index];
        const std::uint8_t flags = camera.clipFlags;
        // No flags means an original vertex inside the view, which already has its screen place.
        // Vertices made by clipping carry at least the flag of their plane.
        if (flags == 0) {
            continue;
        }
        ScreenSpaceVertex& screen = Screens(work)[index];
        const Vector3& c = camera.position;
        const float r = m.perspective ? 1.0f / c.z : 1.0f;
        // Computed from the new depth, since the interpolators blend only the diffuse colour.
        screen.specular = FogSpecular(c.z);
        screen.recipW = r;
        // On the plane x equals its limit, but the product with the rounded reciprocal could miss
        // the border by a fraction. Taking the border itself keeps neighbouring primitives flush
        // with the edge.
        if ((flags & (ClipXBelow | ClipXAbove)) == ClipXAbove) {
            screen.x = m.xOffset + m.width;
        } else if ((flags & (ClipXBelow | ClipXAbove)) == ClipXBelow) {
            screen.x = m.xOffset;
        } else {
            screen.x = m.xOffset + m.width * c.x * r;
        }
        if ((flags & 0x0F) == ClipYAbove) {
            screen.y = m.yOffset + m.height;
        } else if ((flags & 0x0F) == ClipYBelow) {
            screen.y = m.yOffset;
        } else {
            screen.y = m.yOffset + m.height * c.y * r;
        }
        if ((flags & 0x3F) == ClipFar) {
            screen.z = work.farScreenZ;
        } else if ((flags & 0x3F) == ClipNear) {
            screen.z = work.nearScreenZ;
        } else {
            // In perspective screen depth is linear in 1/z, in a parallel view in z itself.
            screen.z = (m.perspective ? r : c.z) * m.zScale + m.zShift;
        }
        screen.u = camera.u;
        screen.v = camera.v;
    }
}

// Flat shading takes the colour of the primitive's first vertex: it leads the clipped polygon again, or the new
// first vertex takes its colour.
void KeepFlatColour(const ClipWork& work, Polygon& polygon, std::uint16_t first) {
    if (!work.flat) {
        return;
    }
    const std::uint32_t count = polygon.Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (polygon.At(i) == first) {
            std::uint16_t rotated[kClipRingSize];
            for (std::uint32_t k = 0; k < count; ++k) {
                rotated[k] = polygon.At(i + k);
            }
            for (std::uint32_t k = 0; k < count; ++k) {
                polygon.At(k) = rotated[k];
            }
            return;
        }
    }
    // Reached when the first vertex was cut off. Its record is still in the array, since clipping
    // only appends, so the colour can be read from there.
    Screens(work)[polygon.At(0)].diffuse = Screens(work)[first].diffuse;
}

// Room for one more clipped primitive; false when the heap cannot give it.
bool MakeRoom(const ClipWork& work, std::uint32_t primitivesLeft, bool line) {
    // Grows by more than the one primitive needs, so that the following ones seldom resize again.
    // With 100 allocated, 95 used, 10 primitives left and a room of 12, the 5 free places are too
    // few and the cluster goes to 122.
    const auto grow = [primitivesLeft](Cluster* cluster, std::uint32_t room) {
        return cluster->allocated - cluster->used >= room ||
               ClusterResizeData(cluster, cluster->allocated + primitivesLeft + room) != nullptr;
    };
    // A cut line remains one line and reuses its slot, so only triangles need room for more
    // indices.
    if (!line && !grow(work.indices, kTriangleIndexRoom)) {
        return false;
    }
    if (!grow(work.cameraVertices, kVertexRoom) || !grow(work.screenVertices, kVertexRoom)) {
        return false;
    }
    if (work.interpolants == nullptr) {
        return true;
    }
    // The first cut allocates the records; a packet in which nothing crosses a plane never pays
    // for them.
    if (work.interpolants->data == nullptr) {
        return ClusterInitializeData(work.interpolants, primitivesLeft + kVertexRoom, sizeof(ClipInterpolant)) !=
               nullptr;
    }
    return grow(work.interpolants, kVertexRoom);
}

// Checked before the indices are used to read clip flags, which would otherwise reach beyond the
// vertex array. A primitive that fails is dropped like one out of view.
bool ValidIndices(const ClipWork& work, const std::uint16_t* primitive, std::uint32_t corners) {
    for (std::uint32_t i = 0; i < corners; ++i) {
        if (primitive[i] >= work.cameraVertices->used) {
            return false;
        }
    }
    return true;
}

// Clips every incoming primitive; false when the heap ran out.
bool ClipPrimitives(ClipWork& work, bool line) {
    const std::uint32_t corners = line ? kLineEnds : kTriangleCorners;
    std::uint32_t incoming = work.indices->used / corners;
    if (work.mesh->primitiveCount < incoming) {
        incoming = work.mesh->primitiveCount;
    }
    // Slots below i are finished, those from i to incoming still wait, and those from incoming on
    // hold triangles appended by earlier cuts, which are not clipped again. Every branch below
    // must keep this division.
    std::uint32_t i = 0;
    while (i < incoming) {
        const std::uint32_t startVertices = work.cameraVertices->used;
        const std::uint16_t* primitive = Indices(work) + std::size_t{i} * corners;
        std::uint32_t anyFlags = 0;
        // Starts with all bits set, so that after the loop a bit remains only if every corner has
        // it.
        std::uint32_t allFlags = ~0u;
        const bool valid = ValidIndices(work, primitive, corners);
        for (std::uint32_t k = 0; valid && k < corners; ++k) {
            anyFlags |= Cameras(work)[primitive[k]].clipFlags;
            allFlags &= Cameras(work)[primitive[k]].clipFlags;
        }
        if (valid && anyFlags == 0) {
            ++i;
            continue;
        }
        bool keep = false;
        // A bit common to all corners means that the whole primitive lies beyond one plane, so it
        // is dropped without a cut. An invalid primitive skips this too.
        if (valid && allFlags == 0) {
            if (!MakeRoom(work, incoming - i, line)) {
                return false;
            }
            // MakeRoom may have moved the index data, so the earlier pointer must not be used any
            // more.
            primitive = Indices(work) + std::size_t{i} * corners;
            Polygon polygon{{}, 0, corners};
            for (std::uint32_t k = 0; k < corners; ++k) {
                polygon.ring[k] = primitive[k];
            }
            const std::uint16_t first = primitive[0];
            keep = ClipAgainstPlanes(work, polygon, line);
            if (keep) {
                PlaceNewVertices(work, polygon);
                KeepFlatColour(work, polygon, first);
                std::uint16_t* indices = Indices(work);
                std::uint16_t* slot = indices + std::size_t{i} * corners;
                for (std::uint32_t k = 0; k < corners; ++k) {
                    slot[k] = polygon.At(k);
                }
                // The rest of the polygon becomes a fan around corner 0. Five corners leave 0, 1,
                // 2 in the old slot and append 0, 2, 3 and 0, 3, 4.
                for (std::uint32_t k = corners; !line && k < polygon.Count(); ++k) {
                    std::uint16_t* appended = indices + work.indices->used;
                    appended[0] = polygon.At(0);
                    appended[1] = polygon.At(k - 1);
                    appended[2] = polygon.At(k);
                    work.indices->used += kTriangleCorners;
                }
                ++i;
            }
        }
        if (keep) {
            continue;
        }
        // Dropped: the last incoming primitive takes its place and the last of the whole list the last incoming one.
        std::uint16_t* indices = Indices(work);
        // With i at 1, incoming 4 and 6 triangles in all, slot 3 moves to slot 1 and slot 5 to
        // slot 3, leaving 3 incoming and 5 in all. Since i does not advance, the primitive moved
        // into its slot is examined next.
        const std::uint32_t lastIncoming = incoming - 1;
        const std::uint32_t last = work.indices->used / corners - 1;
        for (std::uint32_t k = 0; k < corners; ++k) {
            indices[std::size_t{i} * corners + k] = indices[std::size_t{lastIncoming} * corners + k];
            indices[std::size_t{lastIncoming} * corners + k] = indices[std::size_t{last} * corners + k];
        }
        work.indices->used -= corners;
        --incoming;
        // Vertices made before the primitive was given up are taken back, along with their
        // interpolant records, one for each vertex. The count has to be read before the arrays are
        // rewound.
        const std::uint32_t made = work.cameraVertices->used - startVertices;
        work.cameraVertices->used = startVertices;
        work.screenVertices->used = startVertices;
        if (work.interpolants != nullptr && work.interpolants->data != nullptr) {
            work.interpolants->used -= made < work.interpolants->used ? made : work.interpolants->used;
            work.interpolants->currentData =
                static_cast<ClipInterpolant*>(work.interpolants->data) + work.interpolants->used;
        }
    }
    return true;
}

std::int32_t ClipBody(PipelineNode* node, const PipelineNodeParameters* parameters, bool line) {
    ClipWork work{};
    if (!ScreenMappingOfCurrentCamera(work.mapping)) {
        return 0;
    }
    work.nearScreenZ = Immediate2DGetNearScreenZ();
    work.farScreenZ = Immediate2DGetFarScreenZ();
    work.interpolators = ClipInterpolators(work.mapping.perspective);
    // The interpolators read this range from shared variables, so it must be set before any cut.
    ClipSetDepthRange(work.mapping.nearClip, work.mapping.farClip);
    PipelinePacket* packet = PacketFetch();
    work.cameraVertices = ClusterLockWrite(packet, kCameraVertices);
    work.screenVertices = ClusterLockWrite(packet, kScreenVertices);
    work.indices = ClusterLockWrite(packet, kIndices);
    Cluster* mesh = ClusterLockWrite(packet, kMesh);
    if (work.cameraVertices == nullptr || work.screenVertices == nullptr || work.indices == nullptr ||
        mesh == nullptr || mesh->data == nullptr) {
        return 0;
    }
    work.mesh = static_cast<MeshState*>(mesh->data);
    const Cluster* renderState = PacketGetCluster(packet, kRenderState);
    const RenderStateRecord* record = RenderStateRecordOfCluster(renderState);
    // Without a render state record the primitive counts as smooth and no colour is carried over.
    work.flat = record != nullptr && (record->shadeMode & ShadeModeGouraud) == 0;
    if (!line) {
        work.interpolants = ClusterLockWrite(packet, kInterpolants);
        if (work.interpolants != nullptr) {
            // Records of an earlier clip are discarded, since their indices belong to other
            // vertices.
            work.interpolants->used = 0;
            ClusterSetStride(work.interpolants, sizeof(ClipInterpolant));
        }
    }
    // When no vertex has a clip flag the primitives pass unchanged. If the heap runs out, the
    // packet is destroyed here and goes to neither output.
    if (work.mesh->clipFlagsOr != 0 && !ClipPrimitives(work, line)) {
        PacketDestroy(packet);
        return 0;
    }
    const std::uint32_t corners = line ? kLineEnds : kTriangleCorners;
    // The counts must be final before the dispatch, as the output is chosen by the first of them.
    work.mesh->primitiveCount = work.indices->used / corners;
    work.mesh->vertexCount = work.cameraVertices->used;
    PacketDispatchAndRun(node, parameters, work.mesh->primitiveCount == 0 ? kAllClipped : kClipOut);
    return 1;
}

std::int32_t ClipTriangleBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    return ClipBody(node, parameters, false);
}

std::int32_t ClipLineBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    return ClipBody(node, parameters, true);
}

// The getters below hand out the address of these static objects, so all callers share one
// definition and none of them owns it.
NodeDefinition clipTriangle =
    BodyOnlyNode("ClipTriangle.csl", ClipTriangleBody, kTriangleClusters, kTriangleRequirements, kTriangleOutputs, 2);
NodeDefinition clipLine = BodyOnlyNode("ClipLine.csl", ClipLineBody, kLineClusters, kLineRequirements, kLineOutputs, 2);

} // namespace

NodeDefinition* NodeDefinitionGetClipTriangle() {
    return &clipTriangle;
}

NodeDefinition* NodeDefinitionGetClipLine() {
    return &clipLine;
}

} // namespace engine
