/*
 * Checks the cover map, which keeps one 16-byte record per grid cell with a share and a distance
 * for each of eight octants, and smaller blocks made from those records. A fake grid with walls
 * along whole lines stands in for the world, counts the walks and logs the sight costs set on it.
 * A map must be allocated over a grid first; then it is loaded from a file or built by walking
 * lines, and the blocks are built from its records. The tests compare raw bytes, file sizes and
 * digests, so they fix the file layout as well as the results.
 */
#include "world/cover/CoverMap.h"

#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/DebugLog.h"
#include "util/StateHash.h"
#include "world/WorldStateShare.h"
#include "world/cover/CoverGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace worldtest {
namespace {

constexpr float kCell = 2.5f;

// A grid of n x n cells whose walls stand along whole grid lines: a walk stops at the first wall line it enters,
// that many cells from its start; or every walk stops at once. Its octants are the eight sectors centred on the
// headings k pi / 4.
class WalledGrid : public CoverGrid {
public:
    // A negative count means a square grid. Giving both numbers makes the uneven grids that
    // allocation must refuse.
    explicit WalledGrid(std::int32_t length, std::int32_t count = -1)
        : length_(length), count_(count < 0 ? length : count) {}

    std::int32_t LineLength() const override { return length_; }
    std::int32_t LineCount() const override { return count_; }
    engine::Vector3 Origin() const override { return {-10.0f, 0.0f, 20.0f}; }
    std::int32_t SightCost() const override { return cost; }
    void SetSightCost(std::int32_t value) override {
        cost = value;
        // Keeps every value set, in order, so that a test can see a build change the cost and then
        // put it back.
        costs.push_back(value);
    }
    bool LineClearance(const engine::Vector3& from, const engine::Vector3& to, float& distance) const override {
        ++walks;
        if (everywhere) {
            distance = 1.0f;
            return false;
        }
        const auto line = [](float x) { return static_cast<std::int32_t>(std::floor((x + 10.0f) / kCell)); };
        const std::int32_t a = line(from.x);
        const std::int32_t b = line(to.x);
        for (std::int32_t x = a; x != b;) {
            x += b > a ? 1 : -1;
            if (walls.contains(x)) {
                distance = static_cast<float>(std::abs(x - a));
                return false;
            }
        }
        return true;
    }
    std::int32_t HeadingSector(float heading) const override {
        // Adding a half rounds to the nearest sector, and the remainder brings a heading just
        // under a full turn back to sector 0: 6.2 / 0.785 + 0.5 is about 8.4, so 8 becomes 0.
        // Meant for headings from zero up.
        return static_cast<std::int32_t>(std::floor(heading / 0.78539816f + 0.5f)) % 8;
    }
    // Even cells hold three times the slot, odd cells the slot itself.
    std::int32_t ElementValue(std::int32_t cell, std::int32_t slot) const override {
        return cell % 2 == 0 ? 3 * slot : slot;
    }

    std::set<std::int32_t> walls;
    bool everywhere = false;
    std::int32_t cost = 2;
    std::vector<std::int32_t> costs;
    // Mutable because the clearance query that counts is const.
    mutable std::int64_t walks = 0;

private:
    std::int32_t length_;
    std::int32_t count_;
};

class LogLines : public QN_Util::DebugLogSink {
public:
    void DebugLogLine(const QN_Util::String& line) override { lines.push_back(line.ToChars()); }
    std::vector<std::string> lines;
};

// A ".cov" file: n x n records each holding `fill`, then the line table as given (x * n when empty).
std::string CoverFile(std::int32_t n, std::uint8_t fill, std::vector<std::int32_t> table = {}) {
    std::string bytes(static_cast<std::size_t>(n * n) * CoverRecord::kSize, static_cast<char>(fill));
    if (table.empty()) {
        for (std::int32_t x = 0; x < n; ++x) {
            table.push_back(x * n);
        }
    }
    // Writes each entry as four bytes with the lowest first, whatever the byte order of the
    // machine.
    for (const std::int32_t entry : table) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(entry) >> shift));
        }
    }
    return bytes;
}

