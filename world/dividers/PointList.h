#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>

class WorldStream;

// One point of a divider's path with the vectors the path picker worked out for it.
struct PathPoint {
    engine::Vector3 up{0.0f, 0.0f, 0.0f};
    engine::Vector3 right{0.0f, 0.0f, 0.0f};
    engine::Vector3 left{0.0f, 0.0f, 0.0f};
    engine::Vector3 direction{0.0f, 0.0f, 0.0f};
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    // Its line in the line overlay, -1 when none.
    std::int32_t lineIndex = -1;
};

struct PointList {
    static constexpr std::int32_t kMaxPoints = 256;
    // Five float triples a point in a file.
    static constexpr std::int32_t kFileBytesPerPoint = 60;

    std::int32_t count = 0;
    std::array<PathPoint, kMaxPoints> points{};

    // The count and then each point's up, right, left, direction and position. False, with an empty list, for a
    // count outside 0..256, one the stream cannot hold, or a short read.
    bool Read(WorldStream& stream);
    void Write(WorldStream& stream) const;
};
