/*
 * Keeps worlds, whose sector trees end in leaves of static triangles, from creation through
 * drawing to release. A sector holds no pointer to its world, so worlds are registered in a list
 * inside the engine instance and looked up there. A created world owns a separate allocation for
 * each record and array, while one marked WorldOneBlock shares a single block with its sectors;
 * release and lookup branch on that flag. Drawing runs from the current camera's sector list
 * through a render callback to a pipeline, then to the atomics tied to the sector.
 */
#include "engine/world/sectors/World.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/WorldPipelines.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/SectorTree.h"
#include "engine/world/sectors/SectorWalk.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace engine {
namespace {

constexpr std::int32_t kRegistrationsPerBlock = 3;
constexpr SurfaceProperties kCreatedWorldSurface{0.0f, 0.0f, 0.0f};

struct WorldRegistration {
    // Must stay the first member: the list walks cast a link's address straight to its
    // registration.
    EngineLink link;
    EngineWorld* world;
    // Bytes from the start of the world record; only looked at for one-block worlds, whose sectors
    // lie inside that span.
    std::size_t size;
};

struct WorldModule {
    // Null once closed, which the registration functions and WorldSectorGetWorld take as having no
    // worlds.
    FreeList* registrations;
    EngineLink list;
    std::int32_t opens;
};

struct SectorModule {
    std::int32_t opens;
};

// Both start at the bare record size. Allocations go by objectSize, not sizeof, to leave room for
// the plugins' blocks behind each record.
PluginRegistry worldRegistry = MakePluginRegistry(sizeof(EngineWorld));
PluginRegistry sectorRegistry = MakePluginRegistry(sizeof(WorldSector));
std::int32_t moduleOffset = -1;

WorldModule* Module() {
    return static_cast<WorldModule*>(EnginePluginData(moduleOffset));
}

// If the free list cannot be made, the pipelines made just before are destroyed again, so a failed
// open keeps neither.
void* Open(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<WorldModule*>(static_cast<std::byte*>(instance) + offset);
    if (WorldPipelinesCreate() == 0) {
        return nullptr;
    }
    module->registrations =
        FreeListCreate(sizeof(WorldRegistration), kRegistrationsPerBlock, alignof(WorldRegistration));
    if (module->registrations == nullptr) {
        WorldPipelinesDestroy();
        return nullptr;
    }
    LinkInitList(module->list);
    ++module->opens;
    return instance;
}

// The list of worlds is not emptied; the null free list is what keeps later calls from walking it.
void* Close(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<WorldModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->registrations != nullptr) {
        FreeListDestroy(module->registrations);
        module->registrations = nullptr;
    }
    WorldPipelinesDestroy();
    --module->opens;
    return instance;
}

void* OpenSectors(void* instance, std::int32_t offset, std::int32_t) {
    ++reinterpret_cast<SectorModule*>(static_cast<std::byte*>(instance) + offset)->opens;
    return instance;
}

void* CloseSectors(void* instance, std::int32_t offset, std::int32_t) {
    --reinterpret_cast<SectorModule*>(static_cast<std::byte*>(instance) + offset)->opens;
    return instance;
}

// Makes a bare leaf, zero except for its type, box and tie lists. Plugin data is not constructed
// here: the caller runs PluginRegistryInitObject, and a sector for which that failed is freed with
// MemFree, not ReleaseSector, which would deinitialise the data.
WorldSector* NewSector(const BBox* box) {
    const auto size = static_cast<std::size_t>(sectorRegistry.objectSize);
    auto* sector = static_cast<WorldSector*>(WorldAlloc(size));
    if (sector == nullptr) {
        return nullptr;
    }
    std::memset(static_cast<void*>(sector), 0, size);
    sector->type = SectorTypeWorld;
    LinkInitList(sector->collisionAtomicTies);
    LinkInitList(sector->otherAtomicTies);
    LinkInitList(sector->lightTies);
    sector->box = *box;
    return sector;
}