// Joins all records into one string, so that whole maps can be compared at once. The line table is
// not part of it.
std::string Bytes(const CoverMap& map) {
    std::string bytes;
    for (const CoverRecord& record : map.Records()) {
        bytes.append(record.bytes.begin(), record.bytes.end());
    }
    return bytes;
}

class CoverMapTest : public enginetest::StartedEngineTest {
protected:
    // Must be declared before `inside`, which is built from its path. Members are destroyed in
    // reverse, so the current folder is restored before this folder object goes.
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside{folder.Path()};
};

TEST_F(CoverMapTest, AllocatesOnlyForASquareGridWithCells) {
    struct Case {
        std::int32_t length, count;
        bool allocated;
    };
    for (const Case& c : {Case{8, 8, true}, Case{0, 0, false}, Case{8, 6, false}, Case{6, 8, false}}) {
        WalledGrid grid(c.length, c.count);
        CoverMap map;
        EXPECT_EQ(map.Allocate(grid, nullptr), c.allocated) << c.length << " x " << c.count;
        EXPECT_EQ(map.Allocated(), c.allocated);
        EXPECT_EQ(map.Record(0) != nullptr, c.allocated);
        // No such file exists in the fresh folder, so an allocated map has to build, which is what
        // makes the grid count walks. Without an allocation the call fails before it walks at all.
        EXPECT_EQ(map.LoadOrBuild("odd.wld"), c.allocated);
        EXPECT_EQ(grid.walks > 0, c.allocated);
    }
}

TEST_F(CoverMapTest, LoadsAFileOnlyAtItsGridsExactSizeAndLineTable) {
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    std::string longer = CoverFile(8, 0);
    longer.push_back('\0');
    std::string shorter = CoverFile(8, 0);
    shorter.pop_back();
    std::vector<std::int32_t> table;
    for (std::int32_t x = 0; x < 8; ++x) {
        table.push_back(x * 8);
    }
    // The right entry is 7 x 8 = 56. The file keeps its exact size, so only a check of the table
    // itself can refuse it.
    table[7] = 57;
    const Case cases[] = {
        {"zero-filled", CoverFile(8, 0), true},
        {"one byte short", shorter, false},
        {"one byte long", longer, false},
        {"another grid's", CoverFile(12, 0), false},
        {"a smaller grid's", CoverFile(4, 0), false},
        {"a wrong line entry", CoverFile(8, 0, table), false},
        {"empty", "", false},
    };
    WalledGrid grid(8);
    CoverMap map;
    ASSERT_TRUE(map.Allocate(grid, nullptr));
    // Filled with 7 so that the old contents differ from the zeros of the one case that loads.
    folder.WriteFile("kept.cov", CoverFile(8, 7));
    ASSERT_TRUE(map.Load("kept.cov"));
    const std::string kept = Bytes(map);
    for (const Case& c : cases) {
        folder.WriteFile("case.cov", c.bytes);
        EXPECT_EQ(map.Load("case.cov"), c.loads) << c.name;
        // A refused file must leave the records as they were, so the checks have to come before
        // anything is copied over them.
        EXPECT_EQ(Bytes(map), c.loads ? std::string(8 * 8 * 16, '\0') : kept) << c.name;
        // Puts the known contents back, since the zero-filled case replaces them.
        ASSERT_TRUE(map.Load("kept.cov"));
    }

    LogLines log;
    const QN_Util::ScopedInstall logging(QN_Util::debugLogSink, log);
    EXPECT_FALSE(map.Load("models\\world\\none.wld.cov"));
    // The message shows the path just as it was passed, backslashes included.
    EXPECT_EQ(log.lines, std::vector<std::string>{"Unable to open models\\world\\none.wld.cov"});
    EXPECT_EQ(Bytes(map), kept);
}

