#pragma once

#include "world/file/WorldFileVersion.h"

#include <cstdint>
#include <vector>

#include <map>

class EnvironmentSettings;
class WorldFileStream;
class WorldStream;

// The world file's chunk types.
enum ChunkType : std::int32_t {
    ChunkOldHeader = 0,
    ChunkSkipped = 2,
    ChunkTexture = 4,
    ChunkSettings = 6,
    ChunkDivider = 8,
    ChunkEnd = 12,
    ChunkTerrainLogic = 13,
    ChunkTrees = 19,
    ChunkBuildings = 21,
    ChunkLights = 23,
    ChunkLand = 25,
    ChunkHeader = 27,
    ChunkModels = 29,
};

// The owner of one kind of chunk: it reads the payload, which ends at `payloadEnd` (where the end marker stands),
// field by field, and writes it back.
class WorldChunkOwner {
public:
    virtual ~WorldChunkOwner() = default;
    // False when the payload is refused; the reader then passes over the chunk by its size.
    virtual bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) = 0;
    virtual void WritePayload(WorldStream& stream) = 0;
    virtual std::int32_t PayloadSize() = 0;
};

// What the reader and the writer of a world file share: the stream and the settings (neither owned), and the
// writer's note of each chunk it wrote (its type and where the stream stood), which goes into no file.
class WorldFileChunks {
public:
    WorldFileChunks(WorldFileStream& stream, EnvironmentSettings* settings) : stream_(stream), settings_(settings) {}

    std::int32_t ChunkCount() const { return static_cast<std::int32_t>(chunkTypes_.size()); }
    std::int32_t ChunkTypeAt(std::int32_t index) const { return chunkTypes_[static_cast<std::size_t>(index)]; }
    std::int32_t ChunkPositionAt(std::int32_t index) const { return chunkPositions_[static_cast<std::size_t>(index)]; }
    // The chunks of `type` go to `owner`; a type without an owner is passed over by its size (or not written).
    void SetOwner(ChunkType type, WorldChunkOwner* owner) { owners_[type] = owner; }

protected:
    WorldFileStream& stream_;
    EnvironmentSettings* settings_;
    std::vector<std::int32_t> chunkTypes_;
    std::vector<std::int32_t> chunkPositions_;
    std::map<std::int32_t, WorldChunkOwner*> owners_;

    WorldChunkOwner* OwnerOf(std::int32_t type) const;
};

// Reads a world file's chunks into the environment's singletons.
class WorldFileReader : public WorldFileChunks {
public:
    using WorldFileChunks::WorldFileChunks;

    // Until the end chunk: true there. False at the end of the file, on a size below 0 or beyond the bytes left.
    // A chunk whose owner does not exist, or that its owner refuses, is passed over by its size.
    bool ReadChunks();

private:
    // One chunk after its type and size; false ends the loop.
    bool ReadChunk(std::int32_t type, std::int32_t size);
    bool SkipChunk(std::int32_t size);
    bool ReadEndMarker();
};

// Writes the world held in memory: header, settings, then land, terrain logic and lights (those that have an owner),
// every divider (when the divider chunk has an owner), then the end chunk. Trees, buildings and models have no
// writer.
class WorldFileWriter : public WorldFileChunks {
public:
    using WorldFileChunks::WorldFileChunks;

    bool WriteWorld();
    // A texture chunk: an int32 value and the land texture payload of `texture`. Nothing calls it in play.
    bool WriteTextureChunk(std::int32_t value, class ManagedTexture& texture);

private:
    void BeginChunk(std::int32_t type);
    void WriteOwnedChunk(ChunkType type);
};
