#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
struct Atomic;
struct Clump;
struct EngineTexture;
} // namespace engine

namespace platform::d3d {
class Device;
}

// A static copy of a model's geometry for drawing straight through the device: its first morph target's positions
// and normals with the first texture-coordinate set, and one triangle list per material with the material's
// texture, which the snapshot holds a reference to until it is freed.
class MeshSnapshot {
public:
    // Position, normal, one coordinate pair.
    static constexpr std::uint32_t kVertexFormat = 0x112;

    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };
    struct MaterialGroup {
        engine::EngineTexture* texture;
        std::vector<std::uint16_t> indices;
    };

    // Of the clump's first atomic; null as FromAtomic.
    static std::unique_ptr<MeshSnapshot> FromClump(engine::Clump* clump);
    // Null when the atomic has no geometry, the geometry no morph target, positions, normals, texture coordinates
    // or triangles.
    static std::unique_ptr<MeshSnapshot> FromAtomic(const engine::Atomic* atomic);

    MeshSnapshot(const MeshSnapshot&) = delete;
    MeshSnapshot& operator=(const MeshSnapshot&) = delete;
    // Gives the textures back to the engine.
    ~MeshSnapshot();

    // Each group with its texture on stage 0; nothing in play draws a snapshot this way.
    void Draw(platform::d3d::Device& device) const;
    // One group's triangles with whatever texture the device holds; nothing for a group it does not have.
    void DrawGroup(platform::d3d::Device& device, std::size_t index) const;
    void Scale(float factor);
    // Every vertex normal becomes the one given.
    void SetNormals(float nx, float ny, float nz);

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<MaterialGroup>& Groups() const { return groups_; }

private:
    MeshSnapshot() = default;

    std::vector<Vertex> vertices_;
    std::vector<MaterialGroup> groups_;
};
