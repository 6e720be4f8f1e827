#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/world/lights/Light.h"
#include "engine/world/sectors/World.h"

#include <string>
#include <vector>

namespace modelkit {

// The default data set's engine world, 256 m square: rolling grass with a few hills, a road running north through
// the middle, houses beside it and trees about, the houses and trees taken from the kit's own models. Four world
// sectors under three plane sectors, pre-lit, with normals and one texture-coordinate set. The engine must be
// started with the world plugin; null when it runs out of memory.
engine::EngineWorld* MakeKitWorld();

// The world chunk the engine's writer makes of the world; empty when it fails.
std::string WorldFile(const engine::EngineWorld* world);

// The world's lights: a soft ambient light, the sun low in the south-west and a lamp at each end of the road, each
// on a frame of its own under one root frame, all in the world. Empty when the engine runs out.
struct KitLights {
    engine::EngineFrame* root = nullptr;
    std::vector<engine::Light*> lights;
};
KitLights AddKitLights(engine::EngineWorld* world);
// Takes the lights out of the world and destroys them with their frames.
void RemoveKitLights(engine::EngineWorld* world, KitLights& lights);

// The world chunk followed by its lights: the frame-list chunk of their frames, then one light chunk per frame after
// the root, in order. Empty when it fails.
std::string WorldSceneFile(const engine::EngineWorld* world, const KitLights& lights);
// The kit's world with its lights as the engine writes them (the engine started and stopped for it); empty when it
// fails.
std::string KitWorldFile();

// Where the world goes in the data set.
constexpr const char* kKitWorldName = "models/world/village.bsp";

} // namespace modelkit
