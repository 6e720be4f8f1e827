#pragma once

#include "engine/world/atomic/Atomic.h"
#include "tools/modelkit/KitParts.h"

#include <array>
#include <cstdint>
#include <vector>

namespace modelkit {

// A model's surface of flat faces textured by one picture, for shapes that boxes cannot make: crossed leaf planes,
// gables, pitched roofs.
struct MeshCorner {
    engine::Vector3 position;
    engine::TexCoords uv;
};

class KitMesh {
public:
    // A flat quad of corners in order around it, either way round; it faces `outward`, which also gives its normal.
    void AddQuad(const std::array<MeshCorner, 4>& corners, const engine::Vector3& outward);
    void AddTriangle(const std::array<MeshCorner, 3>& corners, const engine::Vector3& outward);
    // The four upright sides of a box (no top or bottom) from `base` up `height`, `half` wide in x and z, the
    // picture's rectangle from `uvTopLeft` to `uvBottomRight` wrapped once round each side.
    void AddUprightSides(const engine::Vector3& base, float height, float halfX, float halfZ,
                         const engine::TexCoords& uvTopLeft, const engine::TexCoords& uvBottomRight);

    // The geometry of every face with the material; null when the engine runs out or there is none.
    engine::Geometry* MakeGeometry(engine::Material* material) const;

private:
    struct Vertex {
        MeshCorner corner;
        engine::Vector3 normal;
    };
    std::vector<Vertex> vertices_;
    std::vector<std::array<std::uint16_t, 3>> triangles_;
};

// A rounded lump of faces about `centre` with those half extents (eight around, four from top to bottom), the
// picture wrapped once round it: a bush, a tree's crown.
void AddFacetedBall(KitMesh& mesh, const engine::Vector3& centre, const engine::Vector3& half);

// A round part about the z axis through `centre`, the axis the game turns wheels, turrets and mounts about, so that
// it looks the same at every turn: `sides` flat sides `halfLength` either way along z, each end showing the disc
// inscribed in the picture (upright seen from +z), the sides the picture's rectangle from `rimTopLeft` to
// `rimBottomRight` wrapped once round it.
void AddCylinder(KitMesh& mesh, const engine::Vector3& centre, float radius, float halfLength, std::int32_t sides,
                 const engine::TexCoords& rimTopLeft, const engine::TexCoords& rimBottomRight);

// A mesh of a model on a frame, textured by the named picture.
struct MeshPart {
    engine::EngineFrame* frame;
    KitMesh mesh;
    const char* texture;
    engine::Rgba color;
};

// A clump on the root frame with one atomic a part, the first part's atomic added first. Null, the frames
// destroyed, when the engine runs out of objects.
engine::Clump* AssembleMeshes(engine::EngineFrame* root, const std::vector<MeshPart>& parts);
// The same with the boxes' atomics (Assemble) before the meshes'.
engine::Clump* AssembleMeshes(engine::EngineFrame* root, const std::vector<Part>& boxes,
                              const std::vector<MeshPart>& parts);

} // namespace modelkit
