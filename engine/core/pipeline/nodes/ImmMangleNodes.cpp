/*
 * Turns the strips, fans, polylines and unindexed vertices of a mesh into plain triangle or line
 * lists of 16-bit indices. Two nodes share one body and differ in the function that maps a
 * primitive type to its shape. A shape tells how many elements an index count gives and which
 * corners an element has, and WriteList uses it to write the new list. The mesh state's type and
 * count are updated to match before the packet goes on.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/PipelineHeap.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"

#include <cstddef>

namespace engine {
namespace {

enum Interest : std::uint32_t { kMesh, kIndices, kInterestCount };

const ClusterOfInterest kClusters[kInterestCount] = {{&ClusterMeshState, 0, 0}, {&ClusterIndices, 0, 0}};
// Indices are optional because an unindexed batch arrives without them and gets a list made here.
const ClusterRequirement kRequirements[kInterestCount] = {ClusterRequired, ClusterOptional};
const ClusterValidity kBothValid[kInterestCount] = {ClusterValid, ClusterValid};
const NodeOutput kOutputs[] = {{"ImmRenderSetupOut", kBothValid, ClusterNoChange}};

// How a primitive type becomes a list: the list's type, the corners of one element, and the vertex numbers of
// element k when the primitive's vertices are numbered 0, 1, 2 ...
struct ListShape {
    std::uint32_t listType;
    std::uint32_t corners;
    // The list's own type, a strip and a fan (or a polyline): elements from the element count.
    std::uint32_t (*elements)(std::uint32_t indices);
    // Writes as many numbers to out as the shape has corners; out must have room for them.
    void (*corner)(std::uint32_t k, std::uint32_t* out);
};

void ListCorners(std::uint32_t k, std::uint32_t* out, std::uint32_t corners) {
    for (std::uint32_t i = 0; i < corners; ++i) {
        out[i] = k * corners + i;
    }
}

void TriangleListCorners(std::uint32_t k, std::uint32_t* out) {
    ListCorners(k, out, 3);
}

// Triangle 0 is 0, 1, 2 and triangle 1 is 2, 1, 3, where plain counting would give 1, 2, 3 and
// face the other way.
void StripCorners(std::uint32_t k, std::uint32_t* out) {
    // Every other triangle of a strip turns the other way: its first two corners swap to keep the winding.
    const bool odd = (k & 1) != 0;
    out[0] = odd ? k + 1 : k;
    out[1] = odd ? k : k + 1;
    out[2] = k + 2;
}

// The triangles share vertex 0: element 2 is 0, 3, 4.
void FanCorners(std::uint32_t k, std::uint32_t* out) {
    out[0] = 0;
    out[1] = k + 1;
    out[2] = k + 2;
}

void LineListCorners(std::uint32_t k, std::uint32_t* out) {
    ListCorners(k, out, 2);
}

void PolylineCorners(std::uint32_t k, std::uint32_t* out) {
    out[0] = k;
    out[1] = k + 1;
}

std::uint32_t TrianglesOfList(std::uint32_t n) {
    return n / 3;
}

// Serves strips and fans alike, as each vertex after the second adds a triangle: 5 give 3. The
// guard keeps the unsigned subtraction from wrapping below 2.
std::uint32_t TrianglesOfStrip(std::uint32_t n) {
    return n >= 3 ? n - 2 : 0;
}

std::uint32_t LinesOfList(std::uint32_t n) {
    return n / 2;
}

// The guard matters for n = 0, where n - 1 would wrap to a huge count.
std::uint32_t LinesOfPolyline(std::uint32_t n) {
    return n >= 2 ? n - 1 : 0;
}

constexpr ListShape kTriangleList{PrimitiveTriangleList, 3, TrianglesOfList, TriangleListCorners};
constexpr ListShape kStrip{PrimitiveTriangleList, 3, TrianglesOfStrip, StripCorners};
constexpr ListShape kFan{PrimitiveTriangleList, 3, TrianglesOfStrip, FanCorners};
constexpr ListShape kLineList{PrimitiveLineList, 2, LinesOfList, LineListCorners};
constexpr ListShape kPolyline{PrimitiveLineList, 2, LinesOfPolyline, PolylineCorners};

// Null for line and point types, which MangleBody reports as an error.
const ListShape* TriangleShape(std::uint32_t type) {
    switch (type) {
        case PrimitiveTriangleList:
            return &kTriangleList;
        case PrimitiveTriangleStrip:
            return &kStrip;
        case PrimitiveTriangleFan:
            return &kFan;
        default:
            return nullptr;
    }
}

const ListShape* LineShape(std::uint32_t type) {
    switch (type) {
        case PrimitiveLineList:
            return &kLineList;
        case PrimitivePolyline:
            return &kPolyline;
        default:
            return nullptr;
    }
}

// Writes `elements` list elements, element k's corners taken through `source` (null: the vertex numbers
// themselves). Built from the last element to the first, so that reading the caller's array never meets what was
// written.
void WriteList(const ListShape& shape, std::uint32_t elements, const std::uint16_t* source, std::uint16_t* list) {
    std::uint32_t corners[3];
    // The test comes before the decrement, so the unsigned k runs from elements - 1 down to 0, and
    // zero elements write nothing.
    for (std::uint32_t k = elements; k-- > 0;) {
        shape.corner(k, corners);
        for (std::uint32_t i = 0; i < shape.corners; ++i) {
            list[std::size_t{k} * shape.corners + i] =
                source != nullptr ? source[corners[i]] : static_cast<std::uint16_t>(corners[i]);
        }
    }
}

// Returns 0 without dispatching when the mesh state is absent, the type does not fit or memory
// runs out. The shape is looked up from the type as it arrived, before that is overwritten with
// the list type.
std::int32_t MangleBody(PipelineNode* node, const PipelineNodeParameters* parameters,
                        const ListShape* (*shapeOf)(std::uint32_t type)) {
    PipelinePacket* packet = PacketFetch();
    Cluster* meshCluster = ClusterLockWrite(packet, kMesh);
    if (meshCluster == nullptr || meshCluster->data == nullptr) {
        return 0;
    }
    auto& mesh = *static_cast<MeshState*>(meshCluster->data);
    const ListShape* shape = shapeOf(mesh.primitiveType);
    if (shape == nullptr) {
        // A type of the other kind: the nodes behind read the list by this node's kind and would run past it.
        RaiseCoreError(ErrorBadPrimitiveType);
        return 0;
    }
    Cluster* indices = PacketGetCluster(packet, kIndices);
    const bool indexed = indices != nullptr && indices->data != nullptr && indices->used > 0;
    if (indexed) {
        const std::uint32_t elements = shape->elements(indices->used);
        // Indices that already form a list stay where they are. Addresses are compared because
        // strips and fans carry the same list type as kTriangleList and could not be told apart by
        // it.
        if (shape != &kTriangleList && shape != &kLineList) {
            const std::uint32_t count = elements * shape->corners;
            // The expanded list is longer than its source, so it gets new memory: a strip of 5
            // indices becomes 3 triangles with 9 indices. A count of 0 needs no memory, so null is
            // a failure only for a larger count.
            auto* list = static_cast<std::uint16_t*>(
                count > 0 ? PipelineHeapAlloc(parameters->heap, count * sizeof(std::uint16_t)) : nullptr);
            if (count > 0 && list == nullptr) {
                return 0;
            }
            WriteList(*shape, elements, static_cast<const std::uint16_t*>(indices->data), list);
            ClusterSetData(indices, list, sizeof(std::uint16_t), count);
        }
        // For an existing list this cuts off an incomplete last element: 8 indices give 2
        // triangles and keep 6.
        indices->used = elements * shape->corners;
        mesh.primitiveCount = elements;
    } else {
        indices = ClusterLockWrite(packet, kIndices);
        // Without indices the mesh's primitive count must already be right for its type. A strip
        // of 5 vertices has a count of 3, giving 9 indices: 0, 1, 2, then 2, 1, 3, then 2, 3, 4.
        const std::uint32_t count = mesh.primitiveCount * shape->corners;
        if (indices == nullptr || ClusterInitializeData(indices, count, sizeof(std::uint16_t)) == nullptr) {
            return 0;
        }
        WriteList(*shape, mesh.primitiveCount, nullptr, static_cast<std::uint16_t*>(indices->data));
        indices->used = count;
    }
    // From here on the indices are a list, so the type must say so, or a reader would expand them
    // a second time.
    mesh.primitiveType = shape->listType;
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

std::int32_t ImmMangleTriangleIndicesBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    return MangleBody(node, parameters, TriangleShape);
}

std::int32_t ImmMangleLineIndicesBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    return MangleBody(node, parameters, LineShape);
}

NodeDefinition mangleTriangles =
    BodyOnlyNode("ImmMangleTriangleIndices.csl", ImmMangleTriangleIndicesBody, kClusters, kRequirements, kOutputs, 1);
NodeDefinition mangleLines =
    BodyOnlyNode("ImmMangleLineIndices.csl", ImmMangleLineIndicesBody, kClusters, kRequirements, kOutputs, 1);

} // namespace

NodeDefinition* NodeDefinitionGetImmMangleTriangleIndices() {
    return &mangleTriangles;
}

NodeDefinition* NodeDefinitionGetImmMangleLineIndices() {
    return &mangleLines;
}

} // namespace engine
