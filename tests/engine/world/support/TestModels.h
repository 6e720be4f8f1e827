#pragma once

#include "engine/world/atomic/Atomic.h"

#include <initializer_list>

namespace enginetest {

// A small model for the stream tests and the fuzz seeds: a root frame and a child, a textured, pre-lit, lit
// geometry of two materials (one translucent) with normals and two morph targets on the root, and one plain
// geometry shared by two atomics on the child. The engine must be started with the world plugin.
engine::Clump* MakeTestModel();

// A geometry with `vertices` vertices on a ring and a fan of triangles, materials given by triangle in turn.
engine::Geometry* MakeRingGeometry(std::int32_t vertices, std::uint32_t flags,
                                   std::initializer_list<engine::Material*> materials);

} // namespace enginetest
