#pragma once

#include "engine/world/sectors/World.h"

#include <string>

namespace modelkit {

// The default data set's engine world, 256 m square: rolling grass with a few hills, a road running north through
// the middle, houses beside it and trees about, the houses and trees taken from the kit's own models. Four world
// sectors under three plane sectors, pre-lit, with normals and one texture-coordinate set. The engine must be
// started with the world plugin; null when it runs out of memory.
engine::EngineWorld* MakeKitWorld();

// The world chunk the engine's writer makes of the world; empty when it fails.
std::string WorldFile(const engine::EngineWorld* world);

// The kit's world as the engine writes it (the engine started and stopped for it); empty when it fails.
std::string KitWorldFile();

// Where the world goes in the data set.
constexpr const char* kKitWorldName = "models/world/village.bsp";

} // namespace modelkit
