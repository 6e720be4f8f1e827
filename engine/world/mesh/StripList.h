#pragma once

#include "engine/core/base/EngineBuffer.h"

#include <cstdint>

namespace engine {

// A sequence of vertex indices with a fixed room; an append beyond it is refused and remembered.
struct StripIndices {
    std::uint16_t* indices = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
    bool overflowed = false;

    void Append(std::uint16_t index) {
        if (count < capacity) {
            indices[count++] = index;
        } else {
            overflowed = true;
        }
    }
    std::uint16_t FromEnd(std::uint32_t back) const { return indices[count - 1 - back]; }
};

// The strips emitted for one material, newest first, their indices kept in one pool.
class StripList {
public:
    struct Strip {
        std::uint32_t first; // in the pool
        std::uint32_t count;
        std::int32_t next; // the next older strip still in the list, -1 at the end
    };

    // Room for `strips` strips of `indices` indices in all. False when memory runs out.
    bool Reserve(std::uint32_t strips, std::uint32_t indices);

    // A new strip at the head holds the indices appended between these two.
    void Begin();
    void Append(std::uint16_t index) { pool_.Append(index); }
    void End();
    bool Overflowed() const { return pool_.overflowed || strips_.size() < made_; }

    std::int32_t Head() const { return head_; }
    const Strip& At(std::int32_t strip) const { return strips_[static_cast<std::uint32_t>(strip)]; }
    std::uint16_t Index(std::int32_t strip, std::uint32_t i) const { return pool_.indices[At(strip).first + i]; }
    // Takes a strip out of the list.
    void Remove(std::int32_t strip);
    // The indices of every strip still listed.
    std::uint32_t TotalIndices() const;

private:
    EngineBuffer<Strip> strips_;
    EngineBuffer<std::uint16_t> storage_;
    StripIndices pool_;
    std::uint32_t made_ = 0;
    std::int32_t head_ = -1;
};

} // namespace engine
