#pragma once

#include "engine/world/atomic/Atomic.h"
#include "engine/world/sectors/World.h"

#include <cstdint>

namespace enginetest {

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
