/*
 * Checks the sight walk in two ways: against small maps whose opacity can be worked out by hand,
 * and against a plain cell-by-cell walk over thousands of random lines. A line starts at one cell
 * and steps towards another, adding weather, smoke and obstacle costs to an opacity until it
 * arrives, meets ground or a solid obstacle, or turns opaque. WalkSightLine returns the whole
 * result, while has_line_of_sight and line_clearance store the opacity through a reference. Tests
 * that write cell words directly must report them with cells_changed before they walk.
 */
#include "combat/LineOfSight.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"
#include "tests/combat/GridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <random>

namespace combat::test {
namespace {

// Eyes 1.75 units above the 5-unit ground of the fixtures: 54 eighths, clearance 14 over open ground.
constexpr float kEye = 6.75f;

// Opacity is compared for clear lines and blockDistance for blocked ones; the field that does not
// apply is left 0 and not checked.
struct SightCase {
    const char* name;
    std::string line; // the cells x = 2, z = 0..11; the walk runs from z = 1 to z = 10
    std::int32_t weather;
    std::int32_t smokeAt; // a cell given three smoke, or -1
    bool clear;
    std::int32_t opacity; // when clear
    float blockDistance;  // when blocked
};

TEST(LineOfSight, WalksTheCellsBetweenTheEnds) {
    // Nine cells are visited, z = 1 to 9, so weather 3 gives 27; the target cell is left out.
    // Smoke of three levels gives 3 * 128 = 384, and a hedge after it makes 2 * 384 + 100 = 868.
    // Four hedges run 100, 300, 700, 1500; the last, at z = 7, makes the line opaque 6 cells from
    // the start.
    const SightCase cases[] = {
        {"open ground", "............", 0, -1, true, 0, 0},
        {"weather on every visited cell", "............", 3, -1, true, 27, 0},
        {"a wall blocks", ".....#......", 0, -1, false, 0, 4.0f},
        {"the first cell is never an obstacle", ".#..........", 2, -1, true, 18, 0},
        {"a wall on the target cell does not block", "..........#.", 0, -1, true, 0, 0},
        // Clearance 14 against a 16-eighth hedge: the 13-16 band (100); the opacity doubles before the cost.
        {"a hedge adds its band's cost", "....h.......", 0, -1, true, 100, 0},
        {"two hedges double the first", "....hh......", 0, -1, true, 300, 0},
        {"smoke counts 128 a level", "............", 0, 5, true, 384, 0},
        {"smoke before a hedge doubles", "....h.......", 0, 3, true, 868, 0},
        {"four hedges are opaque", "....hhhh....", 0, -1, false, 0, 6.0f},
        {"the first cell's smoke does not count", "............", 0, 1, true, 0, 0},
    };
    for (const SightCase& c : cases) {
        auto map = OpenMap(12);
        map[2] = c.line;
        GridFixture f(map);
        f.grid.weather_sight_cost = c.weather;
        if (c.smokeAt >= 0) {
            // Setting the bits with OR gives level 3 because the cell of a fresh map holds no
            // smoke yet.
            f.grid.word(f.Index(2, c.smokeAt)) |= 3 * cell_word::kSmokeStep;
            // The area is x from, x to, z from, z to, with both ends exclusive, so this names one
            // cell. The walk passes squares of cells at a time and relies on being told of words
            // written directly.
            f.grid.cells_changed({2, 3, c.smokeAt, c.smokeAt + 1});
        }
        const SightWalk walk = WalkSightLine(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), true);
        EXPECT_EQ(walk.clear, c.clear) << c.name;
        if (c.clear) {
            EXPECT_EQ(walk.opacity, c.opacity) << c.name;
        } else {
            EXPECT_FLOAT_EQ(walk.blockDistance, c.blockDistance) << c.name;
        }
    }
}

TEST(LineOfSight, GroundAtTheLineHeightBlocks) {
    GridFixture f(OpenMap(12));
    // Ground 5 units up is 40 eighths: a line exactly at 5.0 has clearance 0.
    EXPECT_FALSE(WalkSightLine(f.grid, f.Centre(2, 1, 5.0f), f.Centre(2, 10, 5.0f), true).clear);
    // 5.125 units are 41 eighths, a clearance of 1: the lowest line that passes over this ground.
    EXPECT_TRUE(WalkSightLine(f.grid, f.Centre(2, 1, 5.125f), f.Centre(2, 10, 5.125f), true).clear);
    // A rise in the middle of a diagonal line.
    f.grid.word(f.Index(6, 6)) = (f.grid.word(f.Index(6, 6)) & 0xFFFF) | (60u << 16);
    // The rise stands at 60 eighths, above the level line at 54.
    f.grid.cells_changed({6, 7, 6, 7});
    float distance = -1.0f;
    std::int32_t opacity = 7;
    EXPECT_FALSE(line_clearance(f.grid, f.Centre(1, 1, kEye), f.Centre(10, 10, kEye), distance, opacity));
    // From cell (1, 1) to the rise at (6, 6) is 5 cells each way, and the distance is the straight
    // one: the root of 25 + 25.
    EXPECT_FLOAT_EQ(distance, std::sqrt(50.0f));
    EXPECT_EQ(opacity, 7) << "a blocked line leaves the stored opacity";
}

TEST(LineOfSight, EndsInOneCellAreClear) {
    GridFixture f(OpenMap(6));
    f.grid.weather_sight_cost = 50;
    // At 2.5 units a cell both points fall into cell (1, 1). Neither the start height of 0, below
    // the ground, nor the weather of 50 has any effect then.
    const SightWalk walk = WalkSightLine(f.grid, {3.0f, 0.0f, 3.0f}, {4.9f, 40.0f, 4.0f}, true);
    EXPECT_TRUE(walk.clear);
    EXPECT_EQ(walk.opacity, 0);
}

TEST(LineOfSight, OnlyTheLockStepFormsStoreTheOpacity) {
    auto map = OpenMap(12);
    map[2][5] = 'h';
    GridFixture f(map);
    f.grid.word(f.Index(2, 3)) |= 2 * cell_word::kSmokeStep;
    f.grid.cells_changed({2, 3, 3, 4});
    std::int32_t stored = -1;
    ASSERT_TRUE(has_line_of_sight(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), stored));
    // Two smoke levels make 256 before the hedge is reached, which doubles them and adds its 100:
    // 612.
    EXPECT_EQ(stored, 2 * 256 + 100);
    float distance = 0.0f;
    ASSERT_TRUE(line_clearance(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), distance, stored));
    EXPECT_EQ(stored, 100) << "no smoke in the clearance walk";

    stored = -1;
    map[2][6] = '#';
    GridFixture walled(map);
    EXPECT_FALSE(has_line_of_sight(walled.grid, walled.Centre(2, 1, kEye), walled.Centre(2, 10, kEye), stored));
    // The hedge at z = 5 was passed before the wall at z = 6, yet its cost is not stored: a
    // blocked line leaves the caller's value alone.
    EXPECT_EQ(stored, -1);
}

