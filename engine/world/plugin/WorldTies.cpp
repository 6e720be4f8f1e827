// Module 0x509: world membership of cameras, atomics and clumps, and the ties of atomics to the sectors they
// overlap, rebuilt whenever an atomic's frame is synchronised. Lights have theirs in lights/LightTies.cpp.

#include "engine/world/plugin/WorldTies.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/atomic/ClumpStream.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/sectors/WorldStream.h"

#include <cstddef>
#include <initializer_list>

namespace engine {
namespace {

constexpr std::int32_t kAtomicTiesPerBlock = 100;
constexpr std::int32_t kLightTiesPerBlock = 20;
// This is 1/256, the tolerance for classifying a clump's frame matrix when the clump joins a
// world.
constexpr float kClumpFrameTolerance = 0.00390625f;

// Both lists hand out WorldSectorTie records. Atomic ties are taken and returned in this file,
// while the light list is lent out through WorldLightTieList.
struct TiesModule {
    FreeList* atomicTies;
    FreeList* lightTies;
};

// The saved sync is what AtomicSyncHook calls first and what DestructAtomic puts back, so it must
// be stored before the hook takes its place.
struct AtomicWorldData {
    EngineWorld* world;
    FramedObjectSync sync; // the atomic's own, saved
};

struct ClumpWorldData {
    EngineWorld* world;
};

// Each offset is -1 until WorldTiesModuleAttach registers the plugin data, and a negative value
// afterwards means the registration failed.
std::int32_t moduleOffset = -1;
std::int32_t cameraOffset = -1;
std::int32_t atomicOffset = -1;
std::int32_t clumpOffset = -1;

TiesModule* Module() {
    return static_cast<TiesModule*>(EnginePluginData(moduleOffset));
}

// Plugin data lives inside the object at a byte offset. Nothing is checked here, so the offset
// must be the one registered for that kind of object. Constness is cast away so that getters
// taking a const object can share this.
template <typename Data>
Data& DataAt(const void* object, std::int32_t offset) {
    return *reinterpret_cast<Data*>(const_cast<std::byte*>(static_cast<const std::byte*>(object)) + offset);
}

AtomicWorldData& AtomicData(const Atomic* atomic) {
    return DataAt<AtomicWorldData>(atomic, atomicOffset);
}

void* Open(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<TiesModule*>(static_cast<std::byte*>(instance) + offset);
    module->atomicTies = FreeListCreate(sizeof(WorldSectorTie), kAtomicTiesPerBlock, alignof(WorldSectorTie));
    module->lightTies = FreeListCreate(sizeof(WorldSectorTie), kLightTiesPerBlock, alignof(WorldSectorTie));
    if (module->atomicTies == nullptr || module->lightTies == nullptr) {
        return nullptr;
    }
    // Starting at 1 lets an atomic made before the first camera update take renderFrame 0, which
    // differs from the current count.
    engineInstance->worldFrameCounter = 1;
    return instance;
}

void* Close(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<TiesModule*>(static_cast<std::byte*>(instance) + offset);
    for (FreeList** list : {&module->atomicTies, &module->lightTies}) {
        if (*list != nullptr) {
            FreeListDestroy(*list);
            *list = nullptr;
        }
    }
    return instance;
}

// The world and the new frame count are in place before the saved begin function runs. Raising the
// count makes the marks that atomics carry from earlier updates out of date. A camera in no world
// makes the current world null.
Camera* CameraBeginHook(Camera* camera) {
    CameraSectorList* list = CameraGetSectorList(camera);
    engineInstance->currentWorld = list->world;
    ++engineInstance->worldFrameCounter;
    return list->beginUpdate(camera);
}

Camera* CameraEndHook(Camera* camera) {
    engineInstance->currentWorld = nullptr;
    return CameraGetSectorList(camera)->endUpdate(camera);
}

// The saved sync runs first, and its failure leaves the sector list as it was. Only then is the
// list rebuilt and the device told whether the world is drawn front to back (1) or not (0).
FramedObject* CameraSyncHook(FramedObject* object) {
    auto* camera = reinterpret_cast<Camera*>(object);
    CameraSectorList* list = CameraGetSectorList(camera);
    if (list->sync(object) == nullptr) {
        return nullptr;
    }
    if (list->world != nullptr) {
        CameraBuildSectorList(camera);
        const std::int32_t frontToBack = list->world->renderOrder == WorldRenderFrontToBack ? 1 : 0;
        EngineStandardFunction(SlotSetDeferredOrder, nullptr, nullptr, frontToBack);
    }
    return object;
}

void* ConstructCamera(void* object, std::int32_t offset, std::int32_t) {
    auto* camera = static_cast<Camera*>(object);
    // The camera's own three functions are saved here before the hooks replace them below; in the
    // other order each hook would call itself without end.
    DataAt<CameraSectorList>(object, offset) = {
        nullptr, 0, 0, nullptr, camera->beginUpdate, camera->endUpdate, camera->object.sync, 0};
    camera->beginUpdate = CameraBeginHook;
    camera->endUpdate = CameraEndHook;
    camera->object.sync = CameraSyncHook;
    return object;
}

void* DestructCamera(void* object, std::int32_t offset, std::int32_t) {
    auto* camera = static_cast<Camera*>(object);
    CameraSectorList& list = DataAt<CameraSectorList>(object, offset);
    // This frees the sector array but not the plugin data, so the saved functions can still be
    // read from it and put back.
    CameraFreeSectorList(camera);
    camera->beginUpdate = list.beginUpdate;
    camera->endUpdate = list.endUpdate;
    camera->object.sync = list.sync;
    return object;
}

// The copy starts with an empty list of its own, since sharing the source's array would have two
// cameras free the same block. It then joins the source's world, and its list is built at its next
// sync.
void* CopyCamera(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    CameraSectorList& to = DataAt<CameraSectorList>(destination, offset);
    to.sectors = nullptr;
    to.capacity = 0;
    to.count = 0;
    to.world = nullptr;
    if (EngineWorld* world = DataAt<CameraSectorList>(source, offset).world) {
        WorldAddCamera(world, static_cast<Camera*>(destination));
    }
    return destination;
}

FramedObject* AtomicSyncHook(FramedObject* object) {
    auto* atomic = reinterpret_cast<Atomic*>(object);
    AtomicWorldData& data = AtomicData(atomic);
    if (data.sync(object) == nullptr) {
        return nullptr;
    }
    if (data.world != nullptr) {
        // Building only adds ties, so the old ones must go first or the atomic would be tied twice
        // to sectors it still overlaps.
        AtomicRemoveSectorTies(atomic);
        AtomicBuildSectorTies(atomic);
    }
    return object;
}

void* ConstructAtomic(void* object, std::int32_t offset, std::int32_t) {
    auto* atomic = static_cast<Atomic*>(object);
    DataAt<AtomicWorldData>(object, offset) = {nullptr, atomic->object.sync};
    // One behind the current count marks the atomic as not yet drawn in this frame. The cast keeps
    // this true at the wrap: a count of 0 gives 65535.
    atomic->renderFrame = static_cast<std::uint16_t>(engineInstance->worldFrameCounter - 1);
    atomic->object.sync = AtomicSyncHook;
    return object;
}

void* DestructAtomic(void* object, std::int32_t offset, std::int32_t) {
    auto* atomic = static_cast<Atomic*>(object);
    // The ties point at the atomic from the sectors' lists, so they must be gone before its memory
    // is.
    AtomicRemoveSectorTies(atomic);
    atomic->object.sync = DataAt<AtomicWorldData>(object, offset).sync;
    return object;
}

// A copied atomic keeps the null world its constructor gave it and enters a world only through
// WorldAddAtomic.
void* CopyNothing(void* destination, const void*, std::int32_t, std::int32_t) {
    return destination;
}

void* ConstructClump(void* object, std::int32_t offset, std::int32_t) {
    DataAt<ClumpWorldData>(object, offset).world = nullptr;
    return object;
}

void* DestructNothing(void* object, std::int32_t, std::int32_t) {
    return object;
}

// The copy joins the source's world through WorldAddClump, which also brings in the atomics the
// copy holds at that moment.
void* CopyClump(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    if (EngineWorld* world = DataAt<ClumpWorldData>(source, offset).world) {
        WorldAddClump(world, static_cast<Clump*>(destination));
    }
    return destination;
}

// A tie sits in two lists, the sector's and the object's, and must leave both before its memory is
// reused. Only ties from the atomic list may come here, and the module must be open.
void FreeTie(WorldSectorTie* tie) {
    LinkRemove(tie->inSector);
    LinkRemove(tie->inObject);
    engineInstance->freeListFree(Module()->atomicTies, tie);
}

} // namespace

FreeList* WorldLightTieList() {
    TiesModule* module = Module();
    return module != nullptr ? module->lightTies : nullptr;
}

// Null means no camera or an unattached plugin. The camera functions below use the answer
// directly, so they need a real camera and a completed attach.
CameraSectorList* CameraGetSectorList(const Camera* camera) {
    if (camera == nullptr || cameraOffset < 0) {
        return nullptr;
    }
    return &DataAt<CameraSectorList>(camera, cameraOffset);
}

// The world is left set, so a camera still in one gets a new list at its next sync.
void CameraFreeSectorList(Camera* camera) {
    CameraSectorList* list = CameraGetSectorList(camera);
    engineInstance->memoryFuncs.MemFree(list->sectors);
    list->sectors = nullptr;
    list->capacity = 0;
    list->count = 0;
}

EngineWorld* WorldAddCamera(EngineWorld* world, Camera* camera) {
    CameraGetSectorList(camera)->world = world;
    // The sector list is not built here. Marking the frame dirty leads to CameraSyncHook, which
    // builds it; a camera without a frame keeps an empty list until it is given one and
    // synchronised.
    if (camera->object.parent != nullptr) {
        FrameMarkDirty(camera->object.parent);
    }
    return world;
}

EngineWorld* WorldRemoveCamera(EngineWorld* world, Camera* camera) {
    CameraSectorList* list = CameraGetSectorList(camera);
    if (list->world == nullptr) {
        return nullptr;
    }
    CameraFreeSectorList(camera);
    list->world = nullptr;
    return world;
}

EngineWorld* CameraGetWorld(const Camera* camera) {
    return CameraGetSectorList(camera)->world;
}

EngineWorld* AtomicGetWorld(const Atomic* atomic) {
    return AtomicData(atomic).world;
}

EngineWorld* ClumpGetWorld(const Clump* clump) {
    return DataAt<ClumpWorldData>(clump, clumpOffset).world;
}

EngineWorld* WorldAddClump(EngineWorld* world, Clump* clump) {
    ClumpWorldData& data = DataAt<ClumpWorldData>(clump, clumpOffset);
    // A clump already in a world is refused, even when it is the same world, because its single
    // link cannot be in two lists.
    if (data.world != nullptr) {
        RaiseWorldError(ErrorClumpInWorld);
        return nullptr;
    }
    LinkInsertAfter(world->clumps, clump->inWorld);
    ++world->numClumps;
    data.world = world;
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        WorldAddAtomic(world, AtomicOfClumpLink(link));
    }
    if (EngineFrame* frame = ClumpGetFrame(clump)) {
        MatrixClassify(&frame->modelling, kClumpFrameTolerance);
        FrameMarkDirty(frame);
    }
    return world;
}

