#pragma once

#include <cstdint>

namespace engine {

struct EngineWorld;
struct Light;
struct WorldSector;

// Registers the world's plugin on lights (its world, and the light's own synchronisation saved behind the hook
// that ties local lights to the sectors they reach).
std::int32_t LightTiesAttach();

EngineWorld* LightGetWorld(const Light* light);
// A local light goes at the head of the world's local list and is tied at its next synchronisation; any other at
// the head of the global list. The light must be in no world.
EngineWorld* WorldAddLight(EngineWorld* world, Light* light);
EngineWorld* WorldRemoveLight(EngineWorld* world, Light* light);

// The synchronisation hook: the light's own callback, then its ties rebuilt when it is local, in a world and on a
// frame.
Light* LightBuildSectorTies(Light* light);
void LightRemoveSectorTies(Light* light);
// Takes every light tie off the sector's list (the sector is going).
void WorldSectorRemoveLightTies(WorldSector* sector);

using LightCallback = Light* (*)(Light* light, void* data);
using LightSectorCallback = WorldSector* (*)(WorldSector* sector, void* data);

// Each iterator stops at the first null result and returns its first argument.
// The global lights, then the local ones; a null result among the global lights ends the call.
EngineWorld* WorldForAllLights(EngineWorld* world, LightCallback callback, void* data);
// The global lights of the world being rendered (none outside a camera update). Always 1.
std::int32_t CurrentWorldForAllGlobalLights(LightCallback callback, void* data);
// The lights tied to the sector; the callback may take the current light out of its world.
WorldSector* WorldSectorForAllLocalLights(WorldSector* sector, LightCallback callback, void* data);
// The lights tied to the sector, then the global lights of the world that holds it.
WorldSector* WorldSectorForAllLights(WorldSector* sector, LightCallback callback, void* data);
// A local light visits the sectors it is tied to; any other every sector of its world.
Light* LightForAllWorldSectors(Light* light, LightSectorCallback callback, void* data);

} // namespace engine