TEST(LineOfSight, SlopesStepTheLineHeightInFixedPoint) {
    GridFixture f(OpenMap(12));
    // From 54 up to 94 eighths over 9 cells: a wall 24 eighths tall (to 64) five cells on sees the line at
    // 54 + 5 * 40 / 9 = 76.2 (clearance 36), so it passes above.
    f.grid.word(f.Index(2, 6)) = (f.grid.word(f.Index(2, 6)) & ~cell_word::kElementMask) | kind::kWall;
    f.grid.cells_changed({2, 3, 6, 7});
    EXPECT_TRUE(WalkSightLine(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye + 5.0f), true).clear);
    // The level line has a clearance of 14, less than the wall's 24, so the same wall now blocks.
    EXPECT_FALSE(WalkSightLine(f.grid, f.Centre(2, 1, kEye), f.Centre(2, 10, kEye), true).clear);
}

// The walk cell by cell in its plainest form, with every bounds and table check in the loop: the fast walk must
// answer exactly as this does.
SightWalk ReferenceWalk(const battle_grid& grid, engine::Vector3 from, engine::Vector3 to, bool countSmoke) {
    // Heights are read before world_to_grid changes the points in place, so they stay in world
    // units.
    const float fromY = from.y;
    const float toY = to.y;
    grid.transform.world_to_grid(from);
    grid.transform.world_to_grid(to);
    // The casts cut towards zero: a grid coordinate of -0.4 lands in cell 0, not in cell -1.
    const auto ax = static_cast<std::int32_t>(from.x);
    const auto az = static_cast<std::int32_t>(from.z);
    const auto ay = static_cast<std::int32_t>(fromY * 8.0f);
    const auto bx = static_cast<std::int32_t>(to.x);
    const auto bz = static_cast<std::int32_t>(to.z);
    const auto by = static_cast<std::int32_t>(toY * 8.0f);
    const std::int32_t dx = std::abs(bx - ax);
    const std::int32_t dz = std::abs(bz - az);
    // On an exact diagonal z is the major axis; minor then equals n, so both axes step every time.
    const bool xMajor = dz < dx;
    const std::int32_t n = xMajor ? dx : dz;
    const std::int32_t minor = xMajor ? dz : dx;
    // Ends in one cell are clear with no opacity, and the division by n below needs n above 0.
    if (n == 0) {
        return {};
    }
    // The line height is in eighths with 16 fraction bits. A rise of 40 over 9 cells gives a slope
    // of 2621440 / 9 = 291271, the remainder dropped.
    std::int64_t h = static_cast<std::int64_t>(ay) * 65536;
    const std::int64_t slope = static_cast<std::int64_t>(by - ay) * 65536 / n;
    // Starting at half of n centres the sideways steps. With n = 9 and minor = 3 the error runs 4,
    // 7, 10, so the first sideways step follows the second cell and the others the fifth and
    // eighth.
    std::int32_t error = n / 2;
    std::int32_t x = ax;
    std::int32_t z = az;
    std::int64_t opacity = 0;
    // Reads x, z and opacity as they stand at the call, so it must be called before the walk steps
    // on. The opacity is capped at kOpaque.
    const auto blocked = [&] {
        const auto fx = static_cast<float>(x - ax);
        const auto fz = static_cast<float>(z - az);
        return SightWalk{false, static_cast<std::int32_t>(std::min<std::int64_t>(opacity, SightWalk::kOpaque)),
                         std::sqrt(fx * fx + fz * fz)};
    };
    // Stops before the target cell, so whatever stands there is not looked at.
    for (std::int32_t i = 0; i < n; ++i) {
        // Off the map there is no ground, smoke or obstacle, but the cell still adds weather and
        // the line still steps on.
        if (grid.inside(x, z)) {
            const std::uint32_t word = grid.word(grid.index_of(x, z));
            // Rounds to the nearest eighth by the highest fraction bit: 76.2 becomes 76 and 76.5
            // becomes 77.
            const std::int64_t line = (h >> 16) + ((h & 0x8000) != 0 ? 1 : 0);
            const std::int64_t clearance = line - cell_word::Height(word);
            if (clearance <= 0) {
                return blocked();
            }
            // The start cell can block by its ground alone; its smoke and element do not count.
            if (i > 0) {
                // Smoke comes before the element, so an obstacle in the same cell doubles it too.
                if (countSmoke) {
                    opacity += static_cast<std::int64_t>(cell_word::Smoke(word)) * 128;
                }
                const std::int32_t type = cell_word::Element(word);
                if (grid.element_value(type, element_slot::kHeight) >= clearance) {
                    if ((grid.element_value(type, element_slot::kFlags) & element_flag::kSolid) != 0) {
                        return blocked();
                    }
                    const std::int64_t band = std::min<std::int64_t>(clearance, 17);
                    // Clearances of 1 to 6 take slot 0, 7 to 12 slot 1, 13 to 16 slot 2 and higher
                    // ones slot 3. An eye 14 above the ground pays a hedge's slot 2.
                    const std::int32_t slot = band > 16 ? 3 : band > 12 ? 2 : band > 6 ? 1 : 0;
                    // Negative costs double downwards, -400, -1200, -2800 and so on; the floor
                    // bounds that doubling.
                    opacity = std::max<std::int64_t>(
                        2 * opacity + grid.element_value(type, element_slot::kSightCost + slot), INT32_MIN);
                }
            }
        }
        // Added after the cell's own costs, so an obstacle doubles the weather of the cells before
        // it but not that of its own cell.
        opacity += grid.weather_sight_cost;
        if (opacity >= SightWalk::kOpaque) {
            return blocked();
        }
        h += slope;
        error += minor;
        if (error >= n) {
            error -= n;
            (xMajor ? z : x) += (xMajor ? bz >= az : bx >= ax) ? 1 : -1;
        }
        (xMajor ? x : z) += (xMajor ? bx >= ax : bz >= az) ? 1 : -1;
    }
    return {true, static_cast<std::int32_t>(opacity), 0.0f};
}

