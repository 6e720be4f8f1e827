#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CoverGrid;
class HeightField;
class SightFan;

namespace QN_Util {
class StateHasher;
}

// One cell's cover: for each octant o (the heading's eight 45-degree sectors), byte 2 o is the share of the lines
// looked at from the cell in that octant that something stopped (255 all of them) and byte 2 o + 1 the mean
// distance in cells at which they stopped (the lines that ran through adding 0).
struct CoverRecord {
    static constexpr std::size_t kSize = 16;
    std::array<std::uint8_t, kSize> bytes{};

    std::uint8_t Share(std::int32_t octant) const { return bytes[static_cast<std::size_t>(2 * octant)]; }
    std::uint8_t Distance(std::int32_t octant) const { return bytes[static_cast<std::size_t>(2 * octant + 1)]; }
};

// A 4 x 4-cell block's cover for the computer opponent: bytes 0-7 the smoothed blocked share by direction, 8-15 the
// smoothed distance, 18 and 19 the mean element values 10 and 14 of its cells; the rest 0.
struct CoverBlock {
    static constexpr std::size_t kSize = 24;
    static constexpr std::size_t kFirstElementValue = 18;
    std::array<std::uint8_t, kSize> bytes{};
};

// How much of the map each cell of the battle grid sees hidden, by octant, and the 4 x 4 blocks derived from it.
// Computing it walks a line from every cell to nearly every other, so it is made once per map and kept in a file
// beside the world file (the world file's path + ".cov": the records in index order, then the line table, no
// header). The map is the same bytes on every machine, however many threads built it.
class CoverMap {
public:
    static constexpr std::int32_t kOctants = 8;
    static constexpr std::int32_t kBlockSide = 4;
    // The sight cost a crossed cell adds while the map is built, whatever the battle's weather.
    static constexpr std::int32_t kBuildSightCost = 10;
    // Lines run between points this high above the ground of each cell's centre.
    static constexpr float kEyeHeight = 1.5f;
    // The element record's values that blocks average.
    static constexpr std::array<std::int32_t, 2> kBlockElementSlots{10, 14};
    static constexpr const char* kExtension = ".cov";

    CoverMap();
    ~CoverMap();
    CoverMap(const CoverMap&) = delete;
    CoverMap& operator=(const CoverMap&) = delete;

    // Forgets the arrays and the grid (battle creation, before allocating).
    void Clear();
    // The zeroed arrays for the grid, which must outlive the map's use of it: W x H + 2 records, W + 2 line-table
    // entries, (W / 4) x (H / 4) + 2 blocks. The ground gives the lines' heights (none: the grid's flat ground). False,
    // holding nothing, for a grid without cells or one whose two sizes differ.
    bool Allocate(CoverGrid& grid, const HeightField* heights);
    void Free();

    // Loads the world file's cover map, or builds and saves it when the file is missing or does not fit the grid;
    // then the blocks. True once allocated (the map is always made).
    bool LoadOrBuild(const std::string& worldPath);
    // The records and line table from the file, which must hold exactly this grid's: W x H records and the line
    // table's own values. False, the map left as it was, for a missing or unfitting file; a missing one is logged.
    bool Load(const std::string& path);
    // The records and the line table, through the retrying open and write; false when the file was not written.
    bool Save(const std::string& path) const;

    // The records of every cell and the line table at the build's sight cost, the grid's own cost kept. `threads`
    // 0 means all cores; 1 shows its progress after each grid line (see `renderFrame`). The same bytes either way.
    void Build(unsigned threads);
    // The record of cell (lineStart / W, place).
    void ComputeCell(std::int32_t lineStart, std::int32_t place);
    void BuildBlocks();
    void ComputeBlock(std::int32_t blockLine, std::int32_t blockPlace);
    // Whether cell (gx, gz) lies outside the 3 x 3 cells around (x, z): only such cells are looked at.
    static bool IsFarCell(std::int32_t x, std::int32_t z, std::int32_t gx, std::int32_t gz);

    bool Allocated() const { return grid_ != nullptr; }
    std::int32_t LineLength() const { return width_; }
    std::int32_t LineCount() const { return height_; }
    // By battle-grid cell index and by block index (block line x W / 4 + place); null outside the map.
    const CoverRecord* Record(std::int32_t cell) const;
    const CoverBlock* Block(std::int32_t block) const;
    // The W x H records and W line-table entries the file holds.
    std::span<const CoverRecord> Records() const;
    std::span<const std::int32_t> LineTable() const;

    // The digest of the records and line table, taken when they were loaded or built; it joins the battle-state
    // hash, so machines whose maps differ part at once.
    std::uint64_t Digest() const { return digest_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    // Draws one frame after each grid line of a single-threaded build, so that the console's progress shows; set-up
    // sets the game's, tools and tests leave none.
    void (*renderFrame)() = nullptr;
    // The threads of a build that LoadOrBuild starts (0: all cores).
    unsigned buildThreads = 0;

private:
    engine::Vector3 SamplePoint(std::int32_t x, std::int32_t z) const;
    void PrepareWalks();
    // The record of cell (x, place), `distances` holding one value per cell for the fan's walks.
    void ComputeCell(std::int32_t x, std::int32_t place, std::span<float> distances);
    void ComputeLine(std::int32_t line, std::span<float> distances);
    void ShowLineDone(std::int32_t line) const;
    void TakeDigest();

    CoverGrid* grid_ = nullptr;
    const HeightField* heights_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<CoverRecord> records_;
    std::vector<std::int32_t> lineTable_;
    std::vector<CoverBlock> blocks_;
    // Per build: every cell's sample point, the octant of each cell offset (dx, dz), dx and dz from -(H - 1), and the
    // grid's walks between the points.
    std::vector<engine::Vector3> samples_;
    std::vector<std::uint8_t> octants_;
    std::unique_ptr<SightFan> fan_;
    std::uint64_t digest_ = 0;
};

// The battle's cover map, made by its set-up and freed with it.
inline CoverMap TheCoverMap;