// The sector's device data, ties and plugin data go; in a created world its arrays and record too.
void ReleaseSector(WorldSector* sector, bool ownArrays) {
    // The mesh header is not released here, so WorldDestroySectorMeshes has to run first.
    if (sector->instanceData != nullptr) {
        ResourcesFreeEntry(sector->instanceData);
    }
    WorldSectorRemoveTies(sector);
    PluginRegistryDeinitObject(&sectorRegistry, sector);
    // In a one-block world the arrays and the sector itself lie inside the world's block. Freeing
    // them singly would hand the allocator addresses it never gave out.
    if (!ownArrays) {
        return;
    }
    EngineMemoryFunctions& memory = engineInstance->memoryFuncs;
    memory.MemFree(sector->triangles);
    memory.MemFree(sector->positions);
    memory.MemFree(sector->normals);
    memory.MemFree(sector->preLitColors);
    memory.MemFree(sector->collisionTree);
    for (TexCoords* set : sector->texCoords) {
        memory.MemFree(set);
    }
    memory.MemFree(sector);
}

// Frees a created world's tree: each plane sector once its children are taken.
void ReleaseCreatedTree(Sector* root) {
    WalkSectorTree(
        root,
        [](PlaneSector* plane) {
            // The children are copied out before the node is freed, and the walk goes on with the
            // copy alone.
            const SectorChoice children{plane->left, plane->right};
            engineInstance->memoryFuncs.MemFree(plane);
            return children;
        },
        [](WorldSector* sector) {
            ReleaseSector(sector, true);
            return true;
        });
}

} // namespace

WorldSector* WorldSectorCreate(const BBox* box) {
    WorldSector* sector = NewSector(box);
    if (sector != nullptr && PluginRegistryInitObject(&sectorRegistry, sector) == nullptr) {
        engineInstance->memoryFuncs.MemFree(sector);
        return nullptr;
    }
    return sector;
}

// The axis becomes the node's type, so it must be one of the SectorTypePlane values; -1 would make
// the walks take the node for a leaf. The children are linked, not copied, and stay the caller's
// when this returns null.
PlaneSector* PlaneSectorCreate(std::int32_t axis, float value, Sector* left, Sector* right, float leftExtent,
                               float rightExtent) {
    auto* plane = static_cast<PlaneSector*>(WorldAlloc(sizeof(PlaneSector)));
    if (plane != nullptr) {
        *plane = {};
        plane->type = axis;
        plane->value = value;
        plane->left = left;
        plane->right = right;
        plane->leftExtent = leftExtent;
        plane->rightExtent = rightExtent;
    }
    return plane;
}

// Fails without touching the world when the module is not open or no entry can be had. For a
// one-block world `size` must cover the whole block.
bool WorldRegister(EngineWorld* world, std::size_t size) {
    WorldModule* module = Module();
    if (module == nullptr || module->registrations == nullptr) {
        return false;
    }
    auto* registration = static_cast<WorldRegistration*>(engineInstance->freeListAlloc(module->registrations));
    if (registration == nullptr) {
        return false;
    }
    registration->world = world;
    registration->size = size;
    LinkInsertAfter(module->list, registration->link);
    return true;
}

void WorldUnregister(EngineWorld* world) {
    WorldModule* module = Module();
    if (module == nullptr || module->registrations == nullptr) {
        return;
    }
    for (EngineLink* link = module->list.next; link != &module->list; link = link->next) {
        auto* registration = reinterpret_cast<WorldRegistration*>(link);
        if (registration->world == world) {
            LinkRemove(registration->link);
            engineInstance->freeListFree(module->registrations, registration);
            // The link now belongs to the free list, so the loop must not step on from it.
            return;
        }
    }
}