// Random lines, many starting or ending beyond the map, over rough ground of every fixture element with smoke,
// under several weathers and tables (none at all, and one whose costs are negative).
TEST(LineOfSight, AnswersAsTheCellByCellWalk) {
    auto map = OpenMap(24);
    // A fixed seed gives the same stream of numbers on each run, so a failing line number can be
    // found again.
    std::mt19937 random(36);
    const std::string kinds = "......hhhso#rm";
    for (std::string& line : map) {
        for (char& cell : line) {
            cell = kinds[random() % kinds.size()];
        }
    }
    GridFixture f(map);
    for (std::int32_t index = 0; index < 24 * 24; ++index) {
        std::uint32_t& word = f.grid.word(index);
        // Keeps the element, gives a quarter of the cells a smoke level drawn from 0 to 3, and
        // puts the ground at 36 to 43 eighths, around the usual 40.
        word = (word & 0xFFFFu & ~cell_word::kSmokeMask) | ((random() % 4 == 0 ? random() % 4 : 0) << 12) |
               ((36u + random() % 8) << 16);
    }
    f.grid.cells_changed({0, 24, 0, 24});
    // A copy, so that the shared fixture table keeps its own costs; it lives until the test ends
    // because the grid holds a plain pointer to it.
    auto negative = std::make_unique<RV_GameSystem::ElementDataBase>(FixtureElements());
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        negative->records[kind::kHedge][static_cast<std::size_t>(element_slot::kSightCost + slot)] = -400;
    }
    struct Setting {
        std::int32_t weather;
        const RV_GameSystem::ElementDataBase* elements;
    };
    const Setting settings[] = {{0, &FixtureElements()}, {7, &FixtureElements()}, {-3, negative.get()}, {40, nullptr}};
    // The map spans 24 * 2.5 = 60 units, so points fall up to 12 units outside it on each side.
    std::uniform_real_distribution<float> across(-12.0f, 72.0f);
    std::uniform_real_distribution<float> up(4.0f, 8.0f);
    std::int32_t blocked = 0;
    std::int32_t clear = 0;
    for (const Setting& setting : settings) {
        f.grid.weather_sight_cost = setting.weather;
        f.grid.elements = setting.elements;
        for (std::int32_t k = 0; k < 3000; ++k) {
            const engine::Vector3 from{across(random), up(random), across(random)};
            const engine::Vector3 to{across(random), up(random), across(random)};
            const bool countSmoke = k % 2 == 0;
            const SightWalk expected = ReferenceWalk(f.grid, from, to, countSmoke);
            const SightWalk walk = WalkSightLine(f.grid, from, to, countSmoke);
            ASSERT_EQ(walk.clear, expected.clear) << setting.weather << " line " << k;
            ASSERT_EQ(walk.opacity, expected.opacity) << setting.weather << " line " << k;
            // Exact equality of floats is meant: the distance must match to the last bit, not just
            // closely.
            ASSERT_EQ(walk.blockDistance, expected.blockDistance) << setting.weather << " line " << k;
            (expected.clear ? clear : blocked) += 1;
        }
    }
    // Both answers must be common for the comparison to mean anything.
    EXPECT_GT(clear, 1000);
    EXPECT_GT(blocked, 1000);
}

