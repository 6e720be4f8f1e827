// The world membership of lights, and the ties of local lights to the sectors their radius reaches, rebuilt
// whenever a light's frame is synchronised.

#include "engine/world/lights/LightTies.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/world/lights/Light.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/sectors/World.h"

#include <cstddef>

namespace engine {
namespace {

struct LightWorldData {
    // Null while the light is in no world. WorldAddLight and WorldRemoveLight change it together
    // with the list the light is on.
    EngineWorld* world;
    FramedObjectSync sync; // the light's own, saved
};

std::int32_t lightOffset = -1;

// Usable only once LightTiesAttach has stored an offset of 0 or more; before that the address
// would lie one byte ahead of the light.
LightWorldData& DataOf(const Light* light) {
    return *reinterpret_cast<LightWorldData*>(
        const_cast<std::byte*>(reinterpret_cast<const std::byte*>(light) + lightOffset));
}

FramedObject* SyncHook(FramedObject* object) {
    return LightBuildSectorTies(reinterpret_cast<Light*>(object)) != nullptr ? object : nullptr;
}

void* Construct(void* object, std::int32_t, std::int32_t) {
    auto* light = static_cast<Light*>(object);
    // The light's own callback must be saved before the next line replaces it, or the hook would
    // end up calling itself.
    DataOf(light) = {nullptr, light->object.sync};
    light->object.sync = SyncHook;
    return object;
}

void* Destruct(void* object, std::int32_t, std::int32_t) {
    auto* light = static_cast<Light*>(object);
    // Ties point at the light and hang in the lists of sectors, so they have to go before the
    // light does.
    LightRemoveSectorTies(light);
    light->object.sync = DataOf(light).sync;
    return object;
}

// Enters the copy in the source's world through WorldAddLight, so that it gets list links of its
// own. Neither the ties nor the saved callback are taken from the source.
void* Copy(void* destination, const void* source, std::int32_t, std::int32_t) {
    if (EngineWorld* world = DataOf(static_cast<const Light*>(source)).world) {
        WorldAddLight(world, static_cast<Light*>(destination));
    }
    return destination;
}

void FreeTie(WorldSectorTie* tie) {
    // A tie is in two lists at once, its sector's and its light's, and must leave both before its
    // memory returns to the free list.
    LinkRemove(tie->inSector);
    LinkRemove(tie->inObject);
    engineInstance->freeListFree(WorldLightTieList(), tie);
}

// Walks a light list whose callback may take the current light out of it. False when the callback ended it.
bool ForEachListedLight(EngineLink& list, LightCallback callback, void* data) {
    for (EngineLink* link = list.next; link != &list;) {
        // Read before the callback, since WorldRemoveLight resets the link of the light it takes
        // out. The callback may remove the current light but not the one after it.
        EngineLink* next = link->next;
        if (callback(LightOfWorldLink(link), data) == nullptr) {
            return false;
        }
        link = next;
    }
    return true;
}

bool ForEachTiedLight(WorldSector* sector, LightCallback callback, void* data) {
    return ForEachTie(sector->lightTies, [callback, data](WorldSectorTie* tie) {
        return callback(static_cast<Light*>(tie->object), data) != nullptr;
    });
}

} // namespace

std::int32_t LightTiesAttach() {
    lightOffset = LightRegisterPlugin(sizeof(LightWorldData), WorldModuleTies, Construct, Destruct, Copy);
    return lightOffset >= 0 ? 1 : 0;
}

EngineWorld* LightGetWorld(const Light* light) {
    return DataOf(light).world;
}

EngineWorld* WorldAddLight(EngineWorld* world, Light* light) {
    DataOf(light).world = world;
    if (LightIsLocal(light)) {
        if (light->object.parent != nullptr) {
            // Marking the frame dirty brings on the synchronisation whose hook builds the ties.
            // Without a frame there is no position to tie from yet.
            FrameMarkDirty(light->object.parent);
        }
        LinkInsertAfter(world->localLights, light->inWorld);
    } else {
        LinkInsertAfter(world->globalLights, light->inWorld);
    }
    return world;
}

EngineWorld* WorldRemoveLight(EngineWorld* world, Light* light) {
    DataOf(light).world = nullptr;
    LightRemoveSectorTies(light);
    LinkRemove(light->inWorld);
    // Leaves the link as an empty list of its own instead of pointing at its former neighbours.
    LinkInitList(light->inWorld);
    return world;
}

Light* LightBuildSectorTies(Light* light) {
    LightWorldData& data = DataOf(light);
    // The light's own synchronisation runs first; if it fails, the existing ties are left alone
    // and the failure is passed on as null.
    if (data.sync(&light->object) == nullptr) {
        RaiseWorldError(ErrorMissingArgument);
        return nullptr;
    }
    EngineFrame* frame = LightGetFrame(light);
    FreeList* ties = WorldLightTieList();
    // These cases count as success and return before any tie is touched.
    if (!LightIsLocal(light) || data.world == nullptr || frame == nullptr || ties == nullptr) {
        return light;
    }
    // The old ties go before the walk, or a sector still in reach would hold the light twice.
    LightRemoveSectorTies(light);
    const Vector3 centre = FrameGetWorldMatrix(frame)->position;
    const Vector3 reach{light->radius, light->radius, light->radius};
    // The cube around the light's sphere, upper corner first: a radius of 5 at (10, 0, 0) gives
    // (15, 5, 5) and (5, -5, -5). Its corners lie beyond the radius, so a tied sector may still
    // get no light.
    const BBox box{Vector3Add(centre, reach), Vector3Sub(centre, reach)};
    WalkSectorsInBox(data.world->root, box, [light, ties](WorldSector* leaf) {
        auto* tie = static_cast<WorldSectorTie*>(engineInstance->freeListAlloc(ties));
        if (tie == nullptr) {
            return false; // the ties so far stand
        }
        tie->object = light;
        tie->sector = leaf;
        LinkInsertAfter(leaf->lightTies, tie->inSector);
        LinkInsertAfter(light->ties, tie->inObject);
        return true;
    });
    return light;
}

void LightRemoveSectorTies(Light* light) {
    if (WorldLightTieList() == nullptr) {
        LinkInitList(light->ties); // the ties went with the module
        return;
    }
    // FreeTie unlinks the head each time, so the loop ends with the list empty.
    while (!LinkListIsEmpty(light->ties)) {
        FreeTie(TieOfObjectLink(light->ties.next));
    }
}

void WorldSectorRemoveLightTies(WorldSector* sector) {
    if (WorldLightTieList() == nullptr) {
        return;
    }
    // Each tie also leaves its light's list, so no light is left pointing at the sector.
    while (!LinkListIsEmpty(sector->lightTies)) {
        FreeTie(TieOfSectorLink(sector->lightTies.next));
    }
}

EngineWorld* WorldForAllLights(EngineWorld* world, LightCallback callback, void* data) {
    if (ForEachListedLight(world->globalLights, callback, data)) {
        ForEachListedLight(world->localLights, callback, data);
    }
    return world;
}

std::int32_t CurrentWorldForAllGlobalLights(LightCallback callback, void* data) {
    if (EngineWorld* world = engineInstance->currentWorld) {
        ForEachListedLight(world->globalLights, callback, data);
    }
    return 1;
}

WorldSector* WorldSectorForAllLocalLights(WorldSector* sector, LightCallback callback, void* data) {
    ForEachTiedLight(sector, callback, data);
    return sector;
}

WorldSector* WorldSectorForAllLights(WorldSector* sector, LightCallback callback, void* data) {
    // A null result among the tied lights also skips the global ones.
    if (!ForEachTiedLight(sector, callback, data)) {
        return sector;
    }
    if (EngineWorld* world = WorldSectorGetWorld(sector)) {
        ForEachListedLight(world->globalLights, callback, data);
    }
    return sector;
}

Light* LightForAllWorldSectors(Light* light, LightSectorCallback callback, void* data) {
    if (LightIsLocal(light)) {
        // The following link is read first, so the callback may free the tie being visited. A
        // local light without ties visits no sector.
        for (EngineLink* link = light->ties.next; link != &light->ties;) {
            EngineLink* next = link->next;
            if (callback(TieOfObjectLink(link)->sector, data) == nullptr) {
                break;
            }
            link = next;
        }
    } else if (EngineWorld* world = LightGetWorld(light)) {
        ForEachWorldSector(world->root,
                           [callback, data](WorldSector* sector) { return callback(sector, data) != nullptr; });
    }
    return light;
}

} // namespace engine
