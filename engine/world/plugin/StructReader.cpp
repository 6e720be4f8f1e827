#include "engine/world/plugin/StructReader.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Endian.h"
#include "engine/world/plugin/WorldPluginIds.h"

namespace engine {

StructReader::StructReader(Stream* stream, std::uint32_t length)
    : stream_(stream), remaining_(length), available_(StreamBytesLeft(stream)) {}

bool StructReader::Bytes(void* buffer, std::uint32_t length) {
    if (length > remaining_ || StreamRead(stream_, buffer, length) != length) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    remaining_ -= length;
    available_ -= available_ == UINT64_MAX ? 0 : length;
    return true;
}

bool StructReader::Int32(std::int32_t& value) {
    return Int32s(&value, 1);
}

bool StructReader::Int32s(std::int32_t* values, std::uint32_t count) {
    if (!Holds(count, sizeof(std::int32_t)) || !Bytes(values, count * sizeof(std::int32_t))) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    EndianFromLittle32(values, count * sizeof(std::int32_t));
    return true;
}

bool StructReader::Reals(float* values, std::uint32_t count) {
    if (!Holds(count, sizeof(float)) || !Bytes(values, count * sizeof(float))) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    RealsFromLittleEndian(values, count * sizeof(float));
    return true;
}

bool StructReader::Uint16s(std::uint16_t* values, std::uint32_t count) {
    if (!Holds(count, sizeof(std::uint16_t)) || !Bytes(values, count * sizeof(std::uint16_t))) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    EndianFromLittle16(values, count * sizeof(std::uint16_t));
    return true;
}

bool StructReader::SkipRest() {
    if (remaining_ > 0 && StreamSkip(stream_, remaining_) == nullptr) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    remaining_ = 0;
    return true;
}

bool FindWorldChunk(Stream* stream, std::uint32_t type, std::uint32_t* length, std::uint32_t* version) {
    if (StreamFindChunk(stream, type, length, version) == 0) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    return true;
}

} // namespace engine
