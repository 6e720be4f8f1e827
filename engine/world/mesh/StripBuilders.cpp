/*
 * Turns build triangles into triangle-strip headers. Six builders differ only in the start mode
 * and facing flag they pass to StripBuildMeshes, which sorts the usable triangles by material and
 * has StripRun build a graph, generate strips and join them for each material. The joined indices
 * gather in one temporary buffer and are copied into a header of exact size at the end.
 * StripBuildTrivial bypasses the sort and the graph and writes each triangle as its own mesh.
 */
#include "engine/world/mesh/StripBuilders.h"

#include "engine/core/base/EngineBuffer.h"
#include "engine/world/mesh/StripGenerate.h"
#include "engine/world/mesh/StripJoin.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr std::uint32_t kCorners = 3;
constexpr std::uint32_t kMostMeshes = std::numeric_limits<std::uint16_t>::max();

// Both greedy modes start at a triangle with the fewest unused neighbours; GreedyTrials also
// measures all three directions from it. Exhaustive scores forward walks as twice the triangles
// minus the indices: 4 triangles in 6 indices score 2, and one extra index for a turn lowers that
// to 1.
enum class StripStart { Greedy, GreedyTrials, Exhaustive };

bool RepeatsAVertex(const MeshBuildTriangle& t) {
    return t.vertex[0] == t.vertex[1] || t.vertex[1] == t.vertex[2] || t.vertex[2] == t.vertex[0];
}

// One material's triangles (a run of the sorted build) as one joined strip in `out`.
bool StripRun(const MeshBuildTriangle* const* run, std::uint32_t count, StripStart start, bool keepFacing,
              StripIndices& out) {
    StripGraph graph;
    StripList strips;
    // Each strip places at least one triangle, so room for count strips is enough.
    if (!graph.Build(run, count) || !strips.Reserve(count, kStripIndicesPerTriangle * count)) {
        return false;
    }
    const bool generated = start == StripStart::Exhaustive
                               ? StripGenerateExhaustive(graph, strips)
                               : StripGenerateGreedy(graph, start == StripStart::GreedyTrials, strips);
    return generated && StripJoin(strips, keepFacing, out);
}

// Keeps an offset instead of a pointer, because the header is allocated only once the final index
// count is known.
struct RunMesh {
    Material* material;
    std::uint32_t first; // in the joined indices
    std::uint32_t count;
};

// The common frame of the sorting builders: sorts the triangles by material, strips each material's run and
// packs the joined strips into one header.
MeshHeader* StripBuildMeshes(const MeshBuild* build, StripStart start, bool keepFacing) {
    EngineBuffer<const MeshBuildTriangle*> sorted;
    if (!sorted.Allocate(build->count)) {
        return nullptr;
    }
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < build->count; ++i) {
        if (!RepeatsAVertex(build->triangles[i])) {
            sorted[kept++] = &build->triangles[i];
        }
    }
    // Nothing is left to draw, so the shared header is returned, which MeshHeaderDestroy does not
    // free.
    if (kept == 0) {
        return MeshHeaderEmpty();
    }
    std::stable_sort(sorted.data(), sorted.data() + kept, [](const MeshBuildTriangle* a, const MeshBuildTriangle* b) {
        return MeshCompareMaterialKeys(a->material, b->material) < 0;
    });
    std::uint32_t runs = 1;
    for (std::uint32_t i = 1; i < kept; ++i) {
        runs += sorted[i]->material != sorted[i - 1]->material ? 1 : 0;
    }
    EngineBuffer<RunMesh> meshes;
    EngineBuffer<std::uint16_t> joined;
    const std::uint64_t room = StripJoinRoom(kept, std::uint64_t{kStripIndicesPerTriangle} * kept);
    // The casts of runs to 16 bits and of room to 32 bits further down rely on these limits.
    if (runs > kMostMeshes || room > std::numeric_limits<std::uint32_t>::max() || !meshes.Allocate(runs) ||
        !joined.Allocate(room)) {
        return nullptr;
    }
    std::uint32_t written = 0;
    std::uint32_t runStart = 0;
    for (std::uint32_t r = 0; r < runs; ++r) {
        std::uint32_t runEnd = runStart + 1;
        while (runEnd < kept && sorted[runEnd]->material == sorted[runStart]->material) {
            ++runEnd;
        }
        // Each run writes directly after the previous one and may use whatever room is left.
        StripIndices out{joined.data() + written, 0, static_cast<std::uint32_t>(room) - written, false};
        if (!StripRun(sorted.data() + runStart, runEnd - runStart, start, keepFacing, out)) {
            return nullptr;
        }
        meshes[r] = {sorted[runStart]->material, written, out.count};
        written += out.count;
        runStart = runEnd;
    }
    MeshHeader* header =
        MeshHeaderAllocate(MeshTriangleStrip, static_cast<std::uint16_t>(runs), MeshHeaderNextSerial(), written);
    if (header == nullptr) {
        return nullptr;
    }
    Mesh* mesh = MeshHeaderMeshes(header);
    auto* indices = reinterpret_cast<std::uint16_t*>(mesh + runs);
    for (std::uint32_t r = 0; r < runs; ++r) {
        mesh[r] = {indices, meshes[r].count, meshes[r].material};
        // copy_n returns the end of what it wrote, which is where the next mesh starts: with
        // counts of 5 and 8, the second mesh begins at index 5.
        indices = std::copy_n(joined.data() + meshes[r].first, meshes[r].count, indices);
    }
    return header;
}

} // namespace

