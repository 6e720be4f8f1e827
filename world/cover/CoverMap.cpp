/*
 * Holds, for a square battle grid, how much of the view from each cell is stopped in each of eight
 * octants, and condenses that into coarser blocks. Allocate ties the map to a grid and zeroes the
 * arrays; LoadOrBuild then fills the records from the file or, failing that, by walking lines
 * between cell centres, and derives the blocks from them. A build shares its sample points, octant
 * table and sight fan among its threads, which read them while writing separate records. A digest
 * of the records and line table is retaken after allocating, loading or building, and stands for
 * them in the battle-state hash.
 */
#include "world/cover/CoverMap.h"

#include "platform/fs/FileSystem.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "util/DebugLog.h"
#include "util/FileUtilities.h"
#include "util/StateHash.h"
#include "util/VectorAngles.h"
#include "world/WorldDebug.h"
#include "world/cover/CoverGrid.h"
#include "world/terrain/HeightField.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace {

constexpr std::int32_t kOpenTries = 3;
// The battle grid's cell, in world units.
constexpr float kCellSize = TerrainLogicGrid::kCellSize;
// Matches the four bytes PutInt32 writes for an entry; Load uses it both for the expected file
// size and to step through the table.
constexpr std::size_t kLineEntrySize = 4;

// Low byte first, whatever the machine's own byte order. The parts are joined unsigned so that
// shifting the top byte cannot run into a sign bit.
std::int32_t ReadInt32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The counterpart of ReadInt32: 300 goes out as the bytes 44, 1, 0, 0.
void PutInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

} // namespace

CoverMap::CoverMap() = default;
CoverMap::~CoverMap() = default;

void CoverMap::Clear() {
    Free();
}

bool CoverMap::Allocate(CoverGrid& grid, const HeightField* heights) {
    // Freed before the size check, so a refused grid leaves the map unallocated and not still
    // holding the previous battle's arrays.
    Free();
    const std::int32_t width = grid.LineLength();
    const std::int32_t height = grid.LineCount();
    // Every index of the map mixes the two sizes: only a square grid keeps them inside the arrays.
    if (width <= 0 || width != height) {
        WorldDebug("CoverMap: no cover map for a %d x %d grid\n", width, height);
        return false;
    }
    grid_ = &grid;
    // An empty height field counts as none, which lets SamplePoint decide by the pointer alone.
    heights_ = heights != nullptr && !heights->Empty() ? heights : nullptr;
    width_ = width;
    height_ = height;
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The two extra records lie beyond what Records() spans, so they are neither saved nor hashed,
    // and Record() does not hand them out.
    records_.assign(cells + 2, CoverRecord{});
    lineTable_.assign(static_cast<std::size_t>(width) + 2, 0);
    // The division drops cells past the last whole block: a 10 x 10 grid has 2 x 2 blocks, and
    // lines and places 8 and 9 belong to none.
    blocks_.assign(static_cast<std::size_t>(width / kBlockSide) * static_cast<std::size_t>(height / kBlockSide) + 2,
                   CoverBlock{});
    TakeDigest();
    return true;
}

void CoverMap::Free() {
    // Allocated() looks at this pointer alone, so clearing it is what makes the loading, building
    // and saving methods refuse to run.
    grid_ = nullptr;
    heights_ = nullptr;
    width_ = height_ = 0;
    records_ = {};
    lineTable_ = {};
    blocks_ = {};
    // The fan goes before the samples, because it may hold a view of those points.
    fan_ = {};
    samples_ = {};
    octants_ = {};
    digest_ = 0;
}

bool CoverMap::LoadOrBuild(const std::string& worldPath) {
    if (!Allocated()) {
        return false;
    }
    const std::string path = worldPath + kExtension;
    if (Load(path)) {
        // The file carries no blocks, so they are derived after a load just as after a build.
        BuildBlocks();
        return true;
    }
    // The console is forced open so that the build's progress can be seen, and is put back as it
    // was once the file has been written.
    const bool consoleShown = shell::ConsoleShown;
    shell::ConsoleShown = true;
    Build(buildThreads);
    BuildBlocks();
    // The result is ignored on purpose of the return value: the map in memory is complete even
    // when the file could not be written, and the next run then builds it again.
    Save(path);
    shell::ConsoleShown = consoleShown;
    return true;
}

