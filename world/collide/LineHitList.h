#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>

class Collideable;

struct LineHit {
    Collideable* object;
    engine::Vector3 point;
};

// Every point where one line query met something, in the order the objects found them; valid until the next
// query. A query that finds more than the list holds keeps the first ones and says so once in the debug output.
class LineHitList {
public:
    static constexpr std::int32_t kCapacity = 500;

    void Clear() {
        count_ = 0;
        overflowReported_ = false;
    }
    // False, keeping nothing, when the list is full.
    bool Add(Collideable* object, const engine::Vector3& point);
    std::int32_t Count() const { return count_; }
    const LineHit& operator[](std::int32_t index) const { return hits_[static_cast<std::size_t>(index)]; }

private:
    std::array<LineHit, kCapacity> hits_{};
    std::int32_t count_ = 0;
    bool overflowReported_ = false;
};

// The one list the line queries fill.
inline LineHitList TheLineHitList;
