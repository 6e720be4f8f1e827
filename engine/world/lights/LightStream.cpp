/*
 * Reads and writes a light as a struct chunk of five floats and a packed word, followed by the
 * data of the light's plugins. LightStreamRead builds a live light from the record and brings
 * older cone values to the form used in memory, while LightStreamReadStruct hands the record back
 * as stored. Both look for the struct chunk directly, so the header of the light chunk around it
 * is not read here.
 */
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/lights/Light.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <cmath>

namespace engine {
namespace {

// Counts the struct's header and payload and the header of the plugin data. The light chunk's own
// header is left out, as its length covers only what follows it.
constexpr std::uint32_t kLightFixedBody = kChunkHeaderSize + kLightStructSize + kChunkHeaderSize;
// Struct chunks up to this version keep the tangent of the cone angle.
constexpr std::uint32_t kLastTangentConeVersion = 0x302FF;
constexpr std::uint32_t kFlagsMask = 0xFF;
constexpr std::uint32_t kTypeShift = 16;
constexpr std::int32_t kStructReals = 5;

// The 24 bytes of the struct, then whatever the chunk holds beyond them.
bool ReadStruct(Stream* stream, std::uint32_t length, LightStruct& record) {
    record = {};
    StructReader reader(stream, length);
    float reals[kStructReals] = {};
    std::int32_t word = 0;
    if (!reader.Reals(reals, kStructReals) || !reader.Int32(word) || !reader.SkipRest()) {
        return false;
    }
    record = {reals[0], reals[1], reals[2], reals[3], reals[4], static_cast<std::uint32_t>(word)};
    return true;
}

// Turns a tangent t into minus the cosine of the same angle: 0 gives -1, and 1 (45 degrees) gives
// about -0.707.
float ConeValueOf(float stored, std::uint32_t version) {
    if (version > kLastTangentConeVersion) {
        return stored;
    }
    return static_cast<float>(-1.0 / std::sqrt(static_cast<double>(stored) * stored + 1.0));
}

} // namespace

Stream* LightStreamReadStruct(Stream* stream, LightStruct* record, std::int32_t* size) {
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length) || !ReadStruct(stream, length, *record)) {
        return nullptr;
    }
    *size = static_cast<std::int32_t>(length + kChunkHeaderSize);
    return stream;
}

Light* LightStreamRead(Stream* stream) {
    std::uint32_t length = 0;
    std::uint32_t version = 0;
    LightStruct record{};
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length, &version)) {
        return nullptr;
    }
    // A longer struct would be a format this reader does not know.
    if (length != kLightStructSize) {
        RaiseWorldError(ErrorShortRead);
        return nullptr;
    }
    if (!ReadStruct(stream, length, record)) {
        return nullptr;
    }
    // Created only after the struct is read, so the failures above have nothing to free. Bits 16
    // to 23 hold the type and the low 8 the flags: 0x00050003 gives type 5 and flags 3.
    Light* light = LightCreate(static_cast<std::uint8_t>(record.flagsAndType >> kTypeShift));
    if (light == nullptr) {
        return nullptr;
    }
    light->object.flags = static_cast<std::uint8_t>(record.flagsAndType & kFlagsMask);
    light->radius = record.radius;
    // The record stores no alpha, so the light gets 1.
    const LightColor color{record.red, record.green, record.blue, 1.0f};
    LightSetColor(light, &color);
    light->coneValue = ConeValueOf(record.coneValue, version);
    if (PluginRegistryReadDataChunks(LightRegistry(), stream, light) == nullptr) {
        // The light already exists when its plugin data fails to read, so it is destroyed here.
        LightDestroy(light);
        return nullptr;
    }
    return light;
}

std::int32_t LightStreamGetSize(const Light* light) {
    return static_cast<std::int32_t>(kLightFixedBody) + PluginRegistryGetDataChunksSize(LightRegistry(), light);
}

const Light* LightStreamWrite(const Light* light, Stream* stream) {
    const float reals[kStructReals] = {light->radius, light->color.red, light->color.green, light->color.blue,
                                       light->coneValue};
    const auto word =
        static_cast<std::int32_t>((std::uint32_t{LightGetType(light)} << kTypeShift) | light->object.flags);
    // The chain stops at the first failed write, and what was written before it stays in the
    // stream. The cone value goes out as held in memory, without a tangent.
    const bool written =
        WriteChunkHeader(stream, ChunkTypeLight, static_cast<std::uint32_t>(LightStreamGetSize(light))) &&
        WriteChunkHeader(stream, ChunkTypeStruct, kLightStructSize) &&
        StreamWriteReals(stream, reals, sizeof reals) != nullptr && WriteInt32(stream, word) &&
        PluginRegistryWriteDataChunks(LightRegistry(), stream, light) != nullptr;
    return written ? light : nullptr;
}

} // namespace engine