EngineWorld* WorldRemoveClump(EngineWorld* world, Clump* clump) {
    ClumpWorldData& data = DataAt<ClumpWorldData>(clump, clumpOffset);
    EngineWorld* own = data.world;
    if (own == nullptr) {
        RaiseWorldError(ErrorClumpInNoWorld);
        return nullptr;
    }
    --own->numClumps;
    // The cursor of CameraForAllClumpsNotInFrustum must step off this clump while its link still
    // leads to the next one; otherwise the next round would start from an unlinked clump.
    if (own->clumpCursor == &clump->inWorld) {
        own->clumpCursor = clump->inWorld.next;
    }
    LinkRemove(clump->inWorld);
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        Atomic* atomic = AtomicOfClumpLink(link);
        // An atomic can be put in a world or taken out on its own, so only those that are in this
        // world are removed.
        if (AtomicGetWorld(atomic) == world) {
            WorldRemoveAtomic(world, atomic);
        }
    }
    data.world = nullptr;
    return world;
}

EngineWorld* WorldAddAtomic(EngineWorld* world, Atomic* atomic) {
    // The ties are made later by AtomicSyncHook, when the dirty frame is synchronised. An atomic
    // without a frame joins the world but gets no ties yet.
    if (atomic->object.parent != nullptr) {
        FrameMarkDirty(atomic->object.parent);
    }
    AtomicData(atomic).world = world;
    return world;
}

