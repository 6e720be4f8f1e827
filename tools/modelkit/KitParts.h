#pragma once

#include "engine/world/atomic/Atomic.h"

#include <vector>

namespace modelkit {

// A box of a model: on `frame`, its half extents around `centre`, textured by the named picture. Its colour shows
// only on a clump that TintParts tints.
struct Part {
    engine::EngineFrame* frame;
    engine::Vector3 centre;
    engine::Vector3 half;
    const char* texture;
    engine::Rgba color;
};

// A material textured by the picture of that name, in that colour.
engine::Material* TexturedMaterial(const char* texture, engine::Rgba color);
// Hangs an atomic of the geometry on the frame; the atomic takes its own reference.
engine::Atomic* AddGeometryAtomic(engine::Clump* clump, engine::EngineFrame* frame, engine::Geometry* geometry);

// A new unturned frame at `offset` from its parent (none: a root).
engine::EngineFrame* FrameAt(engine::EngineFrame* parent, const engine::Vector3& offset);
// A clump on the root frame with one box atomic a part, the first part's atomic added first. Null, the frames
// destroyed, when the engine runs out of objects.
engine::Clump* Assemble(engine::EngineFrame* root, const std::vector<Part>& parts);
// The same with one geometry, the box of `box` (its frame unused), shared by an atomic on each frame.
engine::Clump* AssembleShared(engine::EngineFrame* root, const std::vector<engine::EngineFrame*>& frames,
                              const Part& box);

// Every part of the clump shows its picture times its colour, as a side's marking shows over a shared picture.
void TintParts(engine::Clump* clump);

} // namespace modelkit