// All checks run on a local buffer before anything is copied, which is how a rejected file leaves
// the records, line table and digest untouched.
bool CoverMap::Load(const std::string& path) {
    if (!Allocated()) {
        return false;
    }
    platform::fs::FilePtr file;
    for (std::int32_t attempt = 0; attempt < kOpenTries && file == nullptr; ++attempt) {
        file = platform::fs::OpenFile(path, "rb");
    }
    // Logged, not shown in a box: a box would hold up the other machine of a network battle.
    if (file == nullptr) {
        QN_Util::DebugLog(QN_Util::FileMessage("Unable to open ", path).c_str());
        return false;
    }
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // For an 8 x 8 grid this is 64 * 16 + 8 * 4 = 1056 bytes, and the read below asks for 1057.
    const std::size_t expected = cells * CoverRecord::kSize + static_cast<std::size_t>(width_) * kLineEntrySize;
    // One byte more than fits, so that a longer file (another grid's) shows.
    std::vector<std::uint8_t> bytes(expected + 1);
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (read != expected) {
        WorldDebug("CoverMap: %s holds %zu bytes, not the %zu of this grid\n", path.c_str(), read, expected);
        return false;
    }
    const std::uint8_t* table = bytes.data() + cells * CoverRecord::kSize;
    for (std::int32_t line = 0; line < width_; ++line) {
        // With no header in the file, the table is the one part whose values are known beforehand:
        // for W = 8 it must read 0, 8, 16 up to 56. The record bytes can hold any value, so they
        // are taken as they are.
        if (ReadInt32(table + static_cast<std::size_t>(line) * kLineEntrySize) != line * width_) {
            WorldDebug("CoverMap: %s has a wrong line table entry %d\n", path.c_str(), line);
            return false;
        }
    }
    for (std::size_t cell = 0; cell < cells; ++cell) {
        std::copy_n(bytes.data() + cell * CoverRecord::kSize, CoverRecord::kSize, records_[cell].bytes.begin());
    }
    for (std::int32_t line = 0; line < width_; ++line) {
        lineTable_[static_cast<std::size_t>(line)] = line * width_;
    }
    TakeDigest();
    return true;
}

