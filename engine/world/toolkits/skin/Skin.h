#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/world/atomic/Atomic.h"

#include <cstdint>

namespace engine {

struct Hierarchy;
struct NodeDefinition;
struct PipelineNode;
struct PipelineNodeParameters;
struct ResourceEntry;
struct MeshHeader;

// Skinning deforms a geometry by the node matrices of an animation hierarchy: each vertex follows up to four bones
// with weights. The skin rides on the geometry; the hierarchy that poses it is bound to each atomic.

constexpr std::uint32_t kSkinPluginId = 0x116;
constexpr std::int32_t kSkinBonesPerVertex = 4;
// The palette holds one matrix per node of the bound hierarchy: no more nodes can be drawn.
constexpr std::int32_t kSkinMaxBones = 256;
// The pipeline's owner data that marks it as the skinning pipeline.
constexpr std::uint32_t kSkinAtomicType = 1;

// Per vertex: bone k is byte k of its index word (byte 0 the lowest) and weight k belongs to it.
struct SkinVertexWeights {
    float weight[kSkinBonesPerVertex];
};

struct Skin {
    std::int32_t* boneMap; // one value per bone, kept and streamed, unused by drawing
    void* dataBlock;       // the bone map, the vertex bone indices and the weights in one allocation
    std::int32_t numBones;
    Matrix* skinToBoneMatrices; // per bone: the inverse of its world matrix in the modelled pose
    std::uint32_t* vertexBoneIndices;
    SkinVertexWeights* vertexWeights;
    std::uint32_t reserved;
};

// Between EngineInit and EngineOpen; 1.
std::int32_t SkinPluginAttach();

// The arrays are copied when given; matrices make each bone's map value its own number, and the flag the map 0, 1,
// 2, ... Null when memory runs out, or for a negative count.
Skin* SkinCreate(std::int32_t numVertices, std::int32_t numBones, bool identityBoneMap,
                 const SkinVertexWeights* vertexWeights, const std::uint32_t* vertexBoneIndices,
                 const Matrix* skinToBoneMatrices);
Skin* SkinDestroy(Skin* skin);
std::int32_t SkinGetNumBones(const Skin* skin);
const SkinVertexWeights* SkinGetVertexBoneWeights(const Skin* skin);
const std::uint32_t* SkinGetVertexBoneIndices(const Skin* skin);
const Matrix* SkinGetSkinToBoneMatrices(const Skin* skin);

Skin* GeometryGetSkin(const Geometry* geometry);
// The previous skin stays the caller's.
Geometry* GeometrySetSkin(Geometry* geometry, Skin* skin);

// Binds the hierarchy that poses the atomic's skin. Null, with the atomic left unbound, when the atomic's skin
// cannot be drawn by it (see SkinCanBeDrawn); a null hierarchy unbinds.
Atomic* SkinAtomicSetHierarchy(Atomic* atomic, Hierarchy* hierarchy);
Hierarchy* SkinAtomicGetHierarchy(const Atomic* atomic);
// Gives the atomic the skinning pipeline (the type is not used).
Atomic* SkinAtomicSetType(Atomic* atomic, std::int32_t type);
// The owner data of the atomic's pipeline: kSkinAtomicType for the skinning pipeline, 0 without a pipeline.
std::int32_t SkinAtomicGetType(const Atomic* atomic);
// The first of the palette's 256 matrices; null while the plugin is not open.
Matrix* SkinGetMatrixPalette();

// Whether the hierarchy can pose the skin: at most 256 nodes, no more nodes than the skin has bones, and every bone
// index byte of the vertices below the node count. Anything else would read or write past the palette or the
// skin's matrices.
bool SkinCanBeDrawn(const Skin* skin, std::int32_t numVertices, const Hierarchy* hierarchy);

// Drawing.

// "SkinAtomic.csl": the first node of the skinning pipeline.
NodeDefinition* NodeDefinitionGetSkinAtomic();
// The skinning pipeline of the open plugin, made at its first open; 1, or 0 when it cannot be built.
std::int32_t SkinAtomicPipelineCreate();
// The body of "SkinAtomic.csl": 1, or 0 when the instance cannot be built. An atomic that cannot be drawn (no
// skin, no hierarchy bound, a hierarchy that cannot pose the skin) draws nothing.
std::int32_t SkinAtomicNode(PipelineNode* node, const PipelineNodeParameters* parameters);
// Fills the palette for the hierarchy's nodes (at most 256, checked by the caller): the matrix that takes a vertex
// from the atomic's model space into its frame's space as bone i poses it.
Matrix* SkinMatricesUpdate(Atomic* atomic, const Skin* skin, Hierarchy* hierarchy);
// Blends positions (and normals, when given) by every bone of positive weight; a vertex with none follows its first
// bone. Outputs are `stride` bytes apart; normals are not renormalised.
void SkinVerticesBlend(std::int32_t numVertices, const SkinVertexWeights* weights, const std::uint32_t* boneIndices,
                       const Matrix* palette, Vector3* outPositions, const Vector3* inPositions,
                       const Vector3* inNormals, Vector3* outNormals, std::uint32_t stride);
// The atomic's cached device form in the arena: vertices, mesh records, indices and a vertex buffer. Null when the
// arena or the device fails.
void* SkinInstanceCreate(Atomic* atomic, void* owner, ResourceEntry** slot, MeshHeader* header);
// The instance's vertices from the geometry into a new vertex buffer; 1, or 0 when the device refuses.
std::int32_t SkinVertexBufferCreate(Atomic* atomic, void* instance);
// Poses the atomic's vertices and copies them into the instance's vertex buffer; 1.
std::int32_t SkinAtomicInstance(Atomic* atomic);

} // namespace engine
