#pragma once

#include "engine/core/math/BBox.h"

#include <vector>

namespace enginetest {

// A box around everything the world tests place.
inline constexpr float kFar = 1000.0f;
inline constexpr engine::BBox kEverywhere{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};

// What an engine walk visits, in its order: `walk` is called with a callback that collects each object and the
// callback's data.
template <typename T, typename Walk>
std::vector<T*> Collect(Walk walk) {
    std::vector<T*> visited;
    walk(
        [](T* object, void* data) {
            static_cast<std::vector<T*>*>(data)->push_back(object);
            return object;
        },
        &visited);
    return visited;
}

} // namespace enginetest