EngineWorld* WorldRemoveAtomic(EngineWorld* world, Atomic* atomic) {
    if (atomic->instanceData != nullptr) {
        ResourcesFreeEntry(atomic->instanceData);
    }
    AtomicRemoveSectorTies(atomic);
    AtomicData(atomic).world = nullptr;
    return world;
}

Atomic* AtomicBuildSectorTies(Atomic* atomic) {
    TiesModule* module = Module();
    EngineWorld* world = AtomicData(atomic).world;
    if (module == nullptr || module->atomicTies == nullptr || world == nullptr || atomic->object.parent == nullptr) {
        return atomic;
    }
    const Sphere* sphere = AtomicGetWorldBoundingSphere(atomic);
    const Vector3 radius{sphere->radius, sphere->radius, sphere->radius};
    // The box encloses the sphere, upper corner first: centre (10, 0, 0) with radius 2 gives (12,
    // 2, 2) and (8, -2, -2). Sectors that only a corner of the box reaches are therefore tied as
    // well.
    const BBox box{Vector3Add(sphere->centre, radius), Vector3Sub(sphere->centre, radius)};
    // The flag is read when the ties are built, so changing it later moves the atomic to the other
    // list only at the next rebuild.
    const bool collision = (atomic->object.flags & AtomicCollisionTest) != 0;

    WalkSectorsInBox(world->root, box, [&](WorldSector* leaf) {
        auto* tie = static_cast<WorldSectorTie*>(engineInstance->freeListAlloc(module->atomicTies));
        if (tie == nullptr) {
            return false; // the ties so far stand
        }
        tie->object = atomic;
        tie->sector = leaf;
        LinkInsertAfter(collision ? leaf->collisionAtomicTies : leaf->otherAtomicTies, tie->inSector);
        LinkInsertAfter(atomic->ties, tie->inObject);
        return true;
    });
    return atomic;
}