MeshHeader* StripBuildDefault(MeshBuild* build, void*) {
    return StripBuildMeshes(build, StripStart::Greedy, true);
}

// The facing flag reaches only StripJoin, so the strips generated are the same as for
// StripBuildDefault and just the joins can differ.
MeshHeader* StripBuildIgnoreWinding(MeshBuild* build, void*) {
    return StripBuildMeshes(build, StripStart::Greedy, false);
}

MeshHeader* StripBuildTrials(MeshBuild* build, void*) {
    return StripBuildMeshes(build, StripStart::GreedyTrials, true);
}

MeshHeader* StripBuildTrialsIgnoreWinding(MeshBuild* build, void*) {
    return StripBuildMeshes(build, StripStart::GreedyTrials, false);
}

// Before each generated strip, every free triangle with an unused neighbour is walked in three
// directions, so the time grows much faster than the triangle count.
MeshHeader* StripBuildExhaustive(MeshBuild* build, void*) {
    return StripBuildMeshes(build, StripStart::Exhaustive, true);
}

MeshHeader* StripBuildExhaustiveIgnoreWinding(MeshBuild* build, void*) {
    return StripBuildMeshes(build, StripStart::Exhaustive, false);
}

MeshHeader* StripBuildTrivial(MeshBuild* build, void*) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < build->count; ++i) {
        kept += RepeatsAVertex(build->triangles[i]) ? 0 : 1;
    }
    if (kept == 0) {
        return MeshHeaderEmpty();
    }
    // Each triangle is a mesh here, so the 16-bit mesh count limits the triangles, not the
    // materials.
    if (kept > kMostMeshes) {
        return nullptr;
    }
    MeshHeader* header = MeshHeaderAllocate(MeshTriangleStrip, static_cast<std::uint16_t>(kept), 0, kCorners * kept);
    if (header == nullptr) {
        return nullptr;
    }
    Mesh* mesh = MeshHeaderMeshes(header);
    auto* indices = reinterpret_cast<std::uint16_t*>(mesh + kept);
    for (std::uint32_t i = 0; i < build->count; ++i) {
        const MeshBuildTriangle& triangle = build->triangles[i];
        // This must stay the same test as in the counting loop, since the header has room for
        // exactly kept meshes and 3 * kept indices.
        if (!RepeatsAVertex(triangle)) {
            *mesh++ = {indices, kCorners, triangle.material};
            indices = std::copy_n(triangle.vertex, kCorners, indices);
        }
    }
    return header;
}

} // namespace engine