// Collects the triangles in a build and turns that into the header. The sector should have no
// header yet, as the pointer is simply replaced.
bool WorldSectorBuildMeshHeader(EngineWorld* world, WorldSector* sector) {
    // A native world read from a stream keeps no triangles in memory: its sectors get empty headers.
    const std::uint16_t triangles = sector->triangles != nullptr ? sector->numTriangles : 0;
    MeshBuild* build = MeshBuildCreate(triangles);
    if (build == nullptr) {
        return false;
    }
    for (std::uint16_t i = 0; i < triangles; ++i) {
        const SectorTriangle& triangle = sector->triangles[i];
        // Triangles number their materials within the sector's window: base 10 and material 3 give
        // entry 13 of the world's list. An index at or past the count gives a null material
        // instead of a read beyond the array.
        const std::int32_t index = sector->materialBase + triangle.material;
        Material* material = index < world->materials.count ? world->materials.materials[index] : nullptr;
        if (MeshBuildAddTriangle(build, material, triangle.vertex[0], triangle.vertex[1], triangle.vertex[2]) ==
            nullptr) {
            MeshBuildDestroy(build);
            return false;
        }
    }
    MeshHeader* header = MeshHeaderCreateFromBuild(build, world->flags);
    if (header == nullptr) {
        MeshBuildDestroy(build);
        return false;
    }
    sector->meshHeader = header;
    return true;
}

// Sectors that have a header are passed over, so a repeated call builds only what is missing. The
// first failure ends the walk, and headers built before it stay in place.
EngineWorld* WorldBuildSectorMeshes(EngineWorld* world) {
    const bool built = ForEachWorldSector(world->root, [world](WorldSector* sector) {
        return sector->meshHeader != nullptr || WorldSectorBuildMeshHeader(world, sector);
    });
    return built ? world : nullptr;
}

EngineWorld* WorldDestroySectorMeshes(EngineWorld* world) {
    ForEachWorldSector(world->root, [](WorldSector* sector) {
        if (sector->meshHeader != nullptr) {
            MeshHeaderDestroy(sector->meshHeader);
            // Cleared so that a later WorldBuildSectorMeshes builds the header anew instead of
            // passing the sector over.
            sector->meshHeader = nullptr;
        }
        return true;
    });
    return world;
}

EngineWorld* WorldCreate(const BBox* box) {
    const auto size = static_cast<std::size_t>(worldRegistry.objectSize);
    auto* world = static_cast<EngineWorld*>(WorldAlloc(size));
    if (world == nullptr) {
        return nullptr;
    }
    // This also leaves WorldOneBlock clear, by which WorldDestroy knows to free each sector
    // separately.
    std::memset(static_cast<void*>(world), 0, size);
    world->header.type = ObjectTypeWorld;
    MaterialListInitialize(&world->materials);
    world->renderOrder = WorldRenderBackToFront;
    WorldSector* sector = NewSector(box);
    if (sector == nullptr) {
        engineInstance->memoryFuncs.MemFree(world);
        return nullptr;
    }
    world->root = sector;
    LinkInitList(world->clumps);
    LinkInitList(world->localLights);
    LinkInitList(world->globalLights);
    world->clumpCursor = &world->clumps;
    world->box = *box;
    world->surface = kCreatedWorldSurface;
    world->renderCallback = WorldSectorDefaultRender;
    WorldRegister(world, size);
    if (PluginRegistryInitObject(&worldRegistry, world) == nullptr) {
        // WorldDestroy would deinitialise plugin data that was not constructed, so both records
        // are freed directly.
        WorldUnregister(world);
        engineInstance->memoryFuncs.MemFree(sector);
        engineInstance->memoryFuncs.MemFree(world);
        return nullptr;
    }
    if (PluginRegistryInitObject(&sectorRegistry, sector) == nullptr) {
        // With its plugin data not constructed, the sector is unhooked and freed by hand;
        // WorldDestroy then walks an empty tree and does not deinitialise it.
        world->root = nullptr;
        engineInstance->memoryFuncs.MemFree(sector);
        WorldDestroy(world);
        return nullptr;
    }
    if (WorldBuildSectorMeshes(world) == nullptr) {
        WorldDestroy(world);
        return nullptr;
    }
    return world;
}

