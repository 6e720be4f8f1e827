#pragma once

#include "engine/world/toolkits/collision/Collision.h"

namespace engine {

// The geometry's and the world sector's stream callbacks: n leaves, m map entries, the branches, the leaves and
// the map, each value a 32-bit word. A chunk is read only when it is a whole tree over the owner's triangles.
Stream* GeometryCollisionStreamRead(Stream* stream, std::uint32_t length, void* geometry, std::int32_t offset,
                                    std::int32_t size);
Stream* WorldSectorCollisionStreamRead(Stream* stream, std::uint32_t length, void* sector, std::int32_t offset,
                                       std::int32_t size);
Stream* CollisionStreamWrite(Stream* stream, std::uint32_t length, const void* owner, std::int32_t offset,
                             std::int32_t size);
std::int32_t CollisionStreamGetSize(const void* owner, std::int32_t offset, std::int32_t size);

inline CollisionData*& CollisionDataAt(const void* owner, std::int32_t offset) {
    return *reinterpret_cast<CollisionData**>(static_cast<std::byte*>(const_cast<void*>(owner)) + offset);
}

} // namespace engine
