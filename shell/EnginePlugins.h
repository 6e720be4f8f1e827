#pragma once

#include <cstdint>
#include <span>

namespace shell {

// One engine plugin in the order of attachment; `required` ones end the attachment when they fail.
struct EnginePlugin {
    const char* name;
    bool (*attach)();
    bool required;
};

// The engine's plugins in their fixed order, which fixes where each one's data sits in the extended objects and the
// order of their extension chunks: random numbers, the world, splines, collision, hierarchical animation, level of
// detail, user data and the game's name plugin, as far as the engine has them.
std::span<const EnginePlugin> EnginePlugins();
// Between the engine's initialisation and its opening. 1 when every required plugin attached; the first failure
// returns 0 at once and leaves those attached so far in place.
std::int32_t AttachEnginePlugins(std::span<const EnginePlugin> plugins = EnginePlugins());

} // namespace shell
