#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/world/atomic/Atomic.h"

namespace engine {

// Scales the geometry of every atomic of the clump so that its bounding sphere's diameter becomes `size`. The
// geometries themselves change, so every atomic sharing one changes too; a geometry of no extent stays as it is.
void ScaleClumpAtomics(Clump* clump, float size);

// The first atomic of the clump that sits on the parent of the atomic's frame, or null.
Atomic* FindAtomicOnParentFrame(Clump* clump, Atomic* atomic);
// From the clump's first atomic up through the atomics on the parent frames: the last one reached.
Atomic* FindTopAtomic(Clump* clump);

// Whether a's frame is b's frame or one above it; false when either has no frame.
bool IsFrameAncestorOf(const FramedObject* a, const FramedObject* b);
// Whether a's frame is the parent of b's frame.
bool IsOnChildFrame(const FramedObject* a, const FramedObject* b);
bool FrameIsAncestorOf(const EngineFrame* frame, const FramedObject* b);
bool FrameIsParentOf(const EngineFrame* frame, const FramedObject* b);

} // namespace engine