TEST_F(CoverMapTest, SavesWhatItLoadsAndTheDigestFollowsTheBytes) {
    WalledGrid grid(8);
    grid.walls = {3, 6};
    CoverMap built;
    ASSERT_TRUE(built.Allocate(grid, nullptr));
    built.Build(1);
    ASSERT_TRUE(built.Save("walls.cov"));
    // 64 records of 16 bytes and 8 table entries of 4 bytes make 1056 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder.PathOf("walls.cov")), 8u * 8u * 16u + 8u * 4u);
    CoverMap loaded;
    ASSERT_TRUE(loaded.Allocate(grid, nullptr));
    // Taken after allocation and before loading, to show that the digest depends on the records
    // and not only on the grid's size.
    const std::uint64_t empty = loaded.Digest();
    ASSERT_TRUE(loaded.Load("walls.cov"));
    EXPECT_EQ(Bytes(loaded), Bytes(built));
    EXPECT_EQ(loaded.Digest(), built.Digest());
    EXPECT_NE(loaded.Digest(), empty);
}

TEST_F(CoverMapTest, AWrongSizedFileIsRebuiltAndOverwrittenThenLoaded) {
    WalledGrid grid(6);
    grid.walls = {2};
    // A file for a 5 x 5 grid has 400 + 20 = 420 bytes, where this grid needs 576 + 24 = 600, so
    // it cannot load.
    folder.WriteFile("models/world/map.wld.cov", CoverFile(5, 9));
    CoverMap map;
    map.buildThreads = 1;
    ASSERT_TRUE(map.Allocate(grid, nullptr));
    EXPECT_TRUE(map.LoadOrBuild("models/world/map.wld"));
    EXPECT_GT(grid.walks, 0);
    EXPECT_EQ(std::filesystem::file_size(folder.PathOf("models/world/map.wld.cov")), 6u * 6u * 16u + 6u * 4u);
    // The build walks at its own sight cost and gives the grid's back.
    EXPECT_EQ(grid.costs, (std::vector<std::int32_t>{CoverMap::kBuildSightCost, 2}));

    const std::string built = Bytes(map);
    // With the count back at zero, any walk in the second call would show that it built again
    // instead of reading the file just written.
    grid.walks = 0;
    EXPECT_TRUE(map.LoadOrBuild("models/world/map.wld"));
    EXPECT_EQ(grid.walks, 0);
    EXPECT_EQ(Bytes(map), built);
}

// Every line stopped: an octant shows 255 exactly where it has cells to look at.
TEST_F(CoverMapTest, ACornerCellHasNoLinesInTheOctantsOffTheMap) {
    struct Case {
        std::int32_t x, z;
        std::set<std::int32_t> octants;
    };
    WalledGrid grid(8);
    grid.everywhere = true;
    CoverMap map;
    ASSERT_TRUE(map.Allocate(grid, nullptr));
    map.Build(1);
    // Cells are numbered x * 8 + z. The corners show how the octants lie: 0 looks towards lower z,
    // 2 towards higher x, 4 towards higher z and 6 towards lower x. The corner at (0, 0) can
    // therefore look only into 2, 3 and 4.
    for (const Case& c : {Case{0, 0, {2, 3, 4}}, Case{0, 7, {0, 1, 2}}, Case{7, 0, {4, 5, 6}}, Case{7, 7, {6, 7, 0}}}) {
        const CoverRecord& record = *map.Record(c.x * 8 + c.z);
        for (std::int32_t octant = 0; octant < 8; ++octant) {
            EXPECT_EQ(record.Share(octant), c.octants.contains(octant) ? 255 : 0)
                << c.x << ", " << c.z << " " << octant;
        }
    }
}

TEST_F(CoverMapTest, TheCentreOfThreeByThreeHasNoLines) {
    WalledGrid grid(3);
    grid.everywhere = true;
    CoverMap map;
    ASSERT_TRUE(map.Allocate(grid, nullptr));
    map.Build(1);
    // From the centre no cell is more than one step away along either axis, and such near cells
    // give no lines, so the record stays as it was made. A corner has cells two steps away and
    // does get lines.
    EXPECT_EQ(map.Record(4)->bytes, CoverRecord{}.bytes);
    EXPECT_NE(map.Record(0)->bytes, CoverRecord{}.bytes);
}

