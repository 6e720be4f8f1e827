/*
 * Creates, clones, places, draws and destroys atomics and the clumps that group them. Records come
 * from two free lists in the module's block of the engine instance, made when the engine opens the
 * module and emptied when it closes, with plugin data behind each record. An atomic holds a
 * reference to its geometry and sits on a frame; a clump owns its linked atomics and the frame
 * hierarchy under its root. Bounding spheres are worked out lazily: changes set flags, and the
 * next request for the world sphere does the work.
 */
#include "engine/world/atomic/Atomic.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/pipelines/WorldPipelines.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kAtomicsPerBlock = 20;
constexpr std::int32_t kClumpsPerBlock = 10;
constexpr std::uint8_t kNewAtomicFlags = AtomicCollisionTest | AtomicRender;
constexpr std::uint32_t kNewInterpolationFlags = AtomicInterpolateVertices | AtomicRecomputeSphere;
// Both bits must be set for a matrix to count as free of scaling in AtomicGetWorldBoundingSphere.
constexpr std::uint32_t kOrthonormal = MatrixTypeNormal | MatrixTypeOrthogonal;

// The module's block in the engine instance. A null list means the module is not open, which the
// create functions check before allocating.
struct AtomicModule {
    FreeList* atomics;
    FreeList* clumps;
};

// The registries start at the size of the bare record; plugin blocks are placed after it.
PluginRegistry atomicRegistry = MakePluginRegistry(sizeof(Atomic));
PluginRegistry clumpRegistry = MakePluginRegistry(sizeof(Clump));
// Where the module's block lies in the engine instance; negative until AtomicModuleAttach
// succeeds.
std::int32_t moduleOffset = -1;

AtomicModule* Module() {
    return static_cast<AtomicModule*>(EnginePluginData(moduleOffset));
}

void* Open(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<AtomicModule*>(static_cast<std::byte*>(instance) + offset);
    // The record size is taken from the registry at this moment, so atomic and clump plugins have
    // to be registered before the engine opens the module.
    module->atomics = FreeListCreate(atomicRegistry.objectSize, kAtomicsPerBlock, alignof(Atomic));
    if (module->atomics == nullptr) {
        return nullptr;
    }
    module->clumps = FreeListCreate(clumpRegistry.objectSize, kClumpsPerBlock, alignof(Clump));
    if (module->clumps == nullptr) {
        // Opening either gives both lists or none, so the first is taken down when the second
        // fails.
        FreeListDestroy(module->atomics);
        module->atomics = nullptr;
        return nullptr;
    }
    return instance;
}

// Whatever the program left behind goes with the module: clumps first (with their atomics), then loose atomics.
void* Close(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<AtomicModule*>(static_cast<std::byte*>(instance) + offset);
    // An atomic destroyed ahead of its clump would still be linked in the clump's list, and
    // ClumpDestroy would then reach a freed record. The lists themselves go after the walks, as
    // the destroy functions return their records to them.
    if (module->clumps != nullptr) {
        FreeListForAllUsed(
            module->clumps, [](void* clump, void*) { ClumpDestroy(static_cast<Clump*>(clump)); }, nullptr);
        FreeListDestroy(module->clumps);
        module->clumps = nullptr;
    }
    if (module->atomics != nullptr) {
        FreeListForAllUsed(
            module->atomics, [](void* atomic, void*) { AtomicDestroy(static_cast<Atomic*>(atomic)); }, nullptr);
        FreeListDestroy(module->atomics);
        module->atomics = nullptr;
    }
    return instance;
}

// Stands in for a missing callback, so that the field is never null after ClumpCreate or
// ClumpSetCallback.
Clump* DefaultClumpCallback(Clump* clump, void*) {
    return clump;
}

// Shared by AtomicCreate and AtomicClone. It clears the record itself but not the plugin blocks
// behind it, which both callers have set up through PluginRegistryInitObject. The tie list must be
// initialised because an empty list is a link pointing at itself, not a zeroed one.
Atomic* NewAtomicRecord() {
    AtomicModule* module = Module();
    if (module == nullptr || module->atomics == nullptr) {
        return nullptr;
    }
    auto* atomic = static_cast<Atomic*>(engineInstance->freeListAlloc(module->atomics));
    if (atomic == nullptr) {
        return nullptr;
    }
    *atomic = {};
    atomic->object.type = ObjectTypeAtomic;
    atomic->object.sync = AtomicDefaultSync;
    atomic->render = AtomicDefaultRender;
    LinkInitList(atomic->ties);
    return atomic;
}