// Mesh headers go before the sectors that point to them, since ReleaseSector leaves them alone.
// The world's memory goes last because in the one-block form it holds the sectors too.
std::int32_t WorldDestroy(EngineWorld* world) {
    WorldUnregister(world);
    WorldDestroySectorMeshes(world);
    MaterialListDeinitialize(&world->materials);
    if ((world->header.privateFlags & WorldOneBlock) != 0) {
        ForEachWorldSector(world->root, [](WorldSector* sector) {
            ReleaseSector(sector, false);
            return true;
        });
    } else {
        ReleaseCreatedTree(world->root);
    }
    PluginRegistryDeinitObject(&worldRegistry, world);
    engineInstance->memoryFuncs.MemFree(world);
    return 1;
}

EngineWorld* WorldSetSectorRenderCallback(EngineWorld* world, WorldSectorCallback callback) {
    world->renderCallback = callback != nullptr ? callback : WorldSectorDefaultRender;
    return world;
}

WorldSectorCallback WorldGetSectorRenderCallback(const EngineWorld* world) {
    return world->renderCallback;
}

EngineWorld* WorldSetSurfaceProperties(EngineWorld* world, const SurfaceProperties* properties) {
    world->surface = *properties;
    return world;
}

const SurfaceProperties* WorldGetSurfaceProperties(const EngineWorld* world) {
    return &world->surface;
}

// The callback is the current world's, not that of the world holding the sector, so a current
// world must be set.
WorldSector* WorldSectorRender(WorldSector* sector) {
    return engineInstance->currentWorld->renderCallback(sector);
}

// The first pipeline found wins: the sector's own, then the current world's, then the default.
// Here a missing current world is allowed.
WorldSector* WorldSectorDefaultRender(WorldSector* sector) {
    Pipeline* pipeline = sector->pipeline;
    if (pipeline == nullptr && engineInstance->currentWorld != nullptr) {
        pipeline = engineInstance->currentWorld->pipeline;
    }
    if (pipeline == nullptr) {
        pipeline = WorldSectorDefaultPipeline();
    }
    return static_cast<WorldSector*>(WorldExecutePipeline(pipeline, sector));
}

// An atomic that overlaps several sectors has a tie in each, and its renderFrame stamp keeps it to
// one draw: in frame 7 the first sector stamps it 7 and the others skip it.
WorldSector* WorldSectorRenderAtomics(WorldSector* sector) {
    const Camera* camera = engineInstance->currentCamera;
    const std::uint16_t frame = engineInstance->worldFrameCounter;
    for (EngineLink* list : {&sector->collisionAtomicTies, &sector->otherAtomicTies}) {
        ForEachTie(*list, [camera, frame](WorldSectorTie* tie) {
            auto* atomic = static_cast<Atomic*>(tie->object);
            // An atomic with its render flag off gets no stamp, so it can still be drawn if
            // switched on later in the frame.
            if ((atomic->object.flags & AtomicRender) == 0 || atomic->renderFrame == frame) {
                return true;
            }
            if (CameraFrustumTestSphere(camera, AtomicGetWorldBoundingSphere(atomic)) != FrustumOutside) {
                atomic->render(atomic);
            }
            // Stamped outside the frustum too, which spares the other sectors the same test.
            atomic->renderFrame = frame;
            return true;
        });
    }
    return sector;
}

// What is drawn comes from the current camera's list; `world` is only handed back. Without a list
// nothing is drawn, and a null from the render callback skips that sector's atomics.
EngineWorld* WorldRender(EngineWorld* world) {
    const CameraSectorList* list = CameraGetSectorList(engineInstance->currentCamera);
    for (std::int32_t i = 0; list != nullptr && i < list->count; ++i) {
        WorldSector* sector = list->sectors[i];
        if (WorldSectorRender(sector) != nullptr) {
            WorldSectorRenderAtomics(sector);
        }
    }
    return world;
}

