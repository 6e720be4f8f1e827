/*
 * Collects flat faces into vertex and triangle lists and turns them into engine geometry and
 * clumps. The shape helpers (upright sides, ball, cylinder) go through AddQuad and AddTriangle,
 * which append fresh vertices for each face; MakeGeometry then copies the lists into a geometry
 * and leaves the mesh unchanged. AssembleMeshes does this for each part and adds the results to a
 * clump behind its boxes. It takes over the frames under the root: they end up in the returned
 * clump or are destroyed.
 */
#include "tools/modelkit/KitMesh.h"

#include "engine/core/math/Vector.h"
#include "tools/modelkit/KitParts.h"

#include <cmath>

namespace modelkit {
namespace {

constexpr std::uint32_t kMeshFlags =
    engine::GeometryPositions | engine::GeometryNormals | engine::GeometryTextured | engine::GeometryLit;

// Lets callers give an outward direction of any length above zero, as AddUprightSides and
// AddCylinder do.
engine::Vector3 Unit(const engine::Vector3& v) {
    engine::Vector3 unit{};
    engine::Vector3Normalize(&unit, &v);
    return unit;
}

// The kit's faces wind so that the cross product of their first two edges points into the model.
bool WindsInward(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                 const engine::Vector3& outward) {
    const engine::Vector3 normal = engine::Vector3Cross(engine::Vector3Sub(b, a), engine::Vector3Sub(c, a));
    return engine::Vector3Dot(normal, outward) <= 0.0f;
}

} // namespace

void KitMesh::AddQuad(const std::array<MeshCorner, 4>& corners, const engine::Vector3& outward) {
    const bool inward = WindsInward(corners[0].position, corners[1].position, corners[2].position, outward);
    // Index of this face's first vertex. Indices are 16 bits wide, so one mesh has to stay within
    // 65536 vertices.
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    for (std::size_t k = 0; k < corners.size(); ++k) {
        // Corners are stored anew for each face, even where faces meet, because a shared vertex
        // could hold only one normal and the edges would shade smooth.
        vertices_.push_back({corners[inward ? k : (4 - k) % 4], Unit(outward)});
    }
    // The quad is split along the diagonal from its first stored vertex to its third; a quad
    // stored from index 8 gives triangles 8, 9, 10 and 8, 10, 11.
    triangles_.push_back({first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2)});
    triangles_.push_back({first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)});
}

void KitMesh::AddTriangle(const std::array<MeshCorner, 3>& corners, const engine::Vector3& outward) {
    const bool inward = WindsInward(corners[0].position, corners[1].position, corners[2].position, outward);
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    for (std::size_t k = 0; k < corners.size(); ++k) {
        vertices_.push_back({corners[inward ? k : (3 - k) % 3], Unit(outward)});
    }
    triangles_.push_back({first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2)});
}

void KitMesh::AddUprightSides(const engine::Vector3& base, float height, float halfX, float halfZ,
                              const engine::TexCoords& uvTopLeft, const engine::TexCoords& uvBottomRight) {
    const float top = base.y + height;
    // Round the box: each side from its left corner to its right one seen from outside.
    const std::array<std::array<float, 2>, 5> round = {
        {{-halfX, -halfZ}, {halfX, -halfZ}, {halfX, halfZ}, {-halfX, halfZ}, {-halfX, -halfZ}}};
    // The list repeats its first corner at the end, so that side + 1 needs no wrap on the fourth
    // side.
    for (std::size_t side = 0; side < 4; ++side) {
        const engine::Vector3 left{base.x + round[side][0], base.y, base.z + round[side][1]};
        const engine::Vector3 right{base.x + round[side + 1][0], base.y, base.z + round[side + 1][1]};
        const engine::Vector3 along = engine::Vector3Sub(right, left);
        // A quarter turn of the side's direction in the ground plane. The first side runs along +x
        // at -halfZ, so along is (2 halfX, 0, 0) and outward is (0, 0, -2 halfX), away from the
        // box.
        const engine::Vector3 outward{along.z, 0.0f, -along.x};
        AddQuad({{{{left.x, top, left.z}, uvTopLeft},
                  {{right.x, top, right.z}, {uvBottomRight.u, uvTopLeft.v}},
                  {right, uvBottomRight},
                  {left, {uvTopLeft.u, uvBottomRight.v}}}},
                outward);
    }
}

