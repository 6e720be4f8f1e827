/*
 * Reads a clump out of a chunked stream, opened over a file or over a memory block. Both readers
 * share ReadClumpChunk and close the stream before they return, whether or not it gave a clump.
 * The memory reader can also release the block it read from.
 */
#include "world/models/ModelFiles.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/ClumpStream.h"
#include "world/WorldDebug.h"

namespace {

engine::Clump* ReadClumpChunk(engine::Stream* stream) {
    // The search moves the stream past other chunks and leaves it at the clump's data, where
    // ClumpStreamRead has to start.
    if (engine::StreamFindChunk(stream, engine::ChunkTypeClump, nullptr, nullptr) == 0) {
        return nullptr;
    }
    return engine::ClumpStreamRead(stream);
}

} // namespace

engine::Clump* read_dff_file(const char* path, std::int32_t* streamSize) {
    WorldDebug("Attempting to read dff file: %s\n", path);
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeFileName, engine::StreamAccessRead, path);
    if (stream == nullptr) {
        return nullptr;
    }
    engine::Clump* clump = ReadClumpChunk(stream);
    if (clump != nullptr && streamSize != nullptr) {
        *streamSize = engine::ClumpStreamGetSize(clump);
    }
    engine::StreamClose(stream, nullptr);
    return clump;
}

engine::Clump* read_dff_from_memory(engine::StreamMemory* block, std::uint8_t keep) {
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessRead, block);
    if (stream == nullptr) {
        return nullptr;
    }
    engine::Clump* clump = ReadClumpChunk(stream);
    // The stream reads from the block's bytes, so it is closed before they are freed.
    engine::StreamClose(stream, nullptr);
    if (keep == 0 && block->start != nullptr) {
        engine::EngineFree(block->start);
        // Clearing the start tells the owner the bytes are gone and keeps a second call from
        // freeing them again.
        block->start = nullptr;
    }
    return clump;
}