void AtomicRemoveSectorTies(Atomic* atomic) {
    TiesModule* module = Module();
    if (module == nullptr || module->atomicTies == nullptr) {
        LinkInitList(atomic->ties); // the ties went with the module
        return;
    }
    for (EngineLink* link = atomic->ties.next; link != &atomic->ties;) {
        // The next link is read first because FreeTie unlinks this tie and gives its memory back.
        EngineLink* next = link->next;
        WorldSectorTie* tie = TieOfObjectLink(link);
        if (tie->object != nullptr && tie->sector != nullptr) {
            FreeTie(tie);
        }
        link = next;
    }
}

void WorldSectorRemoveTies(WorldSector* sector) {
    // The light ties go before the test below, so they are handled even when the atomic list is
    // missing.
    WorldSectorRemoveLightTies(sector);
    TiesModule* module = Module();
    if (module == nullptr || module->atomicTies == nullptr) {
        return;
    }
    for (EngineLink* list : {&sector->collisionAtomicTies, &sector->otherAtomicTies}) {
        // FreeTie takes the tie out of this very list, so the loop keeps taking the head until
        // none is left.
        while (!LinkListIsEmpty(*list)) {
            FreeTie(TieOfSectorLink(list->next));
        }
    }
}

// A null from the callback ends the walk. The next link is read beforehand, so the callback may
// drop the tie being visited but must not drop the one after it.
Atomic* AtomicForAllWorldSectors(Atomic* atomic, TiedSectorCallback callback, void* data) {
    for (EngineLink* link = atomic->ties.next; link != &atomic->ties;) {
        EngineLink* next = link->next;
        if (callback(TieOfObjectLink(link)->sector, data) == nullptr) {
            break;
        }
        link = next;
    }
    return atomic;
}

WorldSector* WorldSectorForAllAtomics(WorldSector* sector, TiedAtomicCallback callback, void* data) {
    const auto visit = [callback, data](WorldSectorTie* tie) {
        return callback(static_cast<Atomic*>(tie->object), data) != nullptr;
    };
    // Collision atomics come first, and the others are visited only if no callback has stopped the
    // walk. An atomic has one tie per sector, so it is met once here.
    if (ForEachTie(sector->collisionAtomicTies, visit)) {
        ForEachTie(sector->otherAtomicTies, visit);
    }
    return sector;
}

WorldSector* WorldSectorForAllCollisionAtomics(WorldSector* sector, TiedAtomicCallback callback, void* data) {
    ForEachTie(sector->collisionAtomicTies, [callback, data](WorldSectorTie* tie) {
        return callback(static_cast<Atomic*>(tie->object), data) != nullptr;
    });
    return sector;
}