void FreeAtomicRecord(Atomic* atomic) {
    engineInstance->freeListFree(Module()->atomics, atomic);
}

// The model sphere of the current blend between the geometry's morph targets.
Sphere InterpolatedSphere(const Atomic* atomic) {
    const Geometry* geometry = atomic->geometry;
    const AtomicInterpolation& blend = atomic->interpolation;
    const std::int32_t start = blend.startMorphTarget;
    const std::int32_t end = blend.endMorphTarget;
    const std::int32_t count = geometry->numMorphTargets;
    // Indices outside the geometry's morph targets fall back to target 0, so the geometry needs at
    // least one target.
    if (start < 0 || end < 0 || start >= count || end >= count) {
        return geometry->morphTargets[0].sphere;
    }
    const Sphere& from = geometry->morphTargets[start].sphere;
    if (start == end) {
        return from;
    }
    const Sphere& to = geometry->morphTargets[end].sphere;
    // Position times reciprocal time is the blend factor, and it is not clamped here. With radii 2
    // and 4, position 0.5 and reciprocal time 1, the factor is 0.5 and the radius 2 + (4 - 2) *
    // 0.5 = 3. The centre is blended the same way.
    const float t = blend.position * blend.recipTime;
    const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {{lerp(from.centre.x, to.centre.x), lerp(from.centre.y, to.centre.y), lerp(from.centre.z, to.centre.z)},
            lerp(from.radius, to.radius)};
}

} // namespace

Atomic* AtomicCreate() {
    Atomic* atomic = NewAtomicRecord();
    if (atomic == nullptr) {
        return nullptr;
    }
    atomic->object.flags = kNewAtomicFlags;
    // Blends target 0 with itself over a time of 1 at position 0, so the first sphere is that of
    // target 0. The recompute flag makes the first sync or sphere request fetch it.
    atomic->interpolation = {kNewInterpolationFlags, 0, 0, 1.0f, 1.0f, 0.0f};
    if (PluginRegistryInitObject(&atomicRegistry, atomic) == nullptr) {
        // The bare record is returned instead of calling AtomicDestroy, which would deinitialise
        // plugins whose setup did not complete.
        FreeAtomicRecord(atomic);
        return nullptr;
    }
    return atomic;
}

std::int32_t AtomicDestroy(Atomic* atomic) {
    // Plugins go first, while the geometry, instance data and frame are still attached for them to
    // use. The atomic is not taken out of a clump here; one that is in a clump must be unlinked
    // beforehand, as ClumpDestroy does.
    PluginRegistryDeinitObject(&atomicRegistry, atomic);
    if (atomic->instanceData != nullptr) {
        ResourcesFreeEntry(atomic->instanceData);
    }
    if (atomic->geometry != nullptr) {
        // Gives up the atomic's reference, so a geometry shared with other atomics stays alive for
        // them.
        GeometryDestroy(atomic->geometry);
    }
    if (atomic->object.parent != nullptr) {
        ObjectRemoveFromFrame(&atomic->object);
    }
    FreeAtomicRecord(atomic);
    return 1;
}

// The copy shares the geometry through a reference of its own. It starts without a frame, a clump
// or instance data, so the caller has to place it, as ClumpClone does.
Atomic* AtomicClone(Atomic* atomic) {
    Atomic* copy = NewAtomicRecord();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->object.subType = atomic->object.subType;
    copy->object.flags = atomic->object.flags;
    copy->object.privateFlags = atomic->object.privateFlags;
    copy->geometry = atomic->geometry != nullptr ? GeometryAddRef(atomic->geometry) : nullptr;
    copy->modelSphere = atomic->modelSphere;
    copy->render = atomic->render;
    copy->pipeline = atomic->pipeline;
    copy->interpolation = atomic->interpolation;
    if (PluginRegistryInitObject(&atomicRegistry, copy) == nullptr) {
        // AtomicDestroy is not used for a half-made copy, so the geometry reference taken above is
        // returned by hand.
        if (copy->geometry != nullptr) {
            GeometryDestroy(copy->geometry);
        }
        FreeAtomicRecord(copy);
        return nullptr;
    }
    // Plugin data is copied after the plugin blocks have been initialised, since copying works on
    // blocks that are already set up.
    PluginRegistryCopyObject(&atomicRegistry, copy, atomic);
    return copy;
}

