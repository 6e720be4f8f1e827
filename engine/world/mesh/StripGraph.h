#pragma once

#include "engine/core/base/EngineBuffer.h"
#include "engine/world/mesh/Mesh.h"

#include <cstdint>

namespace engine {

// The triangles of one material with their neighbours, as the strip builders walk them.

struct StripEdge;

struct StripTriangle {
    const std::uint16_t* vertex; // the three corners as stored
    StripEdge* edges[3];         // corners (0, 1), (1, 2) and (2, 0)
    StripTriangle* next;         // in its degree bucket
    StripTriangle* previous;
    std::uint32_t trialStamp; // marked by the trial walk of this stamp
    bool used;                // placed in an emitted strip
    std::uint8_t degree;      // unused neighbours
};

// An edge as its first triangle walks it; the second triangle walks it the other way.
struct StripEdge {
    std::uint16_t from;
    std::uint16_t to;
    StripTriangle* first;
    StripTriangle* second;
    StripEdge* olderUnpaired; // the next older edge from -> to still without a second triangle
};

// Trial walks try a strip without placing anything; final walks place its triangles.
enum class StripMode { Trial, Final };

constexpr std::int32_t kStripBuckets = 4;

class StripGraph {
public:
    // Pairs the edges: a triangle's edge meets the most recent unpaired edge walked the other way. False when
    // memory runs out.
    bool Build(const MeshBuildTriangle* const* triangles, std::uint32_t count);

    std::uint32_t Count() const { return count_; }
    // The head of the unused triangles of a degree, null when there is none.
    StripTriangle* Bucket(std::int32_t degree) const { return buckets_[degree]; }

    // Every trial mark becomes the triangle's used mark.
    void ResetTrial() { ++trialStamp_; }
    bool Marked(const StripTriangle* triangle, StripMode mode) const {
        return triangle->used || (mode == StripMode::Trial && triangle->trialStamp == trialStamp_);
    }
    // Final: places the triangle, lowering the degree of each unused neighbour.
    void Mark(StripTriangle* triangle, StripMode mode);
    // The unmarked triangle across the edge (its first before its second), or null.
    StripTriangle* Across(const StripEdge* edge, StripMode mode) const;
    bool LeadsOn(const StripEdge* edge, StripMode mode) const { return Across(edge, mode) != nullptr; }

private:
    struct Slot {
        std::uint32_t key;
        bool taken;
        StripEdge* unpaired; // the newest edge of this key without a second triangle
    };

    Slot& Find(std::uint16_t from, std::uint16_t to);
    void Unlink(StripTriangle* triangle);
    void PushFront(StripTriangle* triangle);

    EngineBuffer<StripTriangle> triangles_;
    EngineBuffer<StripEdge> edges_;
    EngineBuffer<Slot> slots_;
    std::uint32_t count_ = 0;
    StripTriangle* buckets_[kStripBuckets] = {};
    std::uint32_t trialStamp_ = 0;
};

} // namespace engine