// This walks the list left by the camera's last sync, so a camera in no world, or one not
// synchronised since it was added, yields no sectors.
Camera* CameraForAllSectorsInFrustum(Camera* camera, TiedSectorCallback callback, void* data) {
    const CameraSectorList* list = CameraGetSectorList(camera);
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (callback(list->sectors[i], data) == nullptr) {
            break;
        }
    }
    return camera;
}

Camera* CameraForAllClumpsInFrustum(Camera* camera, void* data) {
    CameraSectorList* list = CameraGetSectorList(camera);
    if (list->world == nullptr) {
        return camera;
    }
    // A fresh count serves as the mark of this visit. If it goes from 7 to 8, a clump whose
    // atomics are tied to three listed sectors is marked 8 at the first and passed over at the
    // other two. The camera keeps the mark so that CameraForAllClumpsNotInFrustum can tell which
    // clumps were seen.
    const std::uint16_t frame = ++engineInstance->worldFrameCounter;
    list->clumpFrameMark = frame;
    for (std::int32_t i = 0; i < list->count; ++i) {
        WorldSector* sector = list->sectors[i];
        // The callback's refusal is carried out of the lambda in goOn, because it must end the
        // sector loop as well as the tie walk.
        bool goOn = true;
        const auto visit = [frame, data, &goOn](WorldSectorTie* tie) {
            Clump* clump = static_cast<Atomic*>(tie->object)->clump;
            if (clump == nullptr || clump->frameMark == frame) {
                return true;
            }
            clump->frameMark = frame;
            goOn = clump->callback(clump, data) != nullptr;
            return goOn;
        };
        if (ForEachTie(sector->collisionAtomicTies, visit)) {
            ForEachTie(sector->otherAtomicTies, visit);
        }
        if (!goOn) {
            break;
        }
    }
    return camera;
}

// Calls the clumps that the last CameraForAllClumpsInFrustum left unmarked, so that function must
// run first. It takes at most count steps around the world's ring of clumps and resumes at the
// shared cursor. With A, B and C all unseen, the cursor at B and a count of 2, it calls B and C
// and stops at the list head; the next call passes the head, calls A and leaves the cursor at B.
Camera* CameraForAllClumpsNotInFrustum(Camera* camera, std::int32_t count, void* data) {
    CameraSectorList* list = CameraGetSectorList(camera);
    EngineWorld* world = list->world;
    if (world == nullptr) {
        return camera;
    }
    const std::int32_t steps = count < world->numClumps ? count : world->numClumps;
    EngineLink* link = world->clumpCursor;
    for (std::int32_t step = 0; step < steps; ++step) {
        EngineLink* current = link;
        link = link->next;
        // The ring includes the list head, which is no clump; passing it still uses up a step, as
        // does a clump that was seen.
        if (current == &world->clumps) {
            continue;
        }
        Clump* clump = ClumpOfWorldLink(current);
        if (clump->frameMark == list->clumpFrameMark) {
            continue;
        }
        // Setting the cursor before the call means that a callback answering null leaves it on
        // this clump, where the next round begins.
        world->clumpCursor = current;
        if (clump->callback(clump, data) == nullptr) {
            return camera;
        }
    }
    world->clumpCursor = link;
    return camera;
}

std::int32_t WorldTiesModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(TiesModule), WorldModuleTies, Open, Close);
    cameraOffset =
        CameraRegisterPlugin(sizeof(CameraSectorList), WorldModuleTies, ConstructCamera, DestructCamera, CopyCamera);
    atomicOffset =
        AtomicRegisterPlugin(sizeof(AtomicWorldData), WorldModuleTies, ConstructAtomic, DestructAtomic, CopyNothing);
    clumpOffset =
        ClumpRegisterPlugin(sizeof(ClumpWorldData), WorldModuleTies, ConstructClump, DestructNothing, CopyClump);
    // All four registrations have been tried by now, but the attachments from LightTiesAttach on
    // stop at the first failure.
    const bool plugins =
        moduleOffset >= 0 && cameraOffset >= 0 && atomicOffset >= 0 && clumpOffset >= 0 && LightTiesAttach() != 0;
    return plugins && MeshExtensionAttach() && WorldNativeDataAttach() && AtomicRightsAttach() && WorldRightsAttach()
               ? 1
               : 0;
}

} // namespace engine
