/*
 * Gathers triangles in a MeshBuild and hands them to a builder that turns them into a mesh header.
 * MeshBuildCreate makes the build, MeshBuildAddTriangle fills it, and MeshHeaderCreateFromBuild
 * picks the builder and frees the build on success. Builds come from a free list shared by all
 * engine instances, while the serial counter belongs to each instance. The module must therefore
 * be open before a build is created.
 */
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/mesh/StripBuilders.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kBuildsPerBlock = 50;
constexpr std::uint32_t kFirstSerial = 1;

// Each engine instance's block, found through moduleOffset.
struct MeshModule {
    std::uint32_t serial;
    std::int32_t opens;
};

// Shared by every engine: made at the first open and kept until the last close.
FreeList* builds = nullptr;
// Counts opens across engine instances, unlike the module's own count, and decides when the shared
// free list can go.
std::int32_t openModules = 0;
std::int32_t moduleOffset = -1;
// These two are also shared by all instances, and closing the module does not reset them.
StripBuilder stripBuilder = StripBuildDefault;
void* stripUserData = nullptr;

void* Open(void* instance, std::int32_t offset, std::int32_t) {
    if (builds == nullptr) {
        builds = FreeListCreate(sizeof(MeshBuild), kBuildsPerBlock, alignof(MeshBuild));
        if (builds == nullptr) {
            return nullptr;
        }
    }
    ++openModules;
    auto* module = reinterpret_cast<MeshModule*>(static_cast<std::byte*>(instance) + offset);
    // Numbering starts at 1, which leaves 0 as the answer of MeshHeaderNextSerial when there is no
    // module data.
    module->serial = kFirstSerial;
    ++module->opens;
    return instance;
}

void* Close(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<MeshModule*>(static_cast<std::byte*>(instance) + offset);
    --module->opens;
    // Builds still held by another engine live in this list, so only the last close destroys it.
    // With two engines open, the first close takes the count from 2 to 1 and keeps it.
    if (--openModules == 0 && builds != nullptr) {
        FreeListDestroy(builds);
        builds = nullptr;
    }
    return instance;
}

struct PrimitiveKind {
    std::uint32_t flags;
    std::uint8_t primitive;
};

// Serves both directions of the lookup, so each flag value and each primitive number may appear
// only once.
constexpr PrimitiveKind kPrimitiveKinds[] = {{MeshTriangleList, 3}, {MeshTriangleStrip, 4}, {MeshTriangleFan, 5},
                                             {MeshLineList, 1},     {MeshPolyLine, 2},      {MeshPointList, 6}};
constexpr std::uint32_t kKindMask = 0xFF;

} // namespace

std::uint8_t MeshFlagsToPrimitive(std::uint32_t flags) {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        // The mask drops MeshUnindexed and higher bits: 0x101 becomes 0x1 and gives 4, a strip.
        // The rest must match exactly, so two kind bits together, such as 0x3, give 0.
        if (kind.flags == (flags & kKindMask)) {
            return kind.primitive;
        }
    }
    return 0;
}

std::uint32_t MeshPrimitiveToFlags(std::uint8_t primitive) {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        if (kind.primitive == primitive) {
            return kind.flags;
        }
    }
    // The same value as MeshTriangleList, so the result does not tell an unknown primitive from
    // type 3.
    return 0;
}

MeshBuild* MeshBuildCreate(std::uint32_t expectedTriangles) {
    if (builds == nullptr) {
        return nullptr;
    }
    auto* build = static_cast<MeshBuild*>(engineInstance->freeListAlloc(builds));
    if (build == nullptr) {
        RaiseWorldError(ErrorOutOfMemory, sizeof(MeshBuild));
        return nullptr;
    }
    *build = {0, 0, nullptr};
    // With no expected triangles the array stays null and the first added triangle allocates it.
    if (expectedTriangles > 0) {
        build->triangles =
            static_cast<MeshBuildTriangle*>(WorldAlloc(sizeof(MeshBuildTriangle) * std::size_t{expectedTriangles}));
        if (build->triangles == nullptr) {
            engineInstance->freeListFree(builds, build);
            return nullptr;
        }
        build->capacity = expectedTriangles;
    }
    return build;
}

MeshBuild* MeshBuildAddTriangle(MeshBuild* build, Material* material, std::uint16_t index1, std::uint16_t index2,
                                std::uint16_t index3) {
    if (build->count >= build->capacity) {
        // Grows by just one entry, so each triangle beyond the expected number costs a
        // reallocation; a good estimate in MeshBuildCreate avoids that. If it fails, the build
        // keeps its earlier triangles and still belongs to the caller.
        const std::uint32_t capacity = build->count + 1;
        auto* triangles = static_cast<MeshBuildTriangle*>(
            WorldRealloc(build->triangles, sizeof(MeshBuildTriangle) * std::size_t{capacity}));
        if (triangles == nullptr) {
            return nullptr;
        }
        build->triangles = triangles;
        build->capacity = capacity;
    }
    build->triangles[build->count++] = {{index1, index2, index3}, material};
    return build;
}

std::int32_t MeshBuildDestroy(MeshBuild* build) {
    engineInstance->memoryFuncs.MemFree(build->triangles);
    engineInstance->freeListFree(builds, build);
    return 1;
}

MeshHeader* MeshHeaderCreateFromBuild(MeshBuild* build, std::uint32_t ownerFlags) {
    MeshHeader* header = nullptr;
    // Checked before the builder is chosen, so a strip builder is not called with an empty build.
    // The shared empty header also means no allocation for owners without triangles.
    if (build->count == 0) {
        header = MeshHeaderEmpty();
    } else if ((ownerFlags & MeshTriangleStrip) != 0) {
        header = stripBuilder(build, stripUserData);
    } else {
        header = MeshBuildTriangleList(build, nullptr);
    }
    // A builder must not free the build itself, as that happens here. When it returns null the
    // build stays intact for the caller to retry or destroy.
    if (header != nullptr) {
        MeshBuildDestroy(build);
    }
    return header;
}

std::int32_t MeshSetStripBuilder(StripBuilder builder, void* userData) {
    stripBuilder = builder != nullptr ? builder : StripBuildDefault;
    // The data belongs to the builder it came with, so choosing the default by passing null
    // discards it too.
    stripUserData = builder != nullptr ? userData : nullptr;
    return 1;
}

std::int32_t MeshGetStripBuilder(StripBuilder* builder, void** userData) {
    if (builder != nullptr) {
        *builder = stripBuilder;
    }
    if (userData != nullptr) {
        *userData = stripUserData;
    }
    return 1;
}

std::uint32_t MeshHeaderNextSerial() {
    auto* module = static_cast<MeshModule*>(EnginePluginData(moduleOffset));
    // Returns the current value and then advances, so the first header of an instance gets 1 and
    // the next 2.
    return module != nullptr ? module->serial++ : 0;
}

bool MeshModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(MeshModule), WorldModuleMeshes, Open, Close);
    return moduleOffset >= 0;
}

} // namespace engine
