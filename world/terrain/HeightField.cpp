/*
 * Answers ground height and slope anywhere on a map from a regular grid of heights. Assign is the
 * way a new grid comes in: Read checks the stream's sizes and hands the values to it, and it
 * stores them and derives a normal for each vertex. Queries turn world coordinates into a cell
 * with CellIndex and blend that cell's corners, which are stored row by row at j * columns_ + i.
 * Code that changes heights_ must mark heightsDigest_ changed, or the state hash keeps the old
 * digest.
 */
#include "world/terrain/HeightField.h"

#include "util/StateHash.h"
#include "world/file/WorldStreamFields.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// 0.1 as the single-precision constant the coordinates are scaled by.
constexpr float kInverseSpacing = 0.1f;

// The cell index along one axis: the scaled coordinate truncated toward zero from the exact product, before it is
// rounded to single precision, and clamped to the cells 0 .. `last`. Outside them `inside` turns false.
std::int32_t CellIndex(float coordinate, std::int32_t last, bool& inside) {
    // The product of two floats fits a double exactly, so a coordinate just short of a grid line
    // is not rounded up into the next cell.
    const double product = static_cast<double>(coordinate) * static_cast<double>(kInverseSpacing);
    if (std::isnan(product) || coordinate < 0.0f) {
        inside = false;
        return 0;
    }
    // With 19 columns `last` is 17: x = 180 gives a product just over 18, so it is outside and
    // takes cell 17, whose far vertices still exist.
    if (product >= static_cast<double>(last) + 1.0) {
        inside = false;
        return last;
    }
    return static_cast<std::int32_t>(product);
}

engine::Vector3 Normalised(const engine::Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f) {
        return {0.0f, 0.0f, 0.0f};
    }
    return {v.x / length, v.y / length, v.z / length};
}

// (b - a) x (c - a), its y raised by half again: the ground's normals lean less than its faces.
engine::Vector3 FaceNormal(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c) {
    engine::Vector3 n = engine::Vector3Cross(engine::Vector3Sub(b, a), engine::Vector3Sub(c, a));
    // Ground rising 10 over one cell along x has the cross product (-100, 100, 0); raised to
    // (-100, 150, 0) it normalises to about (-0.55, 0.83, 0).
    n.y *= 1.5f;
    return Normalised(n);
}

} // namespace

bool HeightField::GetHeight(float x, float z, float& height) const {
    // Callers skip an empty field; one that asks anyway gets flat ground outside the grid.
    if (Empty()) {
        height = 0.0f;
        return false;
    }
    // Both CellIndex calls share this flag and can only clear it, so one axis outside is enough
    // for false.
    bool inside = true;
    const std::int32_t i = CellIndex(x, columns_ - 2, inside);
    const std::int32_t j = CellIndex(z, rows_ - 2, inside);
    const float dx = x * kInverseSpacing - static_cast<float>(i);
    const float dz = z * kInverseSpacing - static_cast<float>(j);
    const float h00 = Height(i, j);
    const float h01 = Height(i, j + 1);
    const float h10 = Height(i + 1, j);
    const float h11 = Height(i + 1, j + 1);
    // The closed forms of the two triangles' interpolations: the ratio forms divide by zero on a grid line outside
    // the grid, and agree with these inside it.
    if (dz > dx) {
        // x = 13, z = 27 gives cell (1, 2) with dx 0.3 and dz 0.7; heights h00 = 2, h01 = 4 and
        // h11 = 5 then give 2 + 1.4 + 0.3 = 3.7.
        height = h00 + dz * (h01 - h00) + dx * (h11 - h01);
    } else if (dz > 0.0f) {
        height = h00 + dx * (h10 - h00) + dz * (h11 - h10);
    } else {
        height = h00;
    }
    return inside;
}

const float* HeightField::GetVertex(std::int32_t i, std::int32_t j) const {
    // Tested before clamping: with no columns the upper bound would be -1, below the lower one.
    // The pointer returned below goes into heights_ and is invalid once the heights are replaced.
    if (Empty()) {
        return nullptr;
    }
    i = std::clamp(i, 0, columns_ - 1);
    j = std::clamp(j, 0, rows_ - 1);
    return &heights_[static_cast<std::size_t>(j * columns_ + i)];
}

const engine::Vector3* HeightField::GetVertexNormal(std::int32_t i, std::int32_t j) const {
    if (Empty()) {
        return &ZeroVector();
    }
    i = std::clamp(i, 0, columns_ - 1);
    j = std::clamp(j, 0, rows_ - 1);
    return &normals_[static_cast<std::size_t>(j * columns_ + i)];
}