engine::Geometry* KitMesh::MakeGeometry(engine::Material* material) const {
    // A mesh without faces gives null just as a failed allocation does, so AssembleMeshes gives up
    // the whole model for an empty part.
    if (triangles_.empty()) {
        return nullptr;
    }
    engine::Geometry* geometry = engine::GeometryCreate(static_cast<std::int32_t>(vertices_.size()),
                                                        static_cast<std::int32_t>(triangles_.size()), kMeshFlags);
    if (geometry == nullptr) {
        return nullptr;
    }
    engine::MorphTarget& shape = geometry->morphTargets[0];
    for (std::size_t n = 0; n < vertices_.size(); ++n) {
        shape.positions[n] = vertices_[n].corner.position;
        shape.normals[n] = vertices_[n].normal;
        geometry->texCoords[0][n] = vertices_[n].corner.uv;
    }
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
        const std::array<std::uint16_t, 3>& triangle = triangles_[t];
        engine::TriangleSetVertexIndices(geometry, &geometry->triangles[t], triangle[0], triangle[1], triangle[2]);
        engine::TriangleSetMaterial(geometry, &geometry->triangles[t], material);
    }
    // The sphere is computed from the positions, so it has to wait until they are all in.
    engine::MorphTargetCalcBoundingSphere(&shape, &shape.sphere);
    // Unlocking comes last because it builds the drawable meshes from the triangles' indices and
    // materials, which must be complete by then.
    engine::GeometryUnlock(geometry);
    return geometry;
}

// Walks a grid of 8 by 4 cells over an ellipsoid and adds each cell as a flat face pointing away
// from the centre. The two middle rings give 16 quads and the end rings 16 triangles: 112 vertices
// and 48 triangles in all.
void AddFacetedBall(KitMesh& mesh, const engine::Vector3& centre, const engine::Vector3& half) {
    constexpr std::int32_t kAround = 8;
    constexpr std::int32_t kRings = 4;
    constexpr float kPi = 3.14159265f;
    const auto point = [&](std::int32_t around, std::int32_t ring) {
        // At around = 8 the point lies where it does for 0, but its u is 1 instead of 0, so the
        // last column of faces shows the picture's last eighth and not the whole of it backwards.
        const float turn = 2.0f * kPi * static_cast<float>(around) / kAround;
        // Ring 0 is the top point and ring 4 the bottom one; ring 2 at around 0 lies at centre.x +
        // half.x, level with the centre, with uv (0, 0.5).
        const float tilt = kPi * static_cast<float>(ring) / kRings;
        const MeshCorner corner{{centre.x + half.x * std::sin(tilt) * std::cos(turn),
                                 centre.y + half.y * std::cos(tilt),
                                 centre.z + half.z * std::sin(tilt) * std::sin(turn)},
                                {static_cast<float>(around) / kAround, static_cast<float>(ring) / kRings}};
        return corner;
    };
    for (std::int32_t ring = 0; ring < kRings; ++ring) {
        for (std::int32_t around = 0; around < kAround; ++around) {
            const MeshCorner a = point(around, ring);
            const MeshCorner b = point(around + 1, ring);
            const MeshCorner c = point(around + 1, ring + 1);
            const MeshCorner d = point(around, ring + 1);
            // The mean of the four corners serves only to give a direction out of the ball, so it
            // does no harm that two corners coincide in the end rings.
            const engine::Vector3 middle =
                engine::Vector3Scale(engine::Vector3Add(engine::Vector3Add(a.position, b.position),
                                                        engine::Vector3Add(c.position, d.position)),
                                     0.25f);
            const engine::Vector3 outward = engine::Vector3Sub(middle, centre);
            // The top and bottom rings meet in a point: their quads are triangles.
            if (ring == 0) {
                // Here a and b are both the top point, so b is left out.
                mesh.AddTriangle({{a, c, d}}, outward);
            } else if (ring == kRings - 1) {
                // Here c and d are both the bottom point, so c is left out.
                mesh.AddTriangle({{a, b, d}}, outward);
            } else {
                mesh.AddQuad({{a, b, c, d}}, outward);
            }
        }
    }
}

