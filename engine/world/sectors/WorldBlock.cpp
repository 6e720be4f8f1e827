/*
 * Shares out the single block of a stream-read world and works out the sizes that go into it.
 * Records grow up from the front and arrays down from the back, so the block is full when the two
 * ends meet.
 */
#include "engine/world/sectors/WorldBlock.h"

#include "engine/core/plugin/PluginRegistry.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/sectors/WorldStream.h"

namespace engine {
namespace {

constexpr std::uint64_t kRecordAlignment = alignof(std::max_align_t);
constexpr std::uint32_t kArrayAlignment = 4;
constexpr std::uint32_t kPositionBytes = sizeof(Vector3);
constexpr std::uint32_t kPackedNormalBytes = 4;
constexpr std::uint32_t kPreLitBytes = sizeof(Rgba);
constexpr std::uint32_t kTexCoordBytes = sizeof(TexCoords);

} // namespace

// Rounds up to the next multiple of the alignment, a power of two: with 16, a size of 100 takes
// 112.
std::uint64_t WorldBlockRecordSize(std::uint64_t size) {
    return (size + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
}

void* WorldBlockCarveRecord(WorldBlockCursor* cursor, std::uint64_t size) {
    const std::uint64_t taken = WorldBlockRecordSize(size);
    if (taken > static_cast<std::uint64_t>(cursor->back - cursor->front)) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    void* record = cursor->front;
    cursor->front += taken;
    return record;
}

// Nothing is rounded here, so sizes must be whole words for the next array to stay word-aligned.
// With the back at offset 1000, 24 bytes start at 976.
void* WorldBlockCarveArray(WorldBlockCursor* cursor, std::uint64_t size) {
    if (size > static_cast<std::uint64_t>(cursor->back - cursor->front)) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    cursor->back -= size;
    return cursor->back;
}

std::int32_t WorldStreamTexCoordSets(std::uint32_t worldFlags) {
    // An explicit count overrides the texture flags: 0x00030000 gives 3 sets whatever they say.
    const std::uint32_t counted = (worldFlags >> kTexCoordSetsShift) & kTexCoordSetsMask;
    if (counted != 0) {
        return static_cast<std::int32_t>(counted);
    }
    if ((worldFlags & WorldTextured2) != 0) {
        return 2;
    }
    return (worldFlags & WorldTextured) != 0 ? 1 : 0;
}

// With 12-byte positions, 4-byte colours and 8-byte coordinates, a vertex with normals, colours
// and two sets takes 12 + 4 + 4 + 16 = 36 bytes.
std::uint32_t WorldSectorVertexBytes(std::uint32_t worldFlags, std::int32_t texCoordSets) {
    return kPositionBytes + ((worldFlags & WorldNormals) != 0 ? kPackedNormalBytes : 0) +
           ((worldFlags & WorldPreLit) != 0 ? kPreLitBytes : 0) +
           kTexCoordBytes * static_cast<std::uint32_t>(texCoordSets);
}

// Rounds up to whole words: 13 becomes 16, and 16 stays.
std::uint32_t WorldCollisionBlockBytes(std::uint32_t used) {
    return (used + kArrayAlignment - 1) & ~(kArrayAlignment - 1);
}

// A null root is fine: the walk then visits nothing.
void WorldBlockReleaseTree(Sector* root) {
    ForEachWorldSector(root, [](WorldSector* sector) {
        if (sector->meshHeader != nullptr) {
            MeshHeaderDestroy(sector->meshHeader);
            sector->meshHeader = nullptr;
        }
        PluginRegistryDeinitObject(WorldSectorRegistry(), sector);
        return true;
    });
}

} // namespace engine
