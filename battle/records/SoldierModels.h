#pragma once

#include <cstddef>

namespace engine {
struct Animation;
} // namespace engine

namespace battle {

class soldier;

// The engine objects that draw a soldier are his: freeing him frees them.

void destroy_animation(engine::Animation*& animation);
// The wrapper's clump unloaded; its animation freed unless he still keeps it as his previous one.
void release_wrapper(soldier& member, std::size_t index);
void release_blend_hierarchies(soldier& member);
// His three model wrappers, their animations and the blend hierarchies.
void free_unit_models(soldier& member);

} // namespace battle