// Writes the layout Load expects, records first and then the line table. A change to either side
// has to be made in both, or existing files will be rejected or misread.
bool CoverMap::Save(const std::string& path) const {
    if (!Allocated()) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    for (const CoverRecord& record : Records()) {
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    }
    for (const std::int32_t entry : LineTable()) {
        PutInt32(bytes, entry);
    }
    const platform::fs::FilePtr file = QN_Util::OpenFileRetry(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const std::size_t written = QN_Util::WriteFileRetry(bytes.data(), 1, bytes.size(), file.get(), path);
    // The flush pushes out what the stream still buffers, so a failure at that point is reported
    // here and not lost when the file closes.
    return written == bytes.size() && std::fflush(file.get()) == 0;
}

engine::Vector3 CoverMap::SamplePoint(std::int32_t x, std::int32_t z) const {
    // The middle of the cell, so that a line from the last cell of a grid line starts on the grid.
    const engine::Vector3 origin = grid_->Origin();
    // x counts grid lines and z places along a line, so cell (2, 0) is sampled 2.5 cells from the
    // origin in x and 0.5 in z. The flat ground fills in the height for a map without a height
    // field.
    engine::Vector3 point{(static_cast<float>(x) + 0.5f) * kCellSize + origin.x, grid_->FlatGround(),
                          (static_cast<float>(z) + 0.5f) * kCellSize + origin.z};
    if (heights_ != nullptr) {
        heights_->GetHeight(point.x, point.z, point.y);
    }
    point.y += kEyeHeight;
    return point;
}

// Builds the tables that ComputeCell reads. It has to finish before worker threads start, since
// they share these tables without a lock.
void CoverMap::PrepareWalks() {
    samples_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (std::int32_t x = 0; x < height_; ++x) {
        for (std::int32_t z = 0; z < width_; ++z) {
            samples_[static_cast<std::size_t>(x * width_ + z)] = SamplePoint(x, z);
        }
    }
    // The yaw leaves the height out, so a line's octant follows from its cells' offset alone.
    const std::int32_t side = 2 * height_ - 1;
    // Offsets run from -(H - 1) to H - 1 both ways. For H = 8 the side is 15, and offset (dx, dz)
    // sits at (dx + 7) * 15 + dz + 7, which puts (0, 0) in the middle at 112.
    octants_.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (std::int32_t dx = 1 - height_; dx < height_; ++dx) {
        for (std::int32_t dz = 1 - height_; dz < height_; ++dz) {
            const engine::Vector3 offset{static_cast<float>(dx) * kCellSize, 0.0f, static_cast<float>(dz) * kCellSize};
            // The zero offset has no heading; its 0 is a filler that is not counted, as a cell's
            // own place is among the near ones. The mask keeps the result inside the eight
            // octants.
            const std::int32_t octant =
                dx == 0 && dz == 0 ? 0 : grid_->HeadingSector(QN_Util::VectorYaw(offset)) & (kOctants - 1);
            octants_[static_cast<std::size_t>((dx + height_ - 1) * side + dz + height_ - 1)] =
                static_cast<std::uint8_t>(octant);
        }
    }
    // Made last, once the samples are filled, because the fan keeps a view of them; resizing
    // samples_ while it lives could leave that view dangling.
    fan_ = grid_->MakeSightFan(samples_);
}

bool CoverMap::IsFarCell(std::int32_t x, std::int32_t z, std::int32_t gx, std::int32_t gz) {
    return std::abs(gx - x) > 1 || std::abs(gz - z) > 1;
}

void CoverMap::ComputeCell(std::int32_t lineStart, std::int32_t place) {
    if (!Allocated() || lineStart < 0 || place < 0 || place >= width_ || lineStart / width_ >= height_) {
        return;
    }
    // After a load no tables exist yet, so the first call makes them; later calls and those after
    // a build reuse them.
    if (samples_.empty()) {
        PrepareWalks();
    }
    std::vector<float> distances(samples_.size());
    ComputeCell(lineStart / width_, place, distances);
}

// One fan walk fills `distances` for all cells, near ones included; the loops then sort the
// results into octants. It writes just this cell's record, and `distances` is scratch that the
// caller can reuse for the next cell.
void CoverMap::ComputeCell(std::int32_t x, std::int32_t place, std::span<float> distances) {
    fan_->Walk(static_cast<std::size_t>(x * width_ + place), distances);
    const std::int32_t side = 2 * height_ - 1;
    std::array<std::int64_t, kOctants> lines{};
    std::array<std::int64_t, kOctants> blocked{};
    // Summed in double: exact for these floats, so the sum does not hang on the order of the walks.
    std::array<double, kOctants> distanceSums{};
    for (std::int32_t gx = 0; gx < height_; ++gx) {
        // Shifted so that octantRow[gz] is the octant of offset (gx - x, gz - place). With H = 8,
        // x = 2, place = 3 and gx = 4 the row starts at 9 * 15 + 4 = 139, and gz = 5 reads entry
        // 144, that of offset (2, 2).
        const std::uint8_t* octantRow =
            octants_.data() + static_cast<std::ptrdiff_t>(gx - x + height_ - 1) * side + (height_ - 1 - place);
        const float* lineDistances = distances.data() + static_cast<std::ptrdiff_t>(gx) * width_;
        // A grid line crosses few octants: each run of one is summed apart, in registers, and the near cells (on
        // the lines beside the cell's own) are left out.
        const bool besideCell = !IsFarCell(x, place, gx, place);
        // No step in the header: the inner loop moves gz on, by at least one, since its first cell
        // matches the octant just read from it.
        for (std::int32_t gz = 0; gz < height_;) {
            const std::uint8_t octant = octantRow[gz];
            std::int64_t runLines = 0;
            std::int64_t runBlocked = 0;
            double runSum = 0.0;
            for (; gz < height_ && octantRow[gz] == octant; ++gz) {
                if (besideCell && !IsFarCell(x, place, gx, gz)) {
                    continue;
                }
                const float distance = lineDistances[gz];
                const bool stopped = distance != SightFan::kClear;
                ++runLines;
                runBlocked += stopped ? 1 : 0;
                // A clear line adds 0 here but still counts in runLines, so the mean distance is
                // taken over all lines looked at and not just the stopped ones.
                runSum += stopped ? static_cast<double>(distance) : 0.0;
            }
            lines[octant] += runLines;
            blocked[octant] += runBlocked;
            distanceSums[octant] += runSum;
        }
    }
    CoverRecord& record = records_[static_cast<std::size_t>(x * width_ + place)];
    for (std::int32_t octant = 0; octant < kOctants; ++octant) {
        const auto o = static_cast<std::size_t>(octant);
        // A cell at the grid's edge can have octants with no cells to look at. Skipping them
        // avoids dividing by zero and leaves their two bytes as they were, zero in a newly
        // allocated map.
        if (lines[o] == 0) {
            continue;
        }
        // Both results round down. Ten lines of which four were stopped, at distances adding up to
        // 37.5, give a share of 255 * 4 / 10 = 102 and a distance of 37 / 10 = 3.
        record.bytes[2 * o] = static_cast<std::uint8_t>(255 * blocked[o] / lines[o]);
        record.bytes[2 * o + 1] = static_cast<std::uint8_t>(static_cast<std::int64_t>(distanceSums[o]) / lines[o]);
    }
}

// Touches the records and the table entry of its own line alone, which is what lets Build run it
// on several threads without locks.
void CoverMap::ComputeLine(std::int32_t line, std::span<float> distances) {
    for (std::int32_t place = 0; place < height_; ++place) {
        ComputeCell(line, place, distances);
    }
    lineTable_[static_cast<std::size_t>(line)] = line * width_;
}

void CoverMap::ShowLineDone(std::int32_t line) const {
    const std::int32_t start = line * width_;
    WorldDebug("on line %d", start);
    WorldDebug("\n");
    shell::ConsolePrint("Percent done = % f  \n",
                        static_cast<double>(start) / (static_cast<double>(width_) * height_) * 100.0);
    if (renderFrame != nullptr) {
        renderFrame();
    }
}

void CoverMap::Build(unsigned threads) {
    if (!Allocated()) {
        return;
    }
    PrepareWalks();
    const std::int32_t keptCost = grid_->SightCost();
    // Set before the first walk and put back after the last, so the stored cover does not depend
    // on the cost in force when the build began.
    grid_->SetSightCost(kBuildSightCost);
    if (threads == 0) {
        // The library may report 0 when it cannot tell the number of cores; the build then runs on
        // the calling thread.
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    // More threads than grid lines would find nothing to do.
    const auto workers = static_cast<std::int32_t>(std::min<unsigned>(threads, static_cast<unsigned>(height_)));
    if (workers <= 1) {
        std::vector<float> distances(samples_.size());
        for (std::int32_t line = 0; line < height_; ++line) {
            ComputeLine(line, distances);
            ShowLineDone(line);
        }
    } else {
        // Each thread takes the next grid line left, so that one slowed by a hill or by another program leaves no
        // other waiting; each cell's record is written by one thread only and hangs on no other's.
        std::atomic<std::int32_t> nextLine{0};
        const auto work = [this, &nextLine] {
            // Each worker needs its own buffer, as a walk overwrites all of it.
            std::vector<float> distances(samples_.size());
            for (std::int32_t line = nextLine++; line < height_; line = nextLine++) {
                ComputeLine(line, distances);
            }
        };
        std::vector<std::thread> started;
        // Counts from 1 because the calling thread is itself one of the workers.
        for (std::int32_t worker = 1; worker < workers; ++worker) {
            try {
                started.emplace_back(work);
            } catch (const std::system_error&) {
                break;
            }
        }
        // The lines of threads that could not start are done here.
        work();
        // The joins must come before the cost is put back and the digest taken: a line still
        // running would walk at the wrong cost, and its records could be missed by the hash.
        for (std::thread& thread : started) {
            thread.join();
        }
    }
    grid_->SetSightCost(keptCost);
    TakeDigest();
}

void CoverMap::BuildBlocks() {
    if (!Allocated()) {
        return;
    }
    for (std::int32_t blockLine = 0; blockLine < width_ / kBlockSide; ++blockLine) {
        for (std::int32_t blockPlace = 0; blockPlace < height_ / kBlockSide; ++blockPlace) {
            ComputeBlock(blockLine, blockPlace);
        }
        WorldDebug("in tile  on line  %d", blockLine);
        WorldDebug("\n");
    }
}

// Smooths each cell's shares and distances over neighbouring octants, then averages them over the
// block's 16 cells. The records must be final by then, as a later change to them does not reach
// the block until it is computed again.
void CoverMap::ComputeBlock(std::int32_t blockLine, std::int32_t blockPlace) {
    const std::int32_t blocksPerLine = width_ / kBlockSide;
    if (!Allocated() || blockLine < 0 || blockPlace < 0 || blockLine >= blocksPerLine ||
        blockPlace >= height_ / kBlockSide) {
        return;
    }
    std::array<std::int32_t, 2 * kOctants> sums{};
    std::array<std::int32_t, kBlockElementSlots.size()> elementSums{};
    for (std::int32_t i = 0; i < kBlockSide; ++i) {
        for (std::int32_t j = 0; j < kBlockSide; ++j) {
            const std::int32_t cell = (blockLine * kBlockSide + i) * width_ + blockPlace * kBlockSide + j;
            const CoverRecord& record = records_[static_cast<std::size_t>(cell)];
            for (std::int32_t direction = 0; direction < kOctants; ++direction) {
                // Odd directions lie between octants; each is smoothed about the octant a quarter turn back.
                const std::int32_t centre = direction % 2 == 0 ? direction : (direction + 6) % kOctants;
                // Adding kOctants - 1 steps back without going negative: from octant 0 it gives 7.
                const std::int32_t before = (centre + kOctants - 1) % kOctants;
                const std::int32_t after = (centre + 1) % kOctants;
                // The centre weighs three fifths and each neighbour one fifth: shares of 200, 100
                // and 50 give (600 + 150) * 20 / 100 = 150. Five times 255 comes back to 255, so
                // the block's mean still fits its byte.
                sums[static_cast<std::size_t>(direction)] +=
                    (3 * record.Share(centre) + record.Share(before) + record.Share(after)) * 20 / 100;
                sums[static_cast<std::size_t>(kOctants + direction)] +=
                    (3 * record.Distance(centre) + record.Distance(before) + record.Distance(after)) * 20 / 100;
            }
            for (std::size_t slot = 0; slot < kBlockElementSlots.size(); ++slot) {
                // Read from the grid and not from the records, so the blocks also depend on the
                // elements standing there when they are computed.
                elementSums[slot] += grid_->ElementValue(cell, kBlockElementSlots[slot]);
            }
        }
    }
    constexpr std::int32_t kCells = kBlockSide * kBlockSide;
    CoverBlock& block = blocks_[static_cast<std::size_t>(blockLine * blocksPerLine + blockPlace)];
    block.bytes = {};
    for (std::size_t k = 0; k < sums.size(); ++k) {
        block.bytes[k] = static_cast<std::uint8_t>(sums[k] / kCells);
    }
    for (std::size_t slot = 0; slot < elementSums.size(); ++slot) {
        block.bytes[CoverBlock::kFirstElementValue + slot] = static_cast<std::uint8_t>(elementSums[slot] / kCells);
    }
}

// The bound comes from the sizes and not from the array's length, which shuts out the spare
// records; without a grid both sizes are 0 and any index gives null.
const CoverRecord* CoverMap::Record(std::int32_t cell) const {
    return cell >= 0 && cell < width_ * height_ ? &records_[static_cast<std::size_t>(cell)] : nullptr;
}

const CoverBlock* CoverMap::Block(std::int32_t block) const {
    return block >= 0 && block < (width_ / kBlockSide) * (height_ / kBlockSide)
               ? &blocks_[static_cast<std::size_t>(block)]
               : nullptr;
}

std::span<const CoverRecord> CoverMap::Records() const {
    return {records_.data(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)};
}

std::span<const std::int32_t> CoverMap::LineTable() const {
    return {lineTable_.data(), static_cast<std::size_t>(width_)};
}

// The order is part of the result: records by index, then the line table. Blocks are left out, so
// a difference in them alone does not show in the digest.
void CoverMap::TakeDigest() {
    QN_Util::StateHasher hasher;
    for (const CoverRecord& record : Records()) {
        hasher.AddBytes(record.bytes);
    }
    for (const std::int32_t entry : LineTable()) {
        hasher.AddInt32(entry);
    }
    digest_ = hasher.Value();
}

// Adds the stored digest instead of going through the records again, which keeps the cost of a
// state hash the same for any grid size.
void CoverMap::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(width_);
    hasher.AddInt32(height_);
    hasher.AddInt64(static_cast<std::int64_t>(digest_));
}