engine::Vector3 HeightField::GetNormal(float x, float z) const {
    if (Empty()) {
        return ZeroVector();
    }
    bool inside = true;
    const std::int32_t i = CellIndex(x, columns_ - 2, inside);
    const std::int32_t j = CellIndex(z, rows_ - 2, inside);
    // Unlike GetHeight, nothing is extended past the grid: with 19 columns x = 185 gives cell 17
    // and a fraction of 1.5, clamped to 1, which is the edge vertices' normal.
    const float dx = std::clamp(x * kInverseSpacing - static_cast<float>(i), 0.0f, 1.0f);
    const float dz = std::clamp(z * kInverseSpacing - static_cast<float>(j), 0.0f, 1.0f);
    const engine::Vector3& n00 = *GetVertexNormal(i, j);
    const engine::Vector3& n01 = *GetVertexNormal(i, j + 1);
    const engine::Vector3& n10 = *GetVertexNormal(i + 1, j);
    const engine::Vector3& n11 = *GetVertexNormal(i + 1, j + 1);
    const auto blend = [&](float a00, float a01, float a10, float a11) {
        const float near = a00 + dx * (a10 - a00);
        const float far = a01 + dx * (a11 - a01);
        return near + dz * (far - near);
    };
    return Normalised(
        {blend(n00.x, n01.x, n10.x, n11.x), blend(n00.y, n01.y, n10.y, n11.y), blend(n00.z, n01.z, n10.z, n11.z)});
}

void HeightField::AddHeights(const float* values, std::int32_t rowLength, std::int32_t rowCount) {
    const std::int32_t columns = std::min(rowLength, columns_);
    const std::int32_t rows = std::min(rowCount, rows_);
    for (std::int32_t j = 0; j < rows; ++j) {
        for (std::int32_t i = 0; i < columns; ++i) {
            // `values` is strided by its own rowLength and the grid by columns_, so a wider or
            // narrower block still lands on the matching vertices.
            heights_[static_cast<std::size_t>(j * columns_ + i)] += values[static_cast<std::size_t>(j * rowLength + i)];
        }
    }
    heightsDigest_.MarkChanged();
}

const engine::Vector3& HeightField::ZeroVector() {
    static constexpr engine::Vector3 zero{0.0f, 0.0f, 0.0f};
    return zero;
}

bool HeightField::Read(WorldStream& stream) {
    MakeEmpty();
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    if (!ReadInt32(stream, columns) || !ReadInt32(stream, rows) || columns < 2 || rows < 2 ||
        static_cast<std::int64_t>(columns) * rows * 4 > stream.BytesLeft()) {
        return false;
    }
    std::vector<float> heights(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (float& height : heights) {
        if (!ReadFloat(stream, height)) {
            return false;
        }
    }
    return Assign(columns, rows, std::move(heights));
}

void HeightField::Write(WorldStream& stream) const {
    WriteInt32(stream, columns_);
    WriteInt32(stream, rows_);
    for (const float height : heights_) {
        WriteFloat(stream, height);
    }
}

bool HeightField::Assign(std::int32_t columns, std::int32_t rows, std::vector<float> heights) {
    MakeEmpty();
    if (columns < 2 || rows < 2 ||
        static_cast<std::int64_t>(columns) * rows != static_cast<std::int64_t>(heights.size())) {
        return false;
    }
    columns_ = columns;
    rows_ = rows;
    vertexCount_ = columns * rows;
    heights_ = std::move(heights);
    heightsDigest_.MarkChanged();
    // Comes last because it reads the new sizes and heights.
    ComputeNormals();
    return true;
}

// Each vertex sums the unit normals of the triangles touching it, six inside the grid and one or
// two at its corners, and the sum is normalised; a steep face weighs no more than a flat one.
void HeightField::ComputeNormals() {
    normals_.assign(heights_.size(), engine::Vector3{0.0f, 0.0f, 0.0f});
    const auto add = [this](std::int32_t i, std::int32_t j, const engine::Vector3& n) {
        engine::Vector3& sum = normals_[static_cast<std::size_t>(j * columns_ + i)];
        sum = engine::Vector3Add(sum, n);
    };
    for (std::int32_t j = 0; j + 1 < rows_; ++j) {
        for (std::int32_t i = 0; i + 1 < columns_; ++i) {
            const engine::Vector3 p00{0.0f, Height(i, j), 0.0f};
            const engine::Vector3 p01{0.0f, Height(i, j + 1), kSpacing};
            const engine::Vector3 p10{kSpacing, Height(i + 1, j), 0.0f};
            const engine::Vector3 p11{kSpacing, Height(i + 1, j + 1), kSpacing};
            // The corner order in both calls makes the normals point up, towards positive y. The
            // two triangles share the diagonal from (i, j) to (i + 1, j + 1), the line dz = dx in
            // GetHeight.
            const engine::Vector3 upper = FaceNormal(p00, p01, p11);
            const engine::Vector3 lower = FaceNormal(p11, p10, p00);
            add(i, j, upper);
            add(i, j + 1, upper);
            add(i + 1, j + 1, upper);
            add(i + 1, j + 1, lower);
            add(i + 1, j, lower);
            add(i, j, lower);
        }
    }
    for (engine::Vector3& n : normals_) {
        n = Normalised(n);
    }
}

void HeightField::AddToStateHash(QN_Util::StateHasher& hasher) const {
    // The sizes are hashed too, since a 2 x 6 and a 3 x 4 field can hold the same run of heights.
    hasher.AddInt32(columns_);
    hasher.AddInt32(rows_);
    heightsDigest_.AddTo(hasher, [this](QN_Util::StateHasher& own) { own.AddFloats(heights_); });
}

void HeightField::MakeEmpty() {
    columns_ = 0;
    rows_ = 0;
    vertexCount_ = 0;
    heights_.clear();
    heightsDigest_.MarkChanged();
    normals_.clear();
}
