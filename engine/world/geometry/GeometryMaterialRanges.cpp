/*
 * Measures how a geometry's materials share vertices, and makes copies in which they do not. The
 * measuring part finds the lowest and highest vertex index per material and compares the summed
 * spans with the vertex count. The splitting part sorts all triangle corners by material and
 * vertex, gives each distinct pair one vertex in a new geometry, and records in a remap array the
 * old vertex behind each new one. That array then drives the copying of the per-vertex data.
 */
#include "engine/world/geometry/GeometryMaterialRanges.h"

#include "engine/world/plugin/WorldPluginIds.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace engine {
namespace {

// One triangle corner during the sort: the first two fields lead back to the slot to fill in the
// copy, the last two are the sort key.
struct Corner {
    std::int32_t triangle;
    std::int32_t corner;
    std::int16_t material;
    std::uint16_t vertex;
};

// On sorted corners this also finds where a new pair begins: it is false for two neighbours that
// hold the same material and vertex.
bool CompareCornersByMaterialVertex(const Corner& a, const Corner& b) {
    if (a.material != b.material) {
        return a.material < b.material;
    }
    return a.vertex < b.vertex;
}

// Copies what each copy vertex takes from the source vertex it came from.
void CopyThroughRemap(const Geometry* source, Geometry* copy, const std::vector<std::int32_t>& remap) {
    for (std::int32_t m = 0; m < copy->numMorphTargets; ++m) {
        const MorphTarget& from = source->morphTargets[m];
        MorphTarget& to = copy->morphTargets[m];
        for (std::size_t v = 0; v < remap.size(); ++v) {
            to.positions[v] = from.positions[remap[v]];
            if ((source->flags & GeometryNormals) != 0) {
                to.normals[v] = from.normals[remap[v]];
            }
        }
        // Worked out anew, because vertices that no triangle uses are missing from the copy and
        // may have widened the source's sphere.
        MorphTargetCalcBoundingSphere(&to, &to.sphere);
    }
    for (std::size_t v = 0; v < remap.size(); ++v) {
        if ((source->flags & GeometryPreLit) != 0) {
            copy->preLitColors[v] = source->preLitColors[remap[v]];
        }
        for (std::int32_t set = 0; set < source->numTexCoordSets; ++set) {
            copy->texCoords[set][v] = source->texCoords[set][remap[v]];
        }
    }
}

void CopyPluginData(const Geometry* source, Geometry* copy) {
    for (const PluginRegistryEntry* entry = GeometryGetPluginList(); entry != nullptr; entry = entry->next) {
        std::memcpy(reinterpret_cast<std::byte*>(copy) + entry->offset,
                    reinterpret_cast<const std::byte*>(source) + entry->offset, static_cast<std::size_t>(entry->size));
    }
}

} // namespace

Geometry* GeometryMaterialVertexRangesDisjoint(Geometry* geometry, bool* disjoint) {
    if ((geometry->flags & GeometryNative) != 0) {
        *disjoint = true;
        return geometry;
    }
    struct Range {
        std::int32_t lowest;
        std::int32_t highest;
    };
    std::vector<Range> ranges;
    try {
        // Ranges start reversed, so that the first vertex replaces both ends; a material without
        // triangles keeps -1 and adds nothing to the sum.
        ranges.assign(static_cast<std::size_t>(geometry->materials.count), Range{INT32_MAX, -1});
    } catch (const std::bad_alloc&) {
        RaiseWorldError(ErrorOutOfMemory);
        return nullptr;
    }
    for (std::int32_t t = 0; t < geometry->numTriangles; ++t) {
        const GeometryTriangle& triangle = geometry->triangles[t];
        if (triangle.material < 0 || triangle.material >= geometry->materials.count) {
            continue;
        }
        Range& range = ranges[static_cast<std::size_t>(triangle.material)];
        for (std::uint16_t vertex : triangle.vertex) {
            range.lowest = std::min<std::int32_t>(range.lowest, vertex);
            range.highest = std::max<std::int32_t>(range.highest, vertex);
        }
    }
    // With 8 vertices, ranges 0 to 3 and 4 to 7 add up to 8 and fit; ranges 0 to 5 and 4 to 7 add
    // up to 10 and do not.
    std::int64_t spanned = 0;
    for (const Range& range : ranges) {
        if (range.highest >= 0) {
            spanned += range.highest - range.lowest + 1;
        }
    }
    *disjoint = spanned <= geometry->numVertices;
    return geometry;
}

Geometry* GeometrySplitVerticesByMaterial(const Geometry* geometry, GeometrySplitCallback callback) {
    if ((geometry->flags & GeometryNative) != 0 || geometry->numVertices == 0) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    std::vector<Corner> corners;
    std::vector<std::int32_t> remap;
    try {
        corners.reserve(static_cast<std::size_t>(geometry->numTriangles) * 3);
        for (std::int32_t t = 0; t < geometry->numTriangles; ++t) {
            for (std::int32_t c = 0; c < 3; ++c) {
                corners.push_back({t, c, geometry->triangles[t].material, geometry->triangles[t].vertex[c]});
            }
        }
        // Equal pairs become neighbours. Corners (material 0, vertex 5) twice and (1, 5) once give
        // the remap {5, 5}: old vertex 5 becomes new vertices 0 and 1.
        std::sort(corners.begin(), corners.end(), CompareCornersByMaterialVertex);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            if (i == 0 || CompareCornersByMaterialVertex(corners[i - 1], corners[i])) {
                remap.push_back(corners[i].vertex);
            }
        }
    } catch (const std::bad_alloc&) {
        RaiseWorldError(ErrorOutOfMemory);
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(remap.size());
    const std::uint32_t flags = (geometry->flags & ~(kTexCoordSetsMask << kTexCoordSetsShift)) |
                                static_cast<std::uint32_t>(geometry->numTexCoordSets) << kTexCoordSetsShift;
    Geometry* copy = GeometryCreate(count, geometry->numTriangles, flags);
    if (copy == nullptr) {
        return nullptr;
    }
    GeometryLock(copy, GeometryLockAll);
    std::int32_t vertex = -1;
    // This must step to a new vertex at exactly the places where the loop above extended the
    // remap, or triangles and vertex data would disagree.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (i == 0 || CompareCornersByMaterialVertex(corners[i - 1], corners[i])) {
            ++vertex;
        }
        GeometryTriangle& triangle = copy->triangles[corners[i].triangle];
        triangle.vertex[corners[i].corner] = static_cast<std::uint16_t>(vertex);
        triangle.material = corners[i].material;
    }
    if (copy->numMorphTargets < geometry->numMorphTargets) {
        GeometryAddMorphTargets(copy, geometry->numMorphTargets - copy->numMorphTargets);
    }
    // The count comparison also catches a failed GeometryAddMorphTargets. CopyThroughRemap indexes
    // the targets of both geometries by the copy's count.
    if (copy->numMorphTargets != geometry->numMorphTargets ||
        MaterialListCopy(&copy->materials, &geometry->materials) == nullptr) {
        GeometryDestroy(copy);
        return nullptr;
    }
    CopyThroughRemap(geometry, copy, remap);
    CopyPluginData(geometry, copy);
    if (callback != nullptr) {
        // The remap array is a local of this function, so its pointer is good only during the
        // call.
        callback(geometry, copy, remap.data(), count);
    }
    if (GeometryUnlock(copy) == nullptr) {
        GeometryDestroy(copy);
        return nullptr;
    }
    return copy;
}

} // namespace engine
