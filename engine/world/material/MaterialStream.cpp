/*
 * Converts a material to and from its chunk: a fixed struct, then a texture chunk if there is one,
 * then the plugins' data. MaterialStreamRead expects the stream just past the material chunk's
 * header and builds the material through MaterialCreate, so any later failure can be undone with
 * MaterialDestroy. MaterialStreamGetSize must count exactly what MaterialStreamWrite puts after
 * that header. The material's own pipeline is not stored.
 */
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/texture/TextureStream.h"
#include "engine/world/material/Material.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"

namespace engine {
namespace {

// The part of the body that does not depend on the texture or on how much data plugins store: the
// struct's header, its 28 bytes and one further header.
constexpr std::uint32_t kMaterialFixedBody = kChunkHeaderSize + kMaterialStructSize + kChunkHeaderSize;
constexpr std::int32_t kColorBytes = 4;

// Reads what the struct holds, at most the full struct: a longer one is passed over after its known fields.
bool ReadStruct(Stream* stream, std::uint32_t length, MaterialStruct& record) {
    StructReader reader(stream, length);
    record = {};
    // Four 4-byte fields make the 16 bytes of the old layout, and three floats bring it to 28. A
    // struct of 40 bytes is read as 28 and the other 12 are skipped.
    const std::uint32_t known = length < kMaterialStructSize ? length : kMaterialStructSize;
    if (known < kMaterialOldStructSize) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    // Read only to move past the word; the record's own unused field stays zero.
    std::int32_t unused = 0;
    float coefficients[3] = {};
    const bool read = reader.Int32(record.flags) && reader.Bytes(&record.color, kColorBytes) && reader.Int32(unused) &&
                      reader.Int32(record.textured) &&
                      (known <= kMaterialOldStructSize || reader.Reals(coefficients, 3)) && reader.SkipRest();
    // For the old layout these are still zeros, so both callers replace them after checking the
    // length.
    record.surface = {coefficients[0], coefficients[1], coefficients[2]};
    return read;
}

} // namespace

Stream* MaterialStreamReadStruct(Stream* stream, MaterialStruct* record, std::int32_t* size) {
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length) || !ReadStruct(stream, length, *record)) {
        return nullptr;
    }
    // An old struct gets the fixed (1, 1, 1) here, whereas MaterialStreamRead gives it the current
    // default surface, which may have been changed.
    if (length <= kMaterialOldStructSize) {
        record->surface = kUnitSurfaceProperties;
    }
    *size = static_cast<std::int32_t>(length + kChunkHeaderSize);
    return stream;
}

Material* MaterialStreamRead(Stream* stream) {
    std::uint32_t length = 0;
    MaterialStruct record{};
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length) || !ReadStruct(stream, length, record)) {
        return nullptr;
    }
    // Created only once the struct has been read, so a bad struct costs no allocation. The stored
    // flags word is not carried over.
    Material* material = MaterialCreate();
    if (material == nullptr) {
        return nullptr;
    }
    material->color = record.color;
    material->surface = length > kMaterialOldStructSize ? record.surface : MaterialGetDefaultSurfaceProperties();
    if (record.textured != 0) {
        if (!FindWorldChunk(stream, ChunkTypeTexture, nullptr)) {
            MaterialDestroy(material);
            return nullptr;
        }
        // A texture that cannot be found leaves the material untextured.
        material->texture = TextureStreamRead(stream);
    }
    // Plugin data comes last in the chunk and is read into a material whose colour, surface and
    // texture are already set. On failure MaterialDestroy releases the texture as well.
    if (PluginRegistryReadDataChunks(MaterialRegistry(), stream, material) == nullptr) {
        MaterialDestroy(material);
        return nullptr;
    }
    return material;
}

// The material chunk's own header is left out; callers that need the whole chunk add it, as the
// material list does.
std::int32_t MaterialStreamGetSize(const Material* material) {
    std::int32_t size = kMaterialFixedBody + PluginRegistryGetDataChunksSize(MaterialRegistry(), material);
    if (material->texture != nullptr) {
        size += kChunkHeaderSize + TextureStreamGetSize(material->texture);
    }
    return size;
}

const Material* MaterialStreamWrite(const Material* material, Stream* stream) {
    // The flags word, the unused word and the textured word. The first two are stored as zero, and
    // the last tells the reader whether to look for a texture chunk.
    const std::int32_t words[3] = {0, 0, material->texture != nullptr ? 1 : 0};
    const float coefficients[3] = {material->surface.ambient, material->surface.specular, material->surface.diffuse};
    // The chain stops at the first failed write, which may leave part of a chunk in the stream.
    // Its order is the reader's order.
    const bool written =
        WriteChunkHeader(stream, ChunkTypeMaterial, static_cast<std::uint32_t>(MaterialStreamGetSize(material))) &&
        WriteChunkHeader(stream, ChunkTypeStruct, kMaterialStructSize) && WriteInt32(stream, words[0]) &&
        StreamWrite(stream, &material->color, kColorBytes) != nullptr && WriteInt32(stream, words[1]) &&
        WriteInt32(stream, words[2]) && StreamWriteReals(stream, coefficients, sizeof coefficients) != nullptr &&
        (material->texture == nullptr || TextureStreamWrite(material->texture, stream) != nullptr) &&
        PluginRegistryWriteDataChunks(MaterialRegistry(), stream, material) != nullptr;
    return written ? material : nullptr;
}

} // namespace engine
