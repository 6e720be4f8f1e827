/*
 * Poses vertices on the CPU in two steps: SkinMatricesUpdate fills the palette with one matrix per
 * hierarchy node, and SkinVerticesBlend mixes each vertex from the palette entries its index word
 * names. The palette is a single block shared by all atomics, so an atomic's vertices must be
 * blended before the palette is filled for another one. Neither step checks node counts or bone
 * indices; SkinCanBeDrawn has to hold beforehand.
 */
#include "engine/core/frame/Frame.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::uint32_t kByteMask = 0xFF;
constexpr std::uint32_t kBitsPerByte = 8;

// p x m in row-vector order, with or without the translation.
Vector3 TransformPoint(const Vector3& p, const Matrix& m) {
    return {p.x * m.right.x + p.y * m.up.x + p.z * m.at.x + m.position.x,
            p.x * m.right.y + p.y * m.up.y + p.z * m.at.y + m.position.y,
            p.x * m.right.z + p.y * m.up.z + p.z * m.at.z + m.position.z};
}

// Leaves out m.position, since a normal has a direction but no place: moving a bone must not
// change it.
Vector3 TransformDirection(const Vector3& n, const Matrix& m) {
    return {n.x * m.right.x + n.y * m.up.x + n.z * m.at.x, n.x * m.right.y + n.y * m.up.y + n.z * m.at.y,
            n.x * m.right.z + n.y * m.up.z + n.z * m.at.z};
}

void AddScaled(Vector3& sum, const Vector3& v, float weight) {
    sum.x += v.x * weight;
    sum.y += v.y * weight;
    sum.z += v.z * weight;
}

// Steps in bytes, so the output can be one field inside a larger vertex: with a stride of 32,
// index 3 lies 96 bytes past the base.
Vector3* Strided(Vector3* base, std::int32_t index, std::uint32_t stride) {
    return reinterpret_cast<Vector3*>(reinterpret_cast<std::byte*>(base) + std::size_t{stride} * std::size_t(index));
}

// The inverse of the atomic's frame's world matrix: the identity for an atomic without a frame.
Matrix FrameSpaceInverse(Atomic* atomic) {
    Matrix inverse = kMatrixIdentity;
    if (EngineFrame* frame = AtomicGetFrame(atomic); frame != nullptr) {
        MatrixInvert(&inverse, FrameGetWorldMatrix(frame));
    }
    return inverse;
}

} // namespace

// Vectors are rows, so products read left to right: model space to bone space, then the bone's
// current matrix, then, where that matrix is in world space, back into the atomic's frame. The
// hierarchy's flags choose where the current matrices come from: the nodes' frames, or its matrix
// array in world or local space.
Matrix* SkinMatricesUpdate(Atomic* atomic, const Skin* skin, Hierarchy* hierarchy) {
    Matrix* palette = SkinGetMatrixPalette();
    const Matrix* skinToBone = skin->skinToBoneMatrices;
    const std::int32_t nodes = hierarchy->nodeCount;
    if ((hierarchy->flags & HierarchyNoMatrices) != 0) {
        // Inverted once before the loop, as it is the same for all nodes.
        const Matrix inverse = FrameSpaceInverse(atomic);
        for (std::int32_t i = 0; i < nodes; ++i) {
            // A node not bound to a frame keeps the modelled pose.
            EngineFrame* frame = hierarchy->nodes[i].frame;
            Matrix posed = skinToBone[i];
            if (frame != nullptr) {
                MatrixMultiply(&posed, &skinToBone[i], FrameGetWorldMatrix(frame));
            }
            MatrixMultiply(&palette[i], &posed, &inverse);
        }
        return palette;
    }
    const Matrix* matrices = hierarchy->matrixArray;
    if ((hierarchy->flags & HierarchyLocalSpaceMatrices) == 0) {
        const Matrix inverse = FrameSpaceInverse(atomic);
        for (std::int32_t i = 0; i < nodes; ++i) {
            Matrix posed;
            MatrixMultiply(&posed, &skinToBone[i], &matrices[i]);
            MatrixMultiply(&palette[i], &posed, &inverse);
        }
        return palette;
    }
    // Local-space matrices are taken as already relative to the atomic's frame, so multiplying by
    // the inverse here would remove the frame's transform twice.
    for (std::int32_t i = 0; i < nodes; ++i) {
        MatrixMultiply(&palette[i], &skinToBone[i], &matrices[i]);
    }
    return palette;
}

void SkinVerticesBlend(std::int32_t numVertices, const SkinVertexWeights* weights, const std::uint32_t* boneIndices,
                       const Matrix* palette, Vector3* outPositions, const Vector3* inPositions,
                       const Vector3* inNormals, Vector3* outNormals, std::uint32_t stride) {
    for (std::int32_t v = 0; v < numVertices; ++v) {
        const std::uint32_t bones = boneIndices[v];
        const Vector3& p = inPositions[v];
        Vector3 position{0.0f, 0.0f, 0.0f};
        Vector3 normal{0.0f, 0.0f, 0.0f};
        bool weighted = false;
        for (std::uint32_t k = 0; k < kSkinBonesPerVertex; ++k) {
            const float weight = weights[v].weight[k];
            // Written as a negated test so that NaN is skipped along with zero and negative
            // weights. It skips one slot and goes on, so a positive weight after a zero still
            // counts.
            if (!(weight > 0.0f)) {
                continue;
            }
            // For the index word 0x00030201 and k = 1, the shift by 8 and the mask give bone 2.
            const Matrix& bone = palette[(bones >> (k * kBitsPerByte)) & kByteMask];
            AddScaled(position, TransformPoint(p, bone), weight);
            if (inNormals != nullptr) {
                AddScaled(normal, TransformDirection(inNormals[v], bone), weight);
            }
            weighted = true;
        }
        if (!weighted) {
            // Without a weight the vertex still moves with its model: rigidly by its first bone.
            const Matrix& bone = palette[bones & kByteMask];
            position = TransformPoint(p, bone);
            if (inNormals != nullptr) {
                normal = TransformDirection(inNormals[v], bone);
            }
        }
        *Strided(outPositions, v, stride) = position;
        // outNormals is not touched without input normals, so it may then be null.
        if (inNormals != nullptr) {
            *Strided(outNormals, v, stride) = normal;
        }
    }
}

} // namespace engine
