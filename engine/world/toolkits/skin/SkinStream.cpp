// The skin travels in its geometry's extension chunk: the bone count, each vertex's bone indices, its four weights,
// then per bone its map value and skin-to-bone matrix. Older files carried it in the atomic's extension chunk with
// padding words; that form is read only. No count is trusted beyond the bytes its sub-chunk holds.

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/skin/SkinModule.h"

#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::uint32_t kWordBytes = 4;
constexpr std::uint32_t kMatrixWords = 16;
constexpr std::uint32_t kMatrixBytes = kMatrixWords * kWordBytes;
constexpr std::uint32_t kVertexBytes = kWordBytes + sizeof(SkinVertexWeights);
constexpr std::uint32_t kBoneBytes = kWordBytes + kMatrixBytes;
// The older form: a word after the bone count and two after each bone's map value.
constexpr std::uint32_t kOldHeadPadding = 4;
constexpr std::uint32_t kOldBonePadding = 8;

static_assert(sizeof(Matrix) == kMatrixBytes, "a matrix streams as its sixteen words");

// The bytes of a skin of these counts with the given head and per-bone extras; 0 when they exceed 32 bits.
std::uint32_t SkinBytes(std::int32_t numVertices, std::int32_t numBones, std::uint32_t headExtra,
                        std::uint32_t boneExtra) {
    const std::uint64_t bytes = kWordBytes + headExtra + std::uint64_t{kVertexBytes} * std::uint32_t(numVertices) +
                                std::uint64_t{kBoneBytes + boneExtra} * std::uint32_t(numBones);
    return bytes <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(bytes) : 0;
}

Stream* ReadMatrix(Stream* stream, Matrix& matrix) {
    float words[kMatrixWords];
    if (StreamReadReals(stream, words, kMatrixBytes) == nullptr) {
        return nullptr;
    }
    std::memcpy(&matrix, words, kMatrixBytes);
    return stream;
}

Stream* WriteMatrix(Stream* stream, const Matrix& matrix) {
    float words[kMatrixWords];
    std::memcpy(words, &matrix, kMatrixBytes);
    return StreamWriteReals(stream, words, kMatrixBytes);
}

Stream* ReadVertices(Stream* stream, Skin& skin, std::int32_t numVertices) {
    const auto vertices = static_cast<std::uint32_t>(numVertices);
    return StreamReadInt32s(stream, reinterpret_cast<std::int32_t*>(skin.vertexBoneIndices), vertices * kWordBytes) !=
                       nullptr &&
                   StreamReadReals(stream, skin.vertexWeights[0].weight,
                                   vertices * static_cast<std::uint32_t>(sizeof(SkinVertexWeights))) != nullptr
               ? stream
               : nullptr;
}

// A skin for the geometry from the stream, in either form; null (nothing kept) on any fault.
Skin* ReadSkin(Stream* stream, std::uint32_t length, const Geometry& geometry, bool oldForm) {
    std::int32_t numBones = 0;
    if (length < kWordBytes || StreamReadInt32s(stream, &numBones, kWordBytes) == nullptr) {
        RaiseCoreError(ErrorShortRead);
        return nullptr;
    }
    const std::uint32_t needed = numBones < 0 ? 0
                                              : SkinBytes(geometry.numVertices, numBones, oldForm ? kOldHeadPadding : 0,
                                                          oldForm ? kOldBonePadding : 0);
    if (needed == 0 || needed > length) {
        RaiseCoreError(ErrorShortRead);
        return nullptr;
    }
    Skin* skin = SkinCreate(geometry.numVertices, numBones, false, nullptr, nullptr, nullptr);
    if (skin == nullptr) {
        return nullptr;
    }
    bool read = (!oldForm || StreamSkip(stream, kOldHeadPadding) != nullptr) &&
                ReadVertices(stream, *skin, geometry.numVertices) != nullptr;
    for (std::int32_t bone = 0; read && bone < numBones; ++bone) {
        read = StreamReadInt32s(stream, &skin->boneMap[bone], kWordBytes) != nullptr &&
               (!oldForm || StreamSkip(stream, kOldBonePadding) != nullptr) &&
               ReadMatrix(stream, skin->skinToBoneMatrices[bone]) != nullptr;
    }
    if (!read) {
        return SkinDestroy(skin);
    }
    return skin;
}

// The geometry's skin becomes `skin`, freeing one a repeated sub-chunk gave before.
void Attach(Geometry& geometry, Skin* skin) {
    SkinDestroy(GeometryGetSkin(&geometry));
    GeometrySetSkin(&geometry, skin);
}

} // namespace

std::uint32_t SkinStreamSize(std::int32_t numVertices, std::int32_t numBones) {
    return SkinBytes(numVertices, numBones, 0, 0);
}

Stream* SkinGeometryStreamRead(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    auto& geometry = *static_cast<Geometry*>(object);
    Skin* skin = ReadSkin(stream, length, geometry, false);
    if (skin == nullptr) {
        return nullptr;
    }
    Attach(geometry, skin);
    return stream;
}

Stream* SkinGeometryStreamWrite(Stream* stream, std::uint32_t, const void* object, std::int32_t, std::int32_t) {
    const auto& geometry = *static_cast<const Geometry*>(object);
    const Skin* skin = GeometryGetSkin(&geometry);
    if (skin == nullptr) {
        return stream;
    }
    const auto vertices = static_cast<std::uint32_t>(geometry.numVertices);
    if (StreamWriteInt32s(stream, &skin->numBones, kWordBytes) == nullptr ||
        StreamWriteInt32s(stream, reinterpret_cast<const std::int32_t*>(skin->vertexBoneIndices),
                          vertices * kWordBytes) == nullptr ||
        StreamWriteReals(stream, skin->vertexWeights[0].weight,
                         vertices * static_cast<std::uint32_t>(sizeof(SkinVertexWeights))) == nullptr) {
        return nullptr;
    }
    for (std::int32_t bone = 0; bone < skin->numBones; ++bone) {
        if (StreamWriteInt32s(stream, &skin->boneMap[bone], kWordBytes) == nullptr ||
            WriteMatrix(stream, skin->skinToBoneMatrices[bone]) == nullptr) {
            return nullptr;
        }
    }
    return stream;
}

std::int32_t SkinGeometryStreamGetSize(const void* object, std::int32_t, std::int32_t) {
    const auto& geometry = *static_cast<const Geometry*>(object);
    const Skin* skin = GeometryGetSkin(&geometry);
    if (skin == nullptr) {
        return 0;
    }
    const std::uint32_t size = SkinStreamSize(geometry.numVertices, skin->numBones);
    return size <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
               ? static_cast<std::int32_t>(size)
               : 0;
}

Stream* SkinAtomicStreamRead(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    Geometry* geometry = static_cast<Atomic*>(object)->geometry;
    // The geometry's own sub-chunk wins; an atomic without a geometry has nothing to skin.
    if (geometry == nullptr || GeometryGetSkin(geometry) != nullptr) {
        return StreamSkip(stream, length);
    }
    Skin* skin = ReadSkin(stream, length, *geometry, true);
    if (skin == nullptr) {
        return nullptr;
    }
    Attach(*geometry, skin);
    return stream;
}

Stream* SkinAtomicStreamWrite(Stream* stream, std::uint32_t, const void*, std::int32_t, std::int32_t) {
    return stream;
}

std::int32_t SkinAtomicStreamGetSize(const void*, std::int32_t, std::int32_t) {
    return 0;
}

} // namespace engine
