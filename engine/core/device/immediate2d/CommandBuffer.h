#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Replays one recorded entry from its payload.
using CommandReplay = void (*)(void* payload);

// A frame's recorded drawing commands: entries of a replay function and its payload, packed in one block that grows
// to the frame's need and shrinks lazily, at most once every 64 resets.
struct CommandBuffer {
    std::byte* data;
    std::size_t capacity;
    std::size_t used;
    std::size_t* offsets; // of each entry in `data`
    std::size_t offsetCapacity;
    std::size_t count;
    std::int32_t resets; // 0 to 63
    std::size_t peak;    // the most bytes used since the last shrink check
};

// Null, with ErrorOutOfMemory, when memory runs out.
CommandBuffer* CommandBufferCreate();
void CommandBufferDestroy(CommandBuffer* buffer);
// Room for `payloadBytes` after the replay function, aligned for any record; null with ErrorOutOfMemory when the
// block cannot grow.
void* CommandBufferAppend(CommandBuffer* buffer, std::size_t payloadBytes, CommandReplay replay);
enum ReplayOrder : std::int32_t {
    ReplayOrderRecorded = 1,
    ReplayOrderNewestFirst = 2,
};

// Entries in recording order (ReplayOrderRecorded) or newest first (any other order).
void CommandBufferReplay(const CommandBuffer* buffer, std::int32_t order);
void CommandBufferReset(CommandBuffer* buffer);

} // namespace engine
