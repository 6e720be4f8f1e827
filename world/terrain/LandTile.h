#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

class LandSystemClass;
class WorldStream;

namespace platform::d3d {
class Device;
}

// A vertex of the land as the device draws it: position, normal, the tile's texture coordinates (0 to 1 across the
// tile), the detail texture's (ten times those) and a third pair kept at (0, 0).
struct LandVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float detailU, detailV;
    float u2, v2;
};

// One 180 x 180-unit square of the ground as triangles, in three levels of detail, drawn and hit-tested by the land.
class LandTile {
public:
    static constexpr float kSize = 180.0f;
    static constexpr std::int32_t kLevels = 3;
    // A level's vertices and indices fit a 19 x 19 grid of 18 x 18 squares, two triangles each.
    static constexpr std::int32_t kGridSide = 19;
    static constexpr std::int32_t kMaxVertices = kGridSide * kGridSide;
    static constexpr std::int32_t kMaxIndices = (kGridSide - 1) * (kGridSide - 1) * 6;
    // Position, normal and three coordinate pairs.
    static constexpr std::uint32_t kVertexFormat = 0x312;

    struct Level {
        std::vector<LandVertex> vertices;
        std::vector<std::uint16_t> indices;
    };
    struct Sphere {
        engine::Vector3 centre{0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
    };

    // Reads the tile record; false when a level's counts exceed the grid's, an index reaches past its level's
    // vertices or the stream ends first. The tile then holds what it held before.
    bool Read(WorldStream& stream);
    void Write(WorldStream& stream) const;
    std::int32_t FileSize() const;
    // The box around the level-0 vertices: its centre, and its whole diagonal as the radius.
    void UpdateBounds();
    // The level drawn, with the texture the land's table gives for the tile's entry at that level on stage 0.
    void Draw(platform::d3d::Device& device);

    // The editor's generator, which nothing in play calls: a flat 19 x 19 grid at the tile's place with heights
    // of 0 to 9.9 drawn from the engine's generator (one draw a vertex, counted) and upward normals; the same grid
    // with the given heights and normals (361 of each, row by row); and the coarser levels 1 and 2 from level 0.
    void BuildRandomGrid();
    void BuildGrid(const float* heights, const engine::Vector3* normals);
    void BuildLowerLevels();

    void SetOwner(LandSystemClass* owner) { owner_ = owner; }
    void SetPlace(std::int32_t column, std::int32_t row) {
        column_ = column;
        row_ = row;
    }
    std::int32_t Column() const { return column_; }
    std::int32_t Row() const { return row_; }
    const Level& GetLevel(std::int32_t level) const { return levels_[static_cast<std::size_t>(level)]; }
    const Sphere& Bounds() const { return bounds_; }
    std::int32_t TextureEntry() const { return textureEntry_; }
    void SetTextureEntry(std::int32_t entry) { textureEntry_ = entry; }
    const engine::Vector3& Origin() const { return origin_; }
    void SetOrigin(const engine::Vector3& origin) { origin_ = origin; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    std::int32_t DrawnLevel() const { return level_; }
    void SetDrawnLevel(std::int32_t level) { level_ = level; }

private:
    // The vertex at `position` with its normal and the coordinates of the tile at (column, row).
    static LandVertex MakeVertex(std::int32_t column, std::int32_t row, const engine::Vector3& position,
                                 const engine::Vector3& normal);
    // Level `level` as the grid lines that are multiples of `step` (and the far edge), split as the height field is.
    void BuildLevelFromGrid(std::int32_t level, std::int32_t step);

    LandSystemClass* owner_ = nullptr;
    std::int32_t column_ = 0;
    std::int32_t row_ = 0;
    std::array<engine::Vector3, 2> fileVectors_{};
    std::array<Level, kLevels> levels_{};
    engine::Vector3 origin_{0.0f, 0.0f, 0.0f};
    std::int32_t textureEntry_ = -1;
    bool visible_ = false;
    std::int32_t level_ = 0;
    Sphere bounds_{};
};
