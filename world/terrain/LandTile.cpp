/*
 * Keeps one square of ground as triangle lists at three levels of detail, loaded from a world
 * stream or built from a height grid, and draws the level chosen. Read and Write mirror each other
 * field for field, with texture coordinates left out and derived again from the tile's place. When
 * building, SetPlace comes first because vertex positions follow from it, then BuildGrid for level
 * 0, then BuildLowerLevels, which copies from level 0. The bounding sphere rests on level 0 alone
 * and is refreshed after that level is filled.
 */
#include "world/terrain/LandTile.h"

#include "engine/world/toolkits/Random.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "util/RandomDraws.h"
#include "world/WorldTextureSource.h"
#include "world/file/WorldStreamFields.h"
#include "world/land/LandSystem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kSquares = LandTile::kGridSide - 1;

bool ReadVector(WorldStream& stream, engine::Vector3& v) {
    return ReadFloat(stream, v.x) && ReadFloat(stream, v.y) && ReadFloat(stream, v.z);
}

void WriteVector(WorldStream& stream, const engine::Vector3& v) {
    WriteFloat(stream, v.x);
    WriteFloat(stream, v.y);
    WriteFloat(stream, v.z);
}

// The triangles of the squares between the given grid lines, split along the diagonal the height field uses.
std::vector<std::uint16_t> GridIndices(std::int32_t lines) {
    std::vector<std::uint16_t> indices;
    for (std::int32_t row = 0; row + 1 < lines; ++row) {
        for (std::int32_t column = 0; column + 1 < lines; ++column) {
            const auto n = static_cast<std::uint16_t>(row * lines + column);
            const auto below = static_cast<std::uint16_t>(n + lines);
            // With 19 lines the first square gives 0, 19, 20 and 20, 1, 0. The largest index is
            // then 360, so 16 bits are enough.
            indices.insert(indices.end(),
                           {n, below, static_cast<std::uint16_t>(below + 1), static_cast<std::uint16_t>(below + 1),
                            static_cast<std::uint16_t>(n + 1), n});
        }
    }
    return indices;
}

} // namespace

// Everything is parsed into locals and moved into the members only after the last read succeeds,
// which is how a failed read leaves the tile unchanged.
bool LandTile::Read(WorldStream& stream) {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::array<engine::Vector3, 2> vectors{};
    std::array<std::int32_t, kLevels> vertexCounts{};
    std::array<std::int32_t, kLevels> indexCounts{};
    if (!ReadInt32(stream, column) || !ReadInt32(stream, row) || !ReadVector(stream, vectors[0]) ||
        !ReadVector(stream, vectors[1])) {
        return false;
    }
    for (std::int32_t& count : vertexCounts) {
        if (!ReadInt32(stream, count) || count < 0 || count > kMaxVertices) {
            return false;
        }
    }
    // Starts with what follows the levels, the origin and the texture entry: 12 + 4 bytes. A
    // vertex takes 24 and an index 2, so a full level of 361 vertices and 1944 indices adds 12552.
    std::int64_t payload = 16;
    for (std::size_t level = 0; level < indexCounts.size(); ++level) {
        std::int32_t& count = indexCounts[level];
        if (!ReadInt32(stream, count) || count < 0 || count > kMaxIndices || count % 3 != 0) {
            return false;
        }
        payload += 24 * static_cast<std::int64_t>(vertexCounts[level]) + 2 * static_cast<std::int64_t>(count);
    }
    if (payload > stream.BytesLeft()) {
        return false;
    }

    std::array<Level, kLevels> levels{};
    for (std::size_t level = 0; level < levels.size(); ++level) {
        std::vector<LandVertex>& vertices = levels[level].vertices;
        vertices.resize(static_cast<std::size_t>(vertexCounts[level]));
        for (LandVertex& vertex : vertices) {
            engine::Vector3 position{};
            engine::Vector3 normal{};
            if (!ReadVector(stream, position) || !ReadVector(stream, normal)) {
                return false;
            }
            // Uses the column and row just read, since column_ and row_ still describe the old
            // tile.
            vertex = MakeVertex(column, row, position, normal);
        }
        std::vector<std::uint16_t>& indices = levels[level].indices;
        indices.resize(static_cast<std::size_t>(indexCounts[level]));
        for (std::uint16_t& index : indices) {
            // A level without vertices can therefore have no indices either.
            if (!ReadUint16(stream, index) || index >= vertexCounts[level]) {
                return false;
            }
        }
    }
    engine::Vector3 origin{};
    std::int32_t entry = 0;
    if (!ReadVector(stream, origin) || !ReadInt32(stream, entry)) {
        return false;
    }
    column_ = column;
    row_ = row;
    fileVectors_ = vectors;
    levels_ = std::move(levels);
    origin_ = origin;
    textureEntry_ = entry;
    visible_ = true;
    level_ = 0;
    UpdateBounds();
    return true;
}

void LandTile::Write(WorldStream& stream) const {
    WriteInt32(stream, column_);
    WriteInt32(stream, row_);
    WriteVector(stream, fileVectors_[0]);
    WriteVector(stream, fileVectors_[1]);
    // All the vertex counts come before the index counts, then each level's vertices and indices
    // together, the order Read expects.
    for (const Level& level : levels_) {
        WriteInt32(stream, static_cast<std::int32_t>(level.vertices.size()));
    }
    for (const Level& level : levels_) {
        WriteInt32(stream, static_cast<std::int32_t>(level.indices.size()));
    }
    for (const Level& level : levels_) {
        for (const LandVertex& vertex : level.vertices) {
            WriteVector(stream, {vertex.x, vertex.y, vertex.z});
            WriteVector(stream, {vertex.nx, vertex.ny, vertex.nz});
        }
        for (const std::uint16_t index : level.indices) {
            WriteUint16(stream, index);
        }
    }
    WriteVector(stream, origin_);
    WriteInt32(stream, textureEntry_);
}

