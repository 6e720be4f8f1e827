/*
 * Reads struct bodies while counting down two limits, what the chunk still holds and what the
 * stream can still give. The typed readers go through Words, which checks the count, reads the
 * bytes and then converts little-endian words in place. Failures are recorded as short reads.
 */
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
    // UINT64_MAX stands for a stream that cannot tell how much is left, so it is not counted down.
    available_ -= available_ == UINT64_MAX ? 0 : length;
    return true;
}

bool StructReader::Int32(std::int32_t& value) {
    return Int32s(&value, 1);
}

bool StructReader::Words(void* records, std::uint32_t count, std::uint32_t size, std::uint32_t wordSize) {
    // Holds comes first because it also keeps count * size from wrapping: 0x40000001 records of 4
    // bytes would otherwise come out as 4 bytes.
    if (!Holds(count, size) || !Bytes(records, count * size)) {
        RaiseWorldError(ErrorShortRead);
        return false;
    }
    if (wordSize == sizeof(std::uint16_t)) {
        EndianFromLittle16(records, std::size_t{count} * size);
    } else {
        EndianFromLittle32(records, std::size_t{count} * size);
    }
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
