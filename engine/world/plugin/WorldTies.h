#pragma once

#include "engine/core/base/EngineLink.h"
#include "engine/core/camera/Camera.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct Atomic;
struct Clump;
struct FreeList;
struct EngineWorld;
struct WorldSector;

// Ties an atomic (or a local light) to a world sector it overlaps: listed in both.
struct WorldSectorTie {
    EngineLink inSector;
    void* object; // null for the marker of a walk
    EngineLink inObject;
    WorldSector* sector;
};

inline WorldSectorTie* TieOfSectorLink(EngineLink* link) {
    return reinterpret_cast<WorldSectorTie*>(reinterpret_cast<std::byte*>(link) - offsetof(WorldSectorTie, inSector));
}

inline WorldSectorTie* TieOfObjectLink(EngineLink* link) {
    return reinterpret_cast<WorldSectorTie*>(reinterpret_cast<std::byte*>(link) - offsetof(WorldSectorTie, inObject));
}

// A camera's world membership, and the world sectors inside its frustum at its last synchronisation.
struct CameraSectorList {
    WorldSector** sectors;
    std::int32_t capacity;
    std::int32_t count;
    EngineWorld* world;
    CameraCallback beginUpdate; // the camera's own, saved when the hooks went in
    CameraCallback endUpdate;
    FramedObjectSync sync;
    std::uint16_t clumpFrameMark; // the frame number of its last walk of the clumps in its frustum
};

// Where light ties come from; null while the module is closed.
FreeList* WorldLightTieList();

// Registers engine module 0x509 and the world's plugins on cameras, atomics, clumps, geometries and sectors.
std::int32_t WorldTiesModuleAttach();

CameraSectorList* CameraGetSectorList(const Camera* camera);
// Refills the list from the camera's frustum (the world's sector tree).
Camera* CameraBuildSectorList(Camera* camera);
void CameraFreeSectorList(Camera* camera);

EngineWorld* WorldAddCamera(EngineWorld* world, Camera* camera);
EngineWorld* WorldRemoveCamera(EngineWorld* world, Camera* camera);
EngineWorld* CameraGetWorld(const Camera* camera);
EngineWorld* AtomicGetWorld(const Atomic* atomic);
EngineWorld* ClumpGetWorld(const Clump* clump);
EngineWorld* WorldAddClump(EngineWorld* world, Clump* clump);
EngineWorld* WorldRemoveClump(EngineWorld* world, Clump* clump);
EngineWorld* WorldAddAtomic(EngineWorld* world, Atomic* atomic);
EngineWorld* WorldRemoveAtomic(EngineWorld* world, Atomic* atomic);

Atomic* AtomicBuildSectorTies(Atomic* atomic);
void AtomicRemoveSectorTies(Atomic* atomic);
// Takes every tie, of atomics and lights, off the sector's lists (the sector is going).
void WorldSectorRemoveTies(WorldSector* sector);

using TiedAtomicCallback = Atomic* (*)(Atomic* atomic, void* data);
using TiedSectorCallback = WorldSector* (*)(WorldSector* sector, void* data);
using FrustumClumpCallback = Clump* (*)(Clump* clump, void* data);

Atomic* AtomicForAllWorldSectors(Atomic* atomic, TiedSectorCallback callback, void* data);
// Safe against the callback taking the atomic out of its world.
WorldSector* WorldSectorForAllAtomics(WorldSector* sector, TiedAtomicCallback callback, void* data);
WorldSector* WorldSectorForAllCollisionAtomics(WorldSector* sector, TiedAtomicCallback callback, void* data);
Camera* CameraForAllSectorsInFrustum(Camera* camera, TiedSectorCallback callback, void* data);
// Each clump's own callback, once per clump with an atomic in a sector of the camera's list.
Camera* CameraForAllClumpsInFrustum(Camera* camera, void* data);
// Round robin: up to `count` clumps the last walk of the frustum did not reach.
Camera* CameraForAllClumpsNotInFrustum(Camera* camera, std::int32_t count, void* data);

// Walks a sector's tie list from `list`; the callback may take the current tie's object out of its world.
template <typename Visit>
bool ForEachTie(EngineLink& list, Visit visit) {
    WorldSectorTie marker{{nullptr, nullptr}, nullptr, {nullptr, nullptr}, nullptr};
    for (EngineLink* link = list.next; link != &list;) {
        WorldSectorTie* tie = TieOfSectorLink(link);
        if (tie->object == nullptr) {
            link = link->next;
            continue;
        }
        LinkInsertAfter(*link, marker.inSector);
        const bool goOn = visit(tie);
        link = marker.inSector.next;
        LinkRemove(marker.inSector);
        if (!goOn) {
            return false;
        }
    }
    return true;
}

} // namespace engine