// Long lines over open ground with scattered obstacles, low rises and smoke, where the walk passes squares of cells
// at a time: the same answers as cell by cell, also after cells change through the grid's own changes and through
// words written and told of, and under weathers that make a line opaque partway across a square.
TEST(LineOfSight, PassesOpenGroundAsTheCellByCellWalk) {
    constexpr std::int32_t kSize = 120;
    auto map = OpenMap(kSize);
    std::mt19937 random(108);
    const std::string obstacles = "hh#so";
    for (std::string& line : map) {
        for (char& cell : line) {
            if (random() % 40 == 0) {
                cell = obstacles[random() % obstacles.size()];
            }
        }
    }
    GridFixture f(map);
    for (std::int32_t index = 0; index < kSize * kSize; ++index) {
        if (random() % 25 == 0) {
            // Adds 1 to 12 eighths in the height bits and leaves the element bits below them as
            // they are.
            f.grid.word(index) += (1u + random() % 12) << cell_word::kHeightShift;
        }
    }
    f.grid.cells_changed({0, kSize, 0, kSize});
    std::uniform_real_distribution<float> across(-20.0f, 320.0f);
    std::uniform_real_distribution<float> up(5.5f, 9.0f);
    std::int32_t blocked = 0;
    std::int32_t clear = 0;
    // Shares one generator across the stages, so each stage tries new lines. A failed ASSERT
    // leaves this lambda but not the test, so later stages still run.
    const auto compare = [&](const char* stage) {
        for (const std::int32_t weather : {0, 9, -2}) {
            f.grid.weather_sight_cost = weather;
            for (std::int32_t k = 0; k < 1500; ++k) {
                const engine::Vector3 from{across(random), up(random), across(random)};
                const engine::Vector3 to{across(random), up(random), across(random)};
                const bool countSmoke = k % 3 != 0;
                const SightWalk expected = ReferenceWalk(f.grid, from, to, countSmoke);
                const SightWalk walk = WalkSightLine(f.grid, from, to, countSmoke);
                ASSERT_EQ(walk.clear, expected.clear) << stage << " weather " << weather << " line " << k;
                ASSERT_EQ(walk.opacity, expected.opacity) << stage << " weather " << weather << " line " << k;
                ASSERT_EQ(walk.blockDistance, expected.blockDistance)
                    << stage << " weather " << weather << " line " << k;
                (expected.clear ? clear : blocked) += 1;
            }
        }
    };
    compare("as built");
    for (std::int32_t k = 0; k < 12; ++k) {
        // These calls change the cells through the grid itself, so no cells_changed follows them
        // here.
        f.grid.mark_area({across(random), 5.0f, across(random)}, 1 + static_cast<std::int32_t>(random() % 8));
        f.grid.set_cell_element(static_cast<std::int32_t>(random() % (kSize * kSize)), kind::kWall);
    }
    compare("smoke and walls added");
    for (std::int32_t k = 0; k < 6; ++k) {
        f.grid.unmark_area({across(random), 5.0f, across(random)}, 30);
        f.grid.set_cell_element(static_cast<std::int32_t>(random() % (kSize * kSize)), kind::kOpen);
    }
    compare("smoke cleared");
    for (std::int32_t x = 40; x < 50; ++x) {
        for (std::int32_t z = 0; z < kSize; ++z) {
            // Raises ten full rows by 20 eighths, from the usual 40 to 60, which puts the ridge in
            // the way of lower lines; the heights drawn run from 44 to 72 eighths.
            f.grid.word(f.Index(x, z)) += 20u << cell_word::kHeightShift;
        }
    }
    // One report covers the whole ridge, after all its words are written and before the next
    // comparison.
    f.grid.cells_changed({40, 50, 0, kSize});
    compare("a ridge raised");
    EXPECT_GT(clear, 3000);
    EXPECT_GT(blocked, 3000);
}

} // namespace
} // namespace combat::test
