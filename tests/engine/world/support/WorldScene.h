#pragma once

#include "engine/world/atomic/Atomic.h"
#include "engine/world/sectors/World.h"

#include <cstdint>

namespace enginetest {

// Where the tests' scenes stand before the rig's camera (on the origin, looking along +z, its right is -x): quads
// `kHalf` from centre to side at depth `kDepth`, centred at x = 2.5, 0 and -2.5, show around these columns of its
// frame, on its middle row; the frame is cleared to `kClear` first.
namespace scene {
inline constexpr std::uint32_t kClear = 0xFF202020;
inline constexpr float kDepth = 5.0f;
inline constexpr float kHalf = 1.0f;
inline constexpr std::int32_t kLeftX = 256;
inline constexpr std::int32_t kMiddleX = 512;
inline constexpr std::int32_t kRightX = 768;
inline constexpr std::int32_t kCentreY = 384;
} // namespace scene

// A flat quad facing the camera of the rig (which looks along +z from the origin): centred at (x, y, z), `half`
// from its centre to each side, normal (0, 0, -1), texture coordinates 0 to 1, its pre-lit colour on every vertex
// when the flags ask for one, its two triangles of one material.
engine::Geometry* MakeFacingQuad(float x, float y, float z, float half, std::uint32_t flags, engine::Rgba preLit,
                                 engine::Material* material);

// A clump with one atomic of the geometry (its reference taken), on a frame of its own at the origin, which
// ClumpDestroy takes with it.
engine::Clump* MakeSingleClump(engine::Geometry* geometry);

// A world of one sector holding a quad as `MakeFacingQuad` makes it, with the world's flags and material.
engine::EngineWorld* MakeQuadWorld(float x, float y, float z, float half, std::uint32_t flags, engine::Rgba preLit,
                                   engine::Material* material);

} // namespace enginetest
