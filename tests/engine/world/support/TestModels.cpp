/*
 * Builds the geometries and the clump that tests use as a sample model. The ring builder fills
 * whatever arrays the flags gave the geometry, and the model is put together from two such rings,
 * one of them with a second morph target. Materials and geometries are made first, attached next
 * and released last, so that in the end the clump is all the caller has to look after.
 */
#include "tests/engine/world/support/TestModels.h"

#include <cmath>
#include <vector>

namespace enginetest {
namespace {

constexpr float kRingRadius = 2.0f;
constexpr float kFullTurn = 6.2831853f;

engine::Material* MakeMaterial(engine::Rgba color) {
    engine::Material* material = engine::MaterialCreate();
    material->color = color;
    material->surface = {0.25f, 0.5f, 0.75f};
    return material;
}

} // namespace

// Needs at least three vertices to give a triangle. All points lie in the plane y = 0 with normals
// along +y, and only morph target 0 gets positions here.
engine::Geometry* MakeRingGeometry(std::int32_t vertices, std::uint32_t flags,
                                   std::initializer_list<engine::Material*> materials) {
    engine::Geometry* geometry = engine::GeometryCreate(vertices, vertices - 2, flags);
    const std::vector<engine::Material*> byTriangle(materials);
    for (std::int32_t v = 0; v < vertices; ++v) {
        const float angle = kFullTurn * static_cast<float>(v) / static_cast<float>(vertices);
        geometry->morphTargets[0].positions[v] = {kRingRadius * std::cos(angle), 0.0f, kRingRadius * std::sin(angle)};
        if (geometry->morphTargets[0].normals != nullptr) {
            geometry->morphTargets[0].normals[v] = {0.0f, 1.0f, 0.0f};
        }
        if (geometry->preLitColors != nullptr) {
            // Red wraps at 256: vertex 6 has 240, vertex 7 has 24.
            geometry->preLitColors[v] = {static_cast<std::uint8_t>(v * 40), 128, 64, 255};
        }
        for (std::int32_t set = 0; set < geometry->numTexCoordSets; ++set) {
            // Tells both vertex and set: vertex 3 of set 1 gets (3, 1).
            geometry->texCoords[set][v] = {static_cast<float>(v), static_cast<float>(set)};
        }
    }
    for (std::int32_t t = 0; t < geometry->numTriangles; ++t) {
        engine::GeometryTriangle* triangle = &geometry->triangles[t];
        // Every triangle starts at vertex 0. With 6 vertices there are 4 triangles, from (0, 1, 2)
        // to (0, 4, 5).
        engine::TriangleSetVertexIndices(geometry, triangle, 0, static_cast<std::uint16_t>(t + 1),
                                         static_cast<std::uint16_t>(t + 2));
        if (!byTriangle.empty()) {
            // The list starts over when it runs out: {opaque, glass, opaque} over 4 triangles
            // gives opaque, glass, opaque, opaque.
            engine::TriangleSetMaterial(geometry, triangle,
                                        byTriangle[static_cast<std::size_t>(t) % byTriangle.size()]);
        }
    }
    for (std::int32_t m = 0; m < geometry->numMorphTargets; ++m) {
        engine::MorphTargetCalcBoundingSphere(&geometry->morphTargets[m], &geometry->morphTargets[m].sphere);
    }
    engine::GeometryUnlock(geometry);
    return geometry;
}

engine::Clump* MakeTestModel() {
    engine::Clump* clump = engine::ClumpCreate();
    engine::EngineFrame* root = engine::FrameCreate();
    engine::EngineFrame* child = engine::FrameCreate();
    const engine::Vector3 up{0.0f, 3.0f, 0.0f};
    engine::FrameTranslate(child, &up, engine::MatrixCombineReplace);
    engine::FrameAddChild(root, child);
    engine::ClumpSetFrame(clump, root);

    engine::Material* opaque = MakeMaterial({200, 180, 160, 255});
    engine::Material* glass = MakeMaterial({100, 150, 255, 128});
    const std::uint32_t rich = engine::GeometryPositions | engine::GeometryNormals | engine::GeometryPreLit |
                               engine::GeometryLit | engine::GeometryTextured;
    engine::Geometry* body = MakeRingGeometry(6, rich, {opaque, glass, opaque});
    engine::GeometryAddMorphTarget(body);
    for (std::int32_t v = 0; v < body->numVertices; ++v) {
        // The second target is the ring at twice the size, radius 4 instead of 2. Its normals can
        // be written without a check because `rich` asks for them.
        body->morphTargets[1].positions[v] = engine::Vector3Scale(body->morphTargets[0].positions[v], 2.0f);
        body->morphTargets[1].normals[v] = body->morphTargets[0].normals[v];
    }
    // The ring builder ran before this target existed, so its sphere is worked out here.
    engine::MorphTargetCalcBoundingSphere(&body->morphTargets[1], &body->morphTargets[1].sphere);
    engine::Geometry* plain = MakeRingGeometry(4, engine::GeometryPositions, {opaque});
    // Ends this function's own hold only; the triangles go on using both materials, so it has to
    // come after the last ring is built.
    engine::MaterialDestroy(opaque);
    engine::MaterialDestroy(glass);

    const struct {
        engine::Geometry* geometry;
        engine::EngineFrame* frame;
    } atomics[] = {{body, root}, {plain, child}, {plain, child}};
    for (const auto& entry : atomics) {
        engine::Atomic* atomic = engine::AtomicCreate();
        engine::AtomicSetGeometry(atomic, entry.geometry, 0);
        engine::AtomicSetFrame(atomic, entry.frame);
        engine::ClumpAddAtomic(clump, atomic);
    }
    // Likewise after the loop, when the atomics have their geometries.
    engine::GeometryDestroy(body);
    engine::GeometryDestroy(plain);
    return clump;
}

} // namespace enginetest
