/*
 * Stores a rectangle of 4-byte terrain cells in world space, row by row, and finds the cell or
 * element under a point. Allocate sizes the grid, marks the cells unfilled and loads the element
 * table; Read goes through it and then overwrites the cells from the stream. The state hash keeps
 * a digest of the cells, so each path that changes them or hands out a writable cell marks that
 * digest changed.
 */
#include "world/terrainlogic/TerrainLogicGrid.h"

#include "engine/world/toolkits/Random.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "world/file/WorldStreamFields.h"

#include <cmath>

namespace {

constexpr char kElementFile[] = "3D_Elements.txt";

bool ReadOrigin(WorldStream& stream, engine::Vector3& origin) {
    return ReadFloat(stream, origin.x) && ReadFloat(stream, origin.y) && ReadFloat(stream, origin.z);
}

} // namespace

TerrainCell* TerrainLogicGrid::GetCell(std::int32_t i, std::int32_t j) {
    // The caller may write through the pointer, so the digest is marked beforehand; for a write
    // after the next hash the cell must be fetched again.
    cellsDigest_.MarkChanged();
    return const_cast<TerrainCell*>(static_cast<const TerrainLogicGrid*>(this)->GetCell(i, j));
}

const TerrainCell* TerrainLogicGrid::GetCell(std::int32_t i, std::int32_t j) const {
    if (i < 0 || j < 0 || i >= columns_ || j >= rows_) {
        return nullptr;
    }
    return &cells_[static_cast<std::size_t>(j * columns_ + i)];
}

bool TerrainLogicGrid::Allocate(std::int32_t columns, std::int32_t rows, const engine::Vector3& origin) {
    FreeCells();
    if (columns < 0 || rows < 0 || columns > kMaxSide || rows > kMaxSide) {
        return false;
    }
    columns_ = columns;
    rows_ = rows;
    origin_ = origin;
    // Each cell is made from a draw that both machines make alike, though every byte is overwritten below: the
    // draws keep the engine's generator where the other machine's is.
    cells_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (TerrainCell& cell : cells_) {
        ++QN_Util::EngineRandDrawCount;
        cell.bytes = {static_cast<std::uint8_t>(engine::RandomNext()), 0, 0, 0};
    }
    for (TerrainCell& cell : cells_) {
        cell.bytes[0] = kUnfilled;
    }
    cellsDigest_.MarkChanged();
    // Allocate succeeds even when the file does not open; elements_ then keeps what it held.
    LoadElements(kElementFile);
    return true;
}

bool TerrainLogicGrid::Read(WorldStream& stream) {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    engine::Vector3 origin{};
    if (!ReadInt32(stream, columns) || !ReadInt32(stream, rows) || !ReadOrigin(stream, origin) || columns < 0 ||
        rows < 0 || columns > kMaxSide || rows > kMaxSide ||
        4 * static_cast<std::int64_t>(columns) * rows > stream.BytesLeft()) {
        FreeCells();
        return false;
    }
    // The sizes passed the same limits above, so they cannot be refused here. The random draws,
    // one a cell, are made on this path too.
    Allocate(columns, rows, origin);
    for (TerrainCell& cell : cells_) {
        stream.Read(cell.bytes.data(), static_cast<std::int32_t>(cell.bytes.size()));
    }
    cellsDigest_.MarkChanged();
    return true;
}

void TerrainLogicGrid::Write(WorldStream& stream) const {
    WriteInt32(stream, columns_);
    WriteInt32(stream, rows_);
    WriteFloat(stream, origin_.x);
    WriteFloat(stream, origin_.y);
    WriteFloat(stream, origin_.z);
    // The element table is not written, as Allocate loads it from its own file.
    for (const TerrainCell& cell : cells_) {
        stream.Write(cell.bytes.data(), 1, static_cast<std::int32_t>(cell.bytes.size()));
    }
}

TerrainCell* TerrainLogicGrid::CellAt(float x, float z) {
    cellsDigest_.MarkChanged();
    const std::int32_t i = CellIndex((x - origin_.x) * kCellsPerUnit, columns_);
    const std::int32_t j = CellIndex((z - origin_.z) * kCellsPerUnit, rows_);
    return i >= 0 && j >= 0 ? GetCell(i, j) : nullptr;
}

const TerrainElement* TerrainLogicGrid::ElementAt(float x, float z) const {
    // The added 0.5 picks the nearest index where CellAt cuts off: scaled 2.6 gives 3 here and 2
    // there, and 9.6 in a grid of 10 columns gives null.
    const std::int32_t i = CellIndex((x - origin_.x) * kCellsPerUnit + 0.5f, columns_);
    const std::int32_t j = CellIndex((z - origin_.z) * kCellsPerUnit + 0.5f, rows_);
    const TerrainCell* cell = i >= 0 && j >= 0 ? GetCell(i, j) : nullptr;
    if (cell == nullptr || cell->bytes[0] == kNoElement) {
        return nullptr;
    }
    return &elements_[cell->bytes[0]];
}

void TerrainLogicGrid::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(columns_);
    hasher.AddInt32(rows_);
    hasher.AddFloat(origin_.x);
    hasher.AddFloat(origin_.y);
    hasher.AddFloat(origin_.z);
    // Padding would bring bytes of no fixed value into the hash and could set two equal grids
    // apart.
    static_assert(sizeof(TerrainCell) == sizeof(TerrainCell::bytes), "the cells' bytes lie back to back");
    cellsDigest_.AddTo(hasher, [this](QN_Util::StateHasher& own) {
        own.AddBytes({reinterpret_cast<const std::uint8_t*>(cells_.data()), cells_.size() * sizeof(TerrainCell)});
    });
}

// origin_ and elements_ stay as they were.
void TerrainLogicGrid::FreeCells() {
    cells_.clear();
    cellsDigest_.MarkChanged();
    columns_ = 0;
    rows_ = 0;
}

// The negated comparisons send NaN to -1 too; with a limit of 8, 7.9 gives 7 and 8.0 gives -1.
std::int32_t TerrainLogicGrid::CellIndex(float scaled, std::int32_t limit) {
    // Truncated toward zero, as the cell lookups take it: a point just before the origin still finds cell 0.
    if (!(scaled > -1.0f) || !(scaled < static_cast<float>(limit))) {
        return -1;
    }
    return static_cast<std::int32_t>(scaled);
}