Atomic* AtomicSetGeometry(Atomic* atomic, Geometry* geometry, std::uint32_t flags) {
    // Setting the geometry it already has changes nothing, not even the model sphere, whatever the
    // flags say.
    if (atomic->geometry == geometry) {
        return atomic;
    }
    // The new reference is taken before the old one is dropped, so the new geometry cannot vanish
    // if the old one was what kept it alive.
    if (geometry != nullptr) {
        GeometryAddRef(geometry);
    }
    if (atomic->geometry != nullptr) {
        GeometryDestroy(atomic->geometry);
    }
    atomic->geometry = geometry;
    if ((flags & 1u) == 0 && geometry != nullptr) {
        // Takes the sphere of morph target 0, not the current blend. Marking the frame dirty makes
        // the move or size change known to whatever follows the frame.
        atomic->modelSphere = geometry->morphTargets[0].sphere;
        atomic->object.privateFlags |= AtomicWorldSphereStale;
        if (atomic->object.parent != nullptr) {
            FrameMarkDirty(atomic->object.parent);
        }
    }
    return atomic;
}

Atomic* AtomicSetFrame(Atomic* atomic, EngineFrame* frame) {
    // The world sphere was computed with the previous frame's matrix, so it is marked for a new
    // computation.
    ObjectSetFrame(&atomic->object, frame);
    atomic->object.privateFlags |= AtomicWorldSphereStale;
    return atomic;
}

Atomic* AtomicUpdateBoundingSphere(Atomic* atomic) {
    // Without a geometry the model sphere keeps its value, but the request flag is cleared all the
    // same. The world sphere depends on the model sphere, hence the stale mark.
    if (atomic->geometry != nullptr) {
        atomic->modelSphere = InterpolatedSphere(atomic);
    }
    atomic->interpolation.flags &= ~AtomicRecomputeSphere;
    atomic->object.privateFlags |= AtomicWorldSphereStale;
    return atomic;
}

// Expects the atomic to have a frame, because the world sphere comes from that frame's matrix. The
// returned pointer refers to the atomic's own field, so later calls can change what it shows.
const Sphere* AtomicGetWorldBoundingSphere(Atomic* atomic) {
    if ((atomic->interpolation.flags & AtomicRecomputeSphere) != 0 && atomic->geometry != nullptr) {
        AtomicUpdateBoundingSphere(atomic);
    }
    EngineFrame* frame = atomic->object.parent;
    // Two tests are needed: the frame may have moved without a sync having reached the atomic yet,
    // or the sync may have run already and left just the stale mark.
    if (FrameGetDirtyFlags(frame) != 0 || (atomic->object.privateFlags & AtomicWorldSphereStale) != 0) {
        const Matrix* world = FrameGetWorldMatrix(frame);
        Vector3TransformPoints(&atomic->worldSphere.centre, &atomic->modelSphere.centre, 1, world);
        float radius = atomic->modelSphere.radius;
        if ((world->flags & kOrthonormal) != kOrthonormal) {
            // The radius grows by the longest axis. Squared lengths are compared so that one root
            // is enough: axes of length 1, 2 and 1 give 1, 4 and 1, whose largest has a root of 2,
            // and a radius of 3 becomes about 6.
            const float longest = std::max(
                {Vector3LengthSquared(world->right), Vector3LengthSquared(world->up), Vector3LengthSquared(world->at)});
            radius *= SqrtFromTable(longest);
        }
        atomic->worldSphere.radius = radius;
        atomic->object.privateFlags &= static_cast<std::uint8_t>(~AtomicWorldSphereStale);
    }
    return &atomic->worldSphere;
}

