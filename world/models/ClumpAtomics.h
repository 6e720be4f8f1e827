#pragma once

#include "engine/world/atomic/Atomic.h"

#include <vector>

// The clump's atomics in the engine's order, for walks that must not hand a callback through a void pointer.
inline std::vector<engine::Atomic*> ClumpAtomics(engine::Clump* clump) {
    std::vector<engine::Atomic*> atomics;
    engine::ClumpForAllAtomics(
        clump,
        [](engine::Atomic* atomic, void* data) {
            static_cast<std::vector<engine::Atomic*>*>(data)->push_back(atomic);
            return atomic;
        },
        &atomics);
    return atomics;
}
