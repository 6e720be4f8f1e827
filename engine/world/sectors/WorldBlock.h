#pragma once

#include "engine/world/sectors/World.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// A collision block holds at most this many bytes, in the stream and in memory.
constexpr std::uint32_t kCollisionBlockSize = 384;

// What a stream-read world's one block has left while its sectors are read: records are carved from the front at
// pointer alignment, arrays from the back. The counts tell what was carved, so that the world's totals can be held
// against what its sectors really hold.
struct WorldBlockCursor {
    std::byte* front;
    std::byte* back;
    std::int32_t depth; // plane sectors above the one being read
    std::uint32_t planeSectors;
    std::uint32_t worldSectors;
    std::uint64_t vertices;
    std::uint64_t triangles;
    std::uint64_t collisionBytes;
};

// The bytes a record takes in the block.
std::uint64_t WorldBlockRecordSize(std::uint64_t size);
// Null, recording a format error, when what remains of the block cannot hold it.
void* WorldBlockCarveRecord(WorldBlockCursor* cursor, std::uint64_t size);
void* WorldBlockCarveArray(WorldBlockCursor* cursor, std::uint64_t size);

// The texture-coordinate sets the world flags name: bits 16 to 23 when not zero, else 2 or 1 by the texture flags.
std::int32_t WorldStreamTexCoordSets(std::uint32_t worldFlags);
// The bytes a sector vertex takes, in the stream and in the block, under these flags.
std::uint32_t WorldSectorVertexBytes(std::uint32_t worldFlags, std::int32_t texCoordSets);
// The bytes a collision block of this used size takes, in the block and in the world's total.
std::uint32_t WorldCollisionBlockBytes(std::uint32_t used);

// Gives up the sectors of a tree read into a block (their plugin data and mesh headers); the block stays.
void WorldBlockReleaseTree(Sector* root);

} // namespace engine