std::int32_t LandTile::FileSize() const {
    // 56 bytes come ahead of the vertices: two integers (8), two vectors (24) and six counts (24).
    // The 16 after the levels are the origin and the texture entry.
    std::size_t size = 56 + 16;
    for (const Level& level : levels_) {
        size += 24 * level.vertices.size() + 2 * level.indices.size();
    }
    return static_cast<std::int32_t>(size);
}

void LandTile::UpdateBounds() {
    const std::vector<LandVertex>& vertices = levels_[0].vertices;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    engine::Vector3 low{vertices[0].x, vertices[0].y, vertices[0].z};
    engine::Vector3 high = low;
    for (const LandVertex& v : vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    bounds_.centre = engine::Vector3Scale(engine::Vector3Add(low, high), 0.5f);
    const engine::Vector3 diagonal = engine::Vector3Sub(high, low);
    // A flat full tile has a diagonal of about 254.6, twice the distance from its centre to a
    // corner.
    bounds_.radius = std::sqrt(engine::Vector3Dot(diagonal, diagonal));
}

void LandTile::Draw(platform::d3d::Device& device) {
    WorldTexture* texture = owner_ != nullptr ? owner_->Textures().GetTexture(textureEntry_, level_) : nullptr;
    // Set before the empty-level test, so stage 0 changes even when nothing is drawn.
    device.SetTexture(0, texture != nullptr ? texture->Surface() : nullptr);
    // SetDrawnLevel takes any value, so the index is clamped here, while GetTexture above gets
    // level_ as it is.
    const Level& level = levels_[static_cast<std::size_t>(std::clamp(level_, 0, kLevels - 1))];
    if (level.indices.empty()) {
        return;
    }
    device.DrawIndexedPrimitive(platform::d3d::PrimitiveType::TriangleList, kVertexFormat, level.vertices.data(),
                                static_cast<std::uint32_t>(level.vertices.size()), level.indices.data(),
                                static_cast<std::uint32_t>(level.indices.size()), 0);
}

LandVertex LandTile::MakeVertex(std::int32_t column, std::int32_t row, const engine::Vector3& position,
                                const engine::Vector3& normal) {
    // At column 2, x = 405 gives (405 - 360) / 180 = 0.25, and 2.5 for the detail texture.
    const float u = (position.x - kSize * static_cast<float>(column)) / kSize;
    const float v = (position.z - kSize * static_cast<float>(row)) / kSize;
    return {position.x, position.y, position.z, normal.x, normal.y, normal.z, u, v, 10.0f * u, 10.0f * v, 0.0f, 0.0f};
}

void LandTile::BuildRandomGrid() {
    std::vector<float> heights(kMaxVertices);
    for (float& height : heights) {
        ++QN_Util::EngineRandDrawCount;
        height = static_cast<float>(engine::RandomNext() % 100) * 0.1f;
    }
    const std::vector<engine::Vector3> normals(kMaxVertices, engine::Vector3{0.0f, 1.0f, 0.0f});
    BuildGrid(heights.data(), normals.data());
}

void LandTile::BuildGrid(const float* heights, const engine::Vector3* normals) {
    Level& level = levels_[0];
    level.vertices.clear();
    for (std::int32_t n = 0; n < kMaxVertices; ++n) {
        // Row by row: n = 20 is grid column 1 and grid row 1, so in tile column 2 its x is 360 +
        // 10 = 370.
        const float x = kSize * static_cast<float>(column_) + 10.0f * static_cast<float>(n % kGridSide);
        const float z = kSize * static_cast<float>(row_) + 10.0f * static_cast<float>(n / kGridSide);
        level.vertices.push_back(MakeVertex(column_, row_, {x, heights[n], z}, normals[n]));
    }
    level.indices = GridIndices(kGridSide);
    origin_ = {kSize * static_cast<float>(column_), 0.0f, kSize * static_cast<float>(row_)};
    visible_ = true;
    level_ = 0;
    UpdateBounds();
}

void LandTile::BuildLowerLevels() {
    for (std::int32_t level = 1; level < kLevels; ++level) {
        // Steps 2 and 4: level 1 gets 10 lines a side (100 vertices), level 2 gets 6 (36
        // vertices).
        BuildLevelFromGrid(level, 1 << level);
    }
}

void LandTile::BuildLevelFromGrid(std::int32_t level, std::int32_t step) {
    const std::vector<LandVertex>& full = levels_[0].vertices;
    // The row and column arithmetic below assumes the full 361-vertex grid; otherwise the level is
    // left as it was. `level` must not be 0, or the source would be cleared before it is copied.
    if (static_cast<std::int32_t>(full.size()) != kMaxVertices) {
        return;
    }
    // Every step-th line, and the far edge, so that neighbouring tiles still meet along their edges.
    std::vector<std::int32_t> lines;
    for (std::int32_t line = 0; line < kSquares; line += step) {
        lines.push_back(line);
    }
    lines.push_back(kSquares);
    Level& thinned = levels_[static_cast<std::size_t>(level)];
    thinned.vertices.clear();
    for (const std::int32_t row : lines) {
        for (const std::int32_t column : lines) {
            // The copies keep their texture coordinates, so a thinned level maps its textures the
            // same way.
            thinned.vertices.push_back(full[static_cast<std::size_t>(row * kGridSide + column)]);
        }
    }
    thinned.indices = GridIndices(static_cast<std::int32_t>(lines.size()));
}