// Sends the leaves through the render callback, whether or not the camera sees them, with
// WorldInstancing raised for the duration. Flags of 0x01 become 0x02000001 during the pass and
// 0x01000001 after it.
std::int32_t WorldInstance(EngineWorld* world) {
    world->flags |= WorldInstancing;
    ForEachWorldSector(world->root, [](WorldSector* sector) {
        WorldSectorRender(sector);
        return true;
    });
    world->flags &= ~WorldInstancing;
    world->flags |= WorldInstanced;
    return 1;
}

EngineWorld* WorldSectorGetWorld(const WorldSector* sector) {
    WorldModule* module = Module();
    if (module == nullptr || module->registrations == nullptr) {
        return nullptr;
    }
    const auto* address = reinterpret_cast<const std::byte*>(sector);
    for (EngineLink* link = module->list.next; link != &module->list; link = link->next) {
        auto* registration = reinterpret_cast<WorldRegistration*>(link);
        EngineWorld* world = registration->world;
        if ((world->header.privateFlags & WorldOneBlock) != 0) {
            const auto* start = reinterpret_cast<const std::byte*>(world);
            // A block at 0x1000 with a size of 0x400 holds address 0x13F0 but not 0x1400.
            if (address >= start && address < start + registration->size) {
                return world;
            }
            continue;
        }
        // The visitor ends the walk at the matching leaf, so a false result means the sector was
        // found.
        const bool found = !ForEachWorldSector(world->root, [sector](WorldSector* leaf) { return leaf != sector; });
        if (found) {
            return world;
        }
    }
    return nullptr;
}

// Joins the boxes of the leaves: 0 to 10 and -5 to 4 on one axis give -5 to 10. The first leaf
// seeds the result, so earlier contents of `box` do not count; a world without sectors leaves it
// unchanged.
std::int32_t WorldCalcBoundingBox(EngineWorld* world, BBox* box) {
    bool first = true;
    ForEachWorldSector(world->root, [box, &first](WorldSector* sector) {
        if (first) {
            BBoxInitialize(box, &sector->box.inf);
            first = false;
        }
        BBoxAddPoint(box, &sector->box.inf);
        BBoxAddPoint(box, &sector->box.sup);
        return true;
    });
    return 1;
}

// The next link is read before the call, so the callback may unlink its own clump, but not the one
// after it.
EngineWorld* WorldForAllClumps(EngineWorld* world, ClumpDataCallback callback, void* data) {
    for (EngineLink* link = world->clumps.next; link != &world->clumps;) {
        EngineLink* next = link->next;
        if (callback(ClumpOfWorldLink(link), data) == nullptr) {
            break;
        }
        link = next;
    }
    return world;
}

EngineWorld* WorldForAllMaterials(EngineWorld* world, MaterialDataCallback callback, void* data) {
    for (std::int32_t i = 0; i < world->materials.count; ++i) {
        if (callback(world->materials.materials[i], data) == nullptr) {
            break;
        }
    }
    return world;
}

// A null from the callback ends the walk; the world is returned either way.
EngineWorld* WorldForAllWorldSectors(EngineWorld* world, WorldSectorDataCallback callback, void* data) {
    ForEachWorldSector(world->root,
                       [callback, data](WorldSector* sector) { return callback(sector, data) != nullptr; });
    return world;
}

// Null means the sector has no mesh header; how the round over the meshes ended is not reported.
WorldSector* WorldSectorForAllMeshes(WorldSector* sector, SectorMeshCallback callback, void* data) {
    if (sector->meshHeader == nullptr) {
        return nullptr;
    }
    MeshHeaderForAllMeshes(sector->meshHeader, callback, data);
    return sector;
}

PluginRegistry* WorldRegistry() {
    return &worldRegistry;
}

PluginRegistry* WorldSectorRegistry() {
    return &sectorRegistry;
}

bool WorldModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(WorldModule), WorldModuleWorlds, Open, Close);
    return moduleOffset >= 0;
}

// The offset is only tested, not kept, because OpenSectors and CloseSectors are handed it.
bool SectorModuleAttach() {
    return EngineRegisterPlugin(sizeof(SectorModule), WorldModuleSectors, OpenSectors, CloseSectors) >= 0;
}

} // namespace engine