FramedObject* AtomicDefaultSync(FramedObject* object) {
    // The cast works because the framed object is the first member of Atomic and must remain so.
    auto* atomic = reinterpret_cast<Atomic*>(object);
    if ((atomic->interpolation.flags & AtomicRecomputeSphere) != 0) {
        AtomicUpdateBoundingSphere(atomic);
    }
    // Marks the world sphere and leaves the transform to AtomicGetWorldBoundingSphere, so atomics
    // whose sphere is not asked for cost little here.
    atomic->object.privateFlags |= AtomicWorldSphereStale;
    return object;
}

Atomic* AtomicDefaultRender(Atomic* atomic) {
    // An atomic's own pipeline takes precedence over the default, which is looked up at draw time,
    // so a changed default reaches atomics that have none of their own.
    Pipeline* pipeline = atomic->pipeline != nullptr ? atomic->pipeline : AtomicDefaultPipeline();
    return static_cast<Atomic*>(WorldExecutePipeline(pipeline, atomic));
}

Clump* ClumpCreate() {
    AtomicModule* module = Module();
    if (module == nullptr || module->clumps == nullptr) {
        return nullptr;
    }
    auto* clump = static_cast<Clump*>(engineInstance->freeListAlloc(module->clumps));
    if (clump == nullptr) {
        return nullptr;
    }
    *clump = {};
    clump->header.type = ObjectTypeClump;
    // The clump's atomics list needs a self-linked head before plugins see it, as walks over it
    // end on meeting the head again.
    LinkInitList(clump->atomics);
    clump->callback = DefaultClumpCallback;
    if (PluginRegistryInitObject(&clumpRegistry, clump) == nullptr) {
        engineInstance->freeListFree(module->clumps, clump);
        return nullptr;
    }
    return clump;
}

std::int32_t ClumpDestroy(Clump* clump) {
    PluginRegistryDeinitObject(&clumpRegistry, clump);
    // AtomicDestroy leaves the clump link alone, so the atomic is unlinked first; otherwise this
    // loop would meet the freed record again.
    while (!LinkListIsEmpty(clump->atomics)) {
        Atomic* atomic = AtomicOfClumpLink(clump->atomics.next);
        LinkRemove(atomic->inClump);
        AtomicDestroy(atomic);
    }
    // The hierarchy goes after the atomics, because AtomicDestroy detaches each from its frame and
    // that frame must still exist.
    if (EngineFrame* frame = ClumpGetFrame(clump)) {
        FrameDestroyHierarchy(frame);
    }
    engineInstance->freeListFree(Module()->clumps, clump);
    return 1;
}

Clump* ClumpSetFrame(Clump* clump, EngineFrame* frame) {
    // Just stores the root. A previous hierarchy is not destroyed, and from here on ClumpDestroy
    // takes down the new one.
    clump->header.parent = frame;
    return clump;
}

Clump* ClumpClone(Clump* clump) {
    EngineFrame* sourceRoot = ClumpGetFrame(clump);
    Clump* copy = ClumpCreate();
    if (copy == nullptr) {
        return nullptr;
    }
    // Until FrameRestoreRoots runs, the root field of a source frame points to that frame's copy.
    // A clump without a root frame cannot be cloned and gives null.
    EngineFrame* copyRoot = sourceRoot != nullptr ? FrameCloneHierarchyKeepLinks(sourceRoot) : nullptr;
    if (copyRoot == nullptr) {
        ClumpDestroy(copy);
        return nullptr;
    }
    // Set before the loop so that ClumpDestroy also removes the copied frames if an atomic fails.
    ClumpSetFrame(copy, copyRoot);
    bool failed = false;
    // Failures leave the loop with break, not return, since the source's roots must be restored
    // either way. Additions go to the front, so the order turns round: a source list C, B, A
    // becomes A, B, C in the copy.
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics && !failed; link = link->next) {
        Atomic* atomic = AtomicOfClumpLink(link);
        EngineFrame* frame = AtomicGetFrame(atomic);
        if (frame == nullptr) {
            RaiseWorldError(ErrorAtomicWithoutFrame);
            failed = true;
            break;
        }
        Atomic* atomicCopy = AtomicClone(atomic);
        if (atomicCopy == nullptr) {
            failed = true;
            break;
        }
        AtomicSetFrame(atomicCopy, frame->root); // the clone link of the source frame
        ClumpAddAtomic(copy, atomicCopy);
    }
    FrameRestoreRoots(sourceRoot);
    if (failed) {
        ClumpDestroy(copy);
        return nullptr;
    }
    copy->callback = clump->callback;
    // Clump plugins copy last, when the new clump already has its frames and atomics.
    PluginRegistryCopyObject(&clumpRegistry, copy, clump);
    return copy;
}

