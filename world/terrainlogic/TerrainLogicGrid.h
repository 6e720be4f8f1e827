#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

class WorldStream;

#include "util/StateHash.h"

// A cell of the terrain-logic grid as the world file stores it: byte 0 the element type; byte 1 of building cells
// is the building number once the buildings are linked to the map.
struct TerrainCell {
    std::array<std::uint8_t, 4> bytes;
};

// A line of the element file, kept only for the debug colour view.
struct TerrainElement {
    static constexpr std::size_t kNameSize = 52;
    static constexpr std::size_t kValueCount = 51;
    std::int32_t id = -1;
    std::array<char, kNameSize> name{};
    std::array<std::int32_t, kValueCount> values;

    TerrainElement() { values.fill(-1); }
};

// What kind of ground lies in each 2.5 x 2.5-unit cell of the battle map: the battle grid takes its cells' element
// types from here when a battle starts. Cells are part of the simulation: reading a grid draws the engine's
// generator once a cell, on every machine alike, and the digest covers every cell.
class TerrainLogicGrid {
public:
    static constexpr float kCellSize = 2.5f;
    static constexpr float kCellsPerUnit = 0.4f;
    static constexpr std::int32_t kElementCount = 256;
    static constexpr std::uint8_t kUnfilled = 128;
    static constexpr std::uint8_t kNoElement = 255;
    // The battle world spans 3000 units on each axis: no map has more cells a side.
    static constexpr std::int32_t kMaxSide = 1200;

    TerrainLogicGrid() = default;
    TerrainLogicGrid(const TerrainLogicGrid&) = delete;
    TerrainLogicGrid& operator=(const TerrainLogicGrid&) = delete;

    // Null outside the grid. The mutable forms count as a change of the cells, so read through the const ones; what
    // they return is for a write at once, never kept across a digest.
    TerrainCell* GetCell(std::int32_t i, std::int32_t j);
    const TerrainCell* GetCell(std::int32_t i, std::int32_t j) const;
    // New cells, each made with one counted draw of the engine's generator and then marked unfilled; then the
    // element file. False, drawing nothing and leaving the grid empty, for sizes outside 0 .. kMaxSide.
    bool Allocate(std::int32_t columns, std::int32_t rows, const engine::Vector3& origin);
    // The terrain-logic chunk's payload. False, drawing nothing and leaving the grid empty, when the sizes are
    // refused or the cells they promise are more than the stream holds.
    bool Read(WorldStream& stream);
    void Write(WorldStream& stream) const;
    std::int32_t FileSize() const { return columns_ * rows_ * 4 + 20; }
    // Reads the element file from the working folder into the debug copy of the element table; always false.
    bool LoadElements(const char* fileName);

    // Nothing in play asks these. The cell under world (x, z); the element there (each coordinate rounded to the
    // nearest cell line first), null outside the grid and for element 255.
    TerrainCell* CellAt(float x, float z);
    const TerrainElement* ElementAt(float x, float z) const;

    // The sizes, the origin and every cell's four bytes, for the battle-state hash; the cells enter as one digest,
    // taken again only after a change.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::int32_t Columns() const { return columns_; }
    std::int32_t Rows() const { return rows_; }
    const engine::Vector3& Origin() const { return origin_; }
    const TerrainElement& Element(std::int32_t type) const { return elements_[static_cast<std::size_t>(type)]; }

private:
    void FreeCells();
    // The cell index of a scaled coordinate, or -1 outside [0, limit).
    static std::int32_t CellIndex(float scaled, std::int32_t limit);

    std::vector<TerrainCell> cells_;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    engine::Vector3 origin_{0.0f, 0.0f, 0.0f};
    std::array<TerrainElement, kElementCount> elements_{};
    QN_Util::StateHashCache cellsDigest_;
};

// The one grid, made by the environment's start and deleted at its shut-down; null outside them.
inline TerrainLogicGrid* EnvironmentTerrainLogic = nullptr;
