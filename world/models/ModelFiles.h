#pragma once

#include <cstdint>

namespace engine {
struct Clump;
struct StreamMemory;
} // namespace engine

// Models come as the engine's chunked stream: any chunks, then the clump chunk. The caller owns the clump and
// destroys it with ClumpDestroy.

// Null when the file cannot be opened, holds no clump chunk or its clump cannot be read; `streamSize` receives the
// clump's stream size only when one was read.
engine::Clump* read_dff_file(const char* path, std::int32_t* streamSize);
// The same over a model image in memory. Unless `keep` is set, the block's bytes are freed (EngineFree) and its start
// cleared afterwards, whether a clump was read or not.
engine::Clump* read_dff_from_memory(engine::StreamMemory* block, std::uint8_t keep);