// Adds one quad of the rim and one triangle of each end disc for every side, 10 vertices and 4
// triangles a side. It needs at least three sides: with two, a and b are opposite and their sum
// gives the rim no direction.
void AddCylinder(KitMesh& mesh, const engine::Vector3& centre, float radius, float halfLength, std::int32_t sides,
                 const engine::TexCoords& rimTopLeft, const engine::TexCoords& rimBottomRight) {
    constexpr float kPi = 3.14159265f;
    const auto around = [&](std::int32_t side) {
        const float turn = 2.0f * kPi * static_cast<float>(side) / static_cast<float>(sides);
        return std::array<float, 2>{std::cos(turn), std::sin(turn)};
    };
    const auto rimU = [&](std::int32_t side) {
        // Runs evenly from the left edge to the right one and reaches the right edge at side ==
        // sides, so the last side does not jump back to the left.
        return rimTopLeft.u + (rimBottomRight.u - rimTopLeft.u) * static_cast<float>(side) / static_cast<float>(sides);
    };
    for (std::int32_t side = 0; side < sides; ++side) {
        const std::array<float, 2> a = around(side);
        const std::array<float, 2> b = around(side + 1);
        const auto at = [&](const std::array<float, 2>& direction, float z) {
            return engine::Vector3{centre.x + radius * direction[0], centre.y + radius * direction[1], centre.z + z};
        };
        // The sum of the two edge directions points through the middle of the flat side. With four
        // sides the first has a = (1, 0) and b = (0, 1), which gives (1, 1, 0).
        const engine::Vector3 outward{a[0] + b[0], a[1] + b[1], 0.0f};
        mesh.AddQuad({{{at(a, halfLength), {rimU(side), rimTopLeft.v}},
                       {at(b, halfLength), {rimU(side + 1), rimTopLeft.v}},
                       {at(b, -halfLength), {rimU(side + 1), rimBottomRight.v}},
                       {at(a, -halfLength), {rimU(side), rimBottomRight.v}}}},
                     outward);
        for (const float end : {-1.0f, 1.0f}) {
            const auto disc = [&](const std::array<float, 2>& direction) {
                // The v term is subtracted because picture rows run down while y runs up:
                // direction (0, 1) lands on (0.5, 0), the middle of the top edge. Both ends use
                // the same mapping, so the -z end appears mirrored from its own side.
                return engine::TexCoords{0.5f + 0.5f * direction[0], 0.5f - 0.5f * direction[1]};
            };
            const MeshCorner middle{{centre.x, centre.y, centre.z + end * halfLength}, {0.5f, 0.5f}};
            mesh.AddTriangle({{middle, {at(a, end * halfLength), disc(a)}, {at(b, end * halfLength), disc(b)}}},
                             {0.0f, 0.0f, end});
        }
    }
}

engine::Clump* AssembleMeshes(engine::EngineFrame* root, const std::vector<MeshPart>& parts) {
    return AssembleMeshes(root, {}, parts);
}

engine::Clump* AssembleMeshes(engine::EngineFrame* root, const std::vector<Part>& boxes,
                              const std::vector<MeshPart>& parts) {
    // With no boxes this is an empty clump on the root. When it fails, Assemble has already
    // destroyed the frames, so there is nothing left to free here.
    engine::Clump* clump = Assemble(root, boxes);
    if (clump == nullptr) {
        return nullptr;
    }
    for (const MeshPart& part : parts) {
        engine::Material* material = TexturedMaterial(part.texture, part.color);
        engine::Geometry* geometry = part.mesh.MakeGeometry(material);
        // Gives up only this function's hold on the material; the geometry goes on using it
        // through its triangles.
        engine::MaterialDestroy(material);
        if (geometry == nullptr) {
            // Destroys the frames under the root too, along with the atomics added so far.
            engine::ClumpDestroy(clump);
            return nullptr;
        }
        AddGeometryAtomic(clump, part.frame, geometry);
        // The atomic keeps the geometry from here on, so the local hold can go.
        engine::GeometryDestroy(geometry);
    }
    return clump;
}

} // namespace modelkit
