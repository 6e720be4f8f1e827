/*
 * Builds, reorders, walks and frees mesh headers, each a single block holding the header, its Mesh
 * array and then all 16-bit indices. MeshBuildTriangleList sorts the build's triangles by material
 * key, writes one mesh per material and has MeshOrderDisjointTriangles reorder each mesh in place.
 * One static empty header is shared by its users, and MeshHeaderDestroy recognises it by address.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::int32_t kKeyComponents = 5;
constexpr std::uint32_t kIndicesPerTriangle = 3;

MeshHeader emptyHeader{};

// The order of the fields is the sort priority: translucent materials come after the others, then
// materials sharing a raster, pipeline or texture end up adjacent. The material's own address
// comes last, so two different materials never compare equal. A null material gives five zeros and
// sorts ahead of the rest.
std::array<std::uintptr_t, kKeyComponents> MaterialKey(const Material* material) {
    if (material == nullptr) {
        return {};
    }
    const EngineTexture* texture = material->texture;
    const Raster* raster = texture != nullptr ? texture->raster : nullptr;
    return {MaterialIsTranslucent(material) ? 1u : 0u, reinterpret_cast<std::uintptr_t>(raster),
            reinterpret_cast<std::uintptr_t>(material->pipeline), reinterpret_cast<std::uintptr_t>(texture),
            reinterpret_cast<std::uintptr_t>(material)};
}

} // namespace

std::int32_t MeshCompareMaterialKeys(const Material* a, const Material* b) {
    if (a == b) {
        return 0;
    }
    const auto keyA = MaterialKey(a);
    const auto keyB = MaterialKey(b);
    for (std::int32_t i = 0; i < kKeyComponents; ++i) {
        if (keyA[i] != keyB[i]) {
            return keyA[i] < keyB[i] ? -1 : 1;
        }
    }
    return 0;
}

// Works in passes: each writes the waiting triangles that share no vertex with one already written
// in that pass and defers the others. Triangles (0,1,2), (2,1,3), (4,5,6) come out as (0,1,2),
// (4,5,6), (2,1,3). The first triangle of a pass meets cleared marks and is written, so the list
// shrinks and the loop ends.
void MeshOrderDisjointTriangles(Mesh* mesh) {
    const std::uint32_t count = mesh->numIndices / kIndicesPerTriangle;
    if (count < 2) {
        return;
    }
    std::uint16_t* indices = mesh->indices;
    const std::uint16_t highest = *std::max_element(indices, indices + count * kIndicesPerTriangle);
    std::vector<bool> marks;
    std::vector<std::uint16_t> waiting;
    try {
        // Both allocations come before the first write to the indices, so a failure leaves the
        // mesh whole.
        marks.resize(std::size_t{highest} + 1);
        waiting.assign(indices, indices + count * kIndicesPerTriangle);
    } catch (const std::bad_alloc&) {
        return; // the mesh stays in its sorted order
    }
    std::uint32_t written = 0;
    while (!waiting.empty()) {
        std::fill(marks.begin(), marks.end(), false);
        // Deferred triangles are packed to the front of the same vector; kept cannot pass t, so no
        // unread triangle is overwritten.
        std::size_t kept = 0;
        for (std::size_t t = 0; t < waiting.size(); t += kIndicesPerTriangle) {
            const std::uint16_t* corner = &waiting[t];
            if (marks[corner[0]] || marks[corner[1]] || marks[corner[2]]) {
                std::copy(corner, corner + kIndicesPerTriangle, waiting.begin() + static_cast<std::ptrdiff_t>(kept));
                kept += kIndicesPerTriangle;
                continue;
            }
            for (std::uint32_t c = 0; c < kIndicesPerTriangle; ++c) {
                marks[corner[c]] = true;
                indices[written++] = corner[c];
            }
        }
        waiting.resize(kept);
    }
}

MeshHeader* MeshBuildTriangleList(MeshBuild* build, void*) {
    std::vector<const MeshBuildTriangle*> sorted;
    try {
        sorted.reserve(build->count);
    } catch (const std::bad_alloc&) {
        RaiseWorldError(ErrorOutOfMemory, sizeof(void*) * std::size_t{build->count});
        return nullptr;
    }
    for (std::uint32_t i = 0; i < build->count; ++i) {
        sorted.push_back(&build->triangles[i]);
    }
    // Stable, so triangles of one material keep their build order. Each material forms one
    // unbroken run, which the count of material changes below depends on.
    std::stable_sort(sorted.begin(), sorted.end(), [](const MeshBuildTriangle* a, const MeshBuildTriangle* b) {
        return MeshCompareMaterialKeys(a->material, b->material) < 0;
    });
    std::uint16_t meshCount = 1;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i]->material != sorted[i - 1]->material) {
            ++meshCount;
        }
    }
    const std::uint32_t totalIndices = build->count * kIndicesPerTriangle;
    MeshHeader* header = MeshHeaderAllocate(MeshTriangleList, meshCount, MeshHeaderNextSerial(), totalIndices);
    if (header == nullptr) {
        return nullptr;
    }
    Mesh* meshes = MeshHeaderMeshes(header);
    auto* write = reinterpret_cast<std::uint16_t*>(meshes + meshCount);
    Mesh* mesh = meshes;
    *mesh = {write, 0, sorted.front()->material};
    for (const MeshBuildTriangle* triangle : sorted) {
        if (triangle->material != mesh->material) {
            ++mesh;
            *mesh = {write, 0, triangle->material};
        }
        for (std::uint16_t vertex : triangle->vertex) {
            *write++ = vertex;
        }
        mesh->numIndices += kIndicesPerTriangle;
    }
    for (std::uint16_t i = 0; i < meshCount; ++i) {
        MeshOrderDisjointTriangles(&meshes[i]);
    }
    return header;
}

MeshHeader* MeshHeaderEmpty() {
    return &emptyHeader;
}

// Fills in the header only; the caller must write the Mesh array and the indices behind it. One
// MemFree of the header releases all three.
MeshHeader* MeshHeaderAllocate(std::uint32_t flags, std::uint16_t numMeshes, std::uint32_t serial,
                               std::uint32_t totalIndices) {
    const std::size_t bytes =
        sizeof(MeshHeader) + sizeof(Mesh) * numMeshes + sizeof(std::uint16_t) * std::size_t{totalIndices};
    auto* header = static_cast<MeshHeader*>(WorldAlloc(bytes));
    if (header != nullptr) {
        *header = {flags, numMeshes, serial, totalIndices, 0};
    }
    return header;
}

std::int32_t MeshHeaderDestroy(MeshHeader* header) {
    if (header != &emptyHeader) {
        engineInstance->memoryFuncs.MemFree(header);
    }
    return 1;
}

// A callback ends the walk by returning null. The header is returned either way, so the result
// does not tell whether every mesh was visited.
MeshHeader* MeshHeaderForAllMeshes(MeshHeader* header, MeshCallback callback, void* data) {
    Mesh* meshes = MeshHeaderMeshes(header);
    for (std::uint16_t i = 0; i < header->numMeshes; ++i) {
        if (callback(&meshes[i], header, data) == nullptr) {
            break;
        }
    }
    return header;
}

} // namespace engine
