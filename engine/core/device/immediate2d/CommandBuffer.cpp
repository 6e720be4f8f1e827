/*
 * Records calls for later: each entry holds a replay function and its payload back to back in one
 * growing block, and a separate array holds the entries' offsets. Append returns the payload for
 * the caller to fill, Replay calls the functions in either order, and Reset empties the buffer
 * while keeping memory for the next round.
 */
#include "engine/core/device/immediate2d/CommandBuffer.h"

#include "engine/core/base/EngineMemoryFunctions.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kOffsetGrowth = 5;
constexpr std::int32_t kResetsPerShrinkCheck = 64;

constexpr std::size_t RoundUp(std::size_t bytes) {
    // Works because the alignment is a power of two: with 16, 20 bytes become (20 + 15) & ~15 =
    // 32.
    return (bytes + kAlignment - 1) & ~(kAlignment - 1);
}

constexpr std::size_t kHeaderSize = RoundUp(sizeof(CommandReplay));

} // namespace

CommandBuffer* CommandBufferCreate() {
    return static_cast<CommandBuffer*>(EngineCalloc(1, sizeof(CommandBuffer)));
}

void CommandBufferDestroy(CommandBuffer* buffer) {
    EngineFree(buffer->data);
    EngineFree(buffer->offsets);
    EngineFree(buffer);
}

void* CommandBufferAppend(CommandBuffer* buffer, std::size_t payloadBytes, CommandReplay replay) {
    const std::size_t size = kHeaderSize + RoundUp(payloadBytes);
    if (buffer->used + size > buffer->capacity) {
        // The block may move when it grows, so payload pointers from earlier appends must not be
        // used after this. The result goes to a local first, so a failure does not overwrite the
        // old pointer.
        auto* data = static_cast<std::byte*>(EngineRealloc(buffer->data, buffer->used + size));
        if (data == nullptr) {
            return nullptr;
        }
        buffer->data = data;
        buffer->capacity = buffer->used + size;
    }
    if (buffer->count == buffer->offsetCapacity) {
        const std::size_t capacity = buffer->offsetCapacity + kOffsetGrowth;
        auto* offsets = static_cast<std::size_t*>(EngineRealloc(buffer->offsets, capacity * sizeof(std::size_t)));
        if (offsets == nullptr) {
            return nullptr;
        }
        buffer->offsets = offsets;
        buffer->offsetCapacity = capacity;
    }
    std::byte* entry = buffer->data + buffer->used;
    std::memcpy(entry, &replay, sizeof replay);
    // The entry counts from here on, once both arrays have room, so a failed append leaves the
    // recorded entries as they were. Offsets are stored rather than pointers because the block may
    // move.
    buffer->offsets[buffer->count++] = buffer->used;
    buffer->used += size;
    return entry + kHeaderSize;
}

void CommandBufferReplay(const CommandBuffer* buffer, std::int32_t order) {
    for (std::size_t i = 0; i < buffer->count; ++i) {
        const std::size_t index = order == ReplayOrderRecorded ? i : buffer->count - 1 - i;
        std::byte* entry = buffer->data + buffer->offsets[index];
        CommandReplay replay = nullptr;
        std::memcpy(&replay, entry, sizeof replay);
        replay(entry + kHeaderSize);
    }
}

void CommandBufferReset(CommandBuffer* buffer) {
    if (buffer->used > buffer->peak) {
        buffer->peak = buffer->used;
    }
    buffer->resets = (buffer->resets + 1) % kResetsPerShrinkCheck;
    // Shrunk only when more than a third of the block stayed empty over the last 64 frames.
    if (buffer->resets == 0) {
        // With a capacity of 1000, a peak of 600 gives 900 and shrinks the block to 600, while 700
        // gives 1050 and keeps it.
        if (buffer->peak + buffer->peak / 2 < buffer->capacity) {
            if (buffer->peak == 0) {
                EngineFree(buffer->data);
                buffer->data = nullptr;
                buffer->capacity = 0;
            } else if (auto* data = static_cast<std::byte*>(EngineRealloc(buffer->data, buffer->peak))) {
                buffer->data = data;
                buffer->capacity = buffer->peak;
            }
        }
        buffer->peak = 0;
    }
    buffer->count = 0;
    buffer->used = 0;
}

} // namespace engine