TEST_F(CoverMapTest, ThreadsBuildTheSameBytes) {
    // 19 lines cannot be shared equally among three threads, so the uneven split is covered as
    // well.
    WalledGrid grid(19);
    grid.walls = {4, 5, 13};
    CoverMap one;
    CoverMap several;
    ASSERT_TRUE(one.Allocate(grid, nullptr));
    ASSERT_TRUE(several.Allocate(grid, nullptr));
    one.Build(1);
    several.Build(3);
    EXPECT_EQ(Bytes(several), Bytes(one));
    EXPECT_EQ(several.Digest(), one.Digest());
    EXPECT_EQ(std::vector<std::int32_t>(several.LineTable().begin(), several.LineTable().end()),
              std::vector<std::int32_t>(one.LineTable().begin(), one.LineTable().end()));
}

// Every record holds share 20 o and distance o + 1 in octant o; directions smooth about their centre octant.
TEST_F(CoverMapTest, BlocksSmoothTheirCellsAboutEachDirectionsCentreOctant) {
    // A record alternates share and distance by octant, so octant 7 holds 140 and 8.
    std::string record;
    for (std::int32_t octant = 0; octant < 8; ++octant) {
        record.push_back(static_cast<char>(20 * octant));
        record.push_back(static_cast<char>(octant + 1));
    }
    std::string file;
    for (std::int32_t cell = 0; cell < 8 * 8; ++cell) {
        file += record;
    }
    // Takes only the line table from an ordinary file, by skipping its 64 records of 16 bytes.
    // Without a valid table the load would be refused.
    file += CoverFile(8, 0).substr(8 * 8 * 16);
    folder.WriteFile("blocks.cov", file);
    WalledGrid grid(8);
    CoverMap map;
    ASSERT_TRUE(map.Allocate(grid, nullptr));
    ASSERT_TRUE(map.Load("blocks.cov"));
    map.BuildBlocks();
    struct Case {
        std::int32_t direction, share, distance;
    };
    // The numbers fit a weight of 3/5 for the centre octant and 1/5 for each neighbour, with
    // fractions dropped. Direction 0 centres on octant 0, whose neighbours are 7 and 1: 0 + 28 + 4
    // = 32, and for the distance 0.6 + 1.6 + 0.4 = 2.6, kept as 2. Direction 1 centres on octant
    // 7: 84 + 24 + 0 = 108. Elsewhere the values rise evenly, so smoothing leaves the centre's own
    // value.
    const Case cases[] = {{0, 32, 2}, {1, 108, 6}, {2, 40, 3},  {3, 20, 2},
                          {4, 80, 5}, {5, 60, 4},  {6, 120, 7}, {7, 100, 6}};
    for (std::int32_t block = 0; block < 4; ++block) {
        const CoverBlock& b = *map.Block(block);
        for (const Case& c : cases) {
            EXPECT_EQ(b.bytes[static_cast<std::size_t>(c.direction)], c.share) << c.direction;
            EXPECT_EQ(b.bytes[static_cast<std::size_t>(8 + c.direction)], c.distance) << c.direction;
        }
        // Even cells give three times the slot and odd cells the slot itself, a mean of twice the
        // slot over equal numbers of each. That makes 20 and 28 the means for slots 10 and 14.
        EXPECT_EQ(b.bytes[18], 20);
        EXPECT_EQ(b.bytes[19], 28);
        for (const std::size_t zero : {16u, 17u, 20u, 21u, 22u, 23u}) {
            EXPECT_EQ(b.bytes[zero], 0);
        }
    }
    // An 8 x 8 grid has four blocks, and an index past the last gives null.
    EXPECT_EQ(map.Block(4), nullptr);
}

TEST_F(CoverMapTest, TheBattlesMapJoinsTheWorldsShareOfTheHash) {
    // Starts a new hasher on each call, so two results differ only when the world's state does.
    const auto hash = [] {
        QN_Util::StateHasher hasher;
        WorldStateShare().AddToStateHash(hasher);
        return hasher.Value();
    };
    WalledGrid grid(8);
    ASSERT_TRUE(TheCoverMap.Allocate(grid, nullptr));
    const std::uint64_t empty = hash();
    folder.WriteFile("full.cov", CoverFile(8, 1));
    ASSERT_TRUE(TheCoverMap.Load("full.cov"));
    EXPECT_NE(hash(), empty);
    // The map is global and was allocated over a grid local to this test, so it must be emptied
    // before the grid goes out of scope.
    TheCoverMap.Free();
}

} // namespace
} // namespace worldtest
