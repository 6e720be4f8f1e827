#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>
#include <vector>

class WorldStream;

#include "util/StateHash.h"

// The ground of a battle map as a regular grid of heights 10 units apart: vertex (i, j) stands at world
// (10 i, height, 10 j). Every game rule that needs the ground height asks GetHeight, so its arithmetic is fixed to
// the last bit: both machines of a network game must place everything identically.
class HeightField {
public:
    static constexpr float kSpacing = 10.0f;

    // False when (x, z) lies outside the grid or on its far edges; the height is written in every case, from the
    // nearest cell's plane extended.
    bool GetHeight(float x, float z, float& height) const;

    // Vertex (i, j) with i and j clamped into the grid; null while the field is empty.
    const float* GetVertex(std::int32_t i, std::int32_t j) const;
    // Clamped the same way; the zero vector while the field is empty.
    const engine::Vector3* GetVertexNormal(std::int32_t i, std::int32_t j) const;
    // The vertex normals interpolated across the cell under world (x, z), clamped into the grid.
    engine::Vector3 GetNormal(float x, float z) const;
    // Adds `rowCount` rows of `rowLength` values to the heights from vertex (0, 0), the part outside the grid left
    // out. The normals are not recomputed.
    void AddHeights(const float* values, std::int32_t rowLength, std::int32_t rowCount);
    static const engine::Vector3& ZeroVector();

    // Replaces the heights with the payload's; false, leaving the field empty, when the sizes are under 2 x 2 or
    // the heights they promise are more than the stream holds.
    bool Read(WorldStream& stream);
    void Write(WorldStream& stream) const;
    std::int32_t FileSize() const { return 4 * vertexCount_ + 8; }
    // From the heights; recomputed by Read.
    void ComputeNormals();

    // The sizes and every height's bits, for the battle-state hash: equal only for fields that answer every query
    // alike. The heights enter as one digest, taken again only after they change.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::int32_t Columns() const { return columns_; }
    std::int32_t Rows() const { return rows_; }
    std::int32_t VertexCount() const { return vertexCount_; }
    bool Empty() const { return vertexCount_ == 0; }
    float Height(std::int32_t i, std::int32_t j) const { return heights_[static_cast<std::size_t>(j * columns_ + i)]; }

    // Replaces the heights, row by row; false, leaving the field empty, for sizes under 2 x 2 or a wrong count.
    bool Assign(std::int32_t columns, std::int32_t rows, std::vector<float> heights);

private:
    void MakeEmpty();

    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t vertexCount_ = 0;
    std::vector<float> heights_;
    std::vector<engine::Vector3> normals_;
    QN_Util::StateHashCache heightsDigest_;
};
