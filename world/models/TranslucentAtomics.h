#pragma once

#include <cstdint>

namespace engine {
struct Atomic;
struct Clump;
} // namespace engine

// Placed models' translucent atomics are not drawn while the engine renders the world but gathered, farthest first,
// and drawn after it; the same drawing callback hides tree levels of detail (frames tagged 22000 + band) outside their
// distance band. All of it only while translucent sorting is on.

void RegisterAllAtomicsTranslucent(engine::Clump* clump);
// Registers the atomics whose vertex colours, material colours or textures carry alpha.
void RegisterTranslucentAtomics(engine::Clump* clump);
// Every atomic of the clump draws through the sorting callback (a non-zero switch) or the pass-through one. The
// engine's own callback is kept from the first atomic changed.
void InstallSortedDrawing(engine::Clump* clump, std::int32_t sortSwitch);
engine::Atomic* SortedAtomicRenderCallback(engine::Atomic* atomic);
engine::Atomic* PassThroughAtomicRenderCallback(engine::Atomic* atomic);
// Draws what the world render gathered, farthest first, and empties the gathering.
void FreeTranslucentAtomics();
// Whether a tree level of detail of `band` shows at the squared distance.
bool TreeLodVisible(float distanceSquared, std::int32_t band);

// A destroyed clump's atomics leave the list, so a later atomic at a reused address is not taken for translucent;
// the list, and the drawing taken from the first model, also empty with the world.
void UnregisterTranslucentAtomics(engine::Clump* clump);
void ClearTranslucentAtomics();
bool IsRegisteredTranslucent(const engine::Atomic* atomic);
// The gathered atomics, farthest first, for the frame's checks.
std::int32_t SortedTranslucentCount();
const engine::Atomic* SortedTranslucentAt(std::int32_t index);
