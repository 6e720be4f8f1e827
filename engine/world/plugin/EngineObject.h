#pragma once

#include <cstdint>

namespace engine {

// The header of the world's records that hang on no frame of their own (worlds, clumps, geometries).
struct EngineObject {
    std::uint8_t type;
    std::uint8_t subType;
    std::uint8_t flags;
    std::uint8_t privateFlags;
    void* parent;
};

enum WorldObjectType : std::uint8_t {
    ObjectTypeAtomic = 1,
    ObjectTypeClump = 2,
    ObjectTypeWorld = 7,
    ObjectTypeGeometry = 8,
};

} // namespace engine
