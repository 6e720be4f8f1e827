#pragma once

#include "world/file/WorldFileChunks.h"

// Each divider chunk of a world file makes one divider. The writer puts every divider in its own chunk.
class DividerChunk : public WorldChunkOwner {
public:
    // False, making no divider, for a payload that cannot be right.
    bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) override;
    void WritePayload(WorldStream& /*stream*/) override {}
    std::int32_t PayloadSize() override { return 0; }
};