// Nothing is unlinked here, so an atomic in another clump must leave it through ClumpRemoveAtomic
// first. From now on ClumpDestroy destroys the atomic too.
Clump* ClumpAddAtomic(Clump* clump, Atomic* atomic) {
    LinkInsertAfter(clump->atomics, atomic->inClump);
    atomic->clump = clump;
    return clump;
}

// The caller becomes responsible for the atomic, which keeps its frame and geometry. It must
// really be in this clump, as membership is not checked.
Clump* ClumpRemoveAtomic(Clump* clump, Atomic* atomic) {
    LinkRemove(atomic->inClump);
    atomic->clump = nullptr;
    return clump;
}

Clump* ClumpForAllAtomics(Clump* clump, AtomicDataCallback callback, void* data) {
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics;) {
        // The next link is fetched before the call, since the current atomic may be gone
        // afterwards. The callback must therefore leave the following atomic in the list.
        // Returning null ends the walk.
        EngineLink* next = link->next;
        if (callback(AtomicOfClumpLink(link), data) == nullptr) {
            break;
        }
        link = next;
    }
    return clump;
}

std::int32_t ClumpGetNumAtomics(const Clump* clump) {
    std::int32_t count = 0;
    for (const EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        ++count;
    }
    return count;
}

Clump* ClumpRender(Clump* clump) {
    // The next link is read after the render callback returns, so unlike in ClumpForAllAtomics, a
    // callback must not unlink or destroy its atomic.
    for (EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
        Atomic* atomic = AtomicOfClumpLink(link);
        if ((atomic->object.flags & AtomicRender) == 0) {
            continue;
        }
        if (atomic->object.parent != nullptr) {
            // The result is dropped; the call is made for its effect on the frame before the
            // atomic's render callback runs.
            FrameGetWorldMatrix(atomic->object.parent);
        }
        atomic->render(atomic);
    }
    return clump;
}

Clump* ClumpSetCallback(Clump* clump, ClumpCallback callback) {
    clump->callback = callback != nullptr ? callback : DefaultClumpCallback;
    return clump;
}

ClumpCallback ClumpGetCallback(const Clump* clump) {
    return clump->callback == DefaultClumpCallback ? nullptr : clump->callback;
}

Clump* ClumpCreateMarker(const Vector3* position, float radius) {
    Clump* clump = ClumpCreate();
    if (clump == nullptr) {
        return nullptr;
    }
    EngineFrame* frame = FrameCreate();
    // A failure at one step skips the later ones, so a null geometry covers a missing frame or
    // atomic as well.
    Atomic* atomic = frame != nullptr ? AtomicCreate() : nullptr;
    Geometry* geometry = atomic != nullptr ? GeometryCreateSphere(radius) : nullptr;
    if (geometry == nullptr) {
        if (atomic != nullptr) {
            AtomicDestroy(atomic);
        }
        if (frame != nullptr) {
            FrameDestroy(frame);
        }
        // The frame has not been given to the clump at this point, so ClumpDestroy does not
        // destroy it a second time.
        ClumpDestroy(clump);
        return nullptr;
    }
    FrameTranslate(frame, position, MatrixCombineReplace);
    ClumpSetFrame(clump, frame);
    // Flags of 0 let the atomic take over the geometry's sphere, so the marker has bounds from the
    // start.
    AtomicSetGeometry(atomic, geometry, 0);
    GeometryDestroy(geometry); // the atomic holds it now
    AtomicSetFrame(atomic, frame);
    ClumpAddAtomic(clump, atomic);
    return clump;
}

PluginRegistry* AtomicRegistry() {
    return &atomicRegistry;
}

PluginRegistry* ClumpRegistry() {
    return &clumpRegistry;
}

bool AtomicModuleAttach() {
    // Reserves the module's block and hands over Open and Close; the free lists are made later,
    // when the engine calls Open.
    moduleOffset = EngineRegisterPlugin(sizeof(AtomicModule), WorldModuleAtomics, Open, Close);
    return moduleOffset >= 0;
}

} // namespace engine
