/*
 * Checks how a battle's default settings and map sizes are read from text files. Each test runs
 * inside a temporary folder: it writes default.ext or mapsize.txt there, calls the reader and
 * compares what was stored with what is expected. Reading the defaults fills an enemy table passed
 * in by the caller, returns the settings and also refills the global list of console lines, which
 * the fixture therefore clears around every test. Faulty or missing entries are expected to leave
 * earlier or default values in place.
 */
#include "tools/datakit/scenarios/BattleSettingsFiles.h"
#include "battle/DefaultBattleSettings.h"
#include "battle/MapSize.h"
#include "battle/records/EnemySideTable.h"
#include "shell/base/SharedState.h"
#include "tools/datakit/formats/KeyedTextWriter.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace battletest {
namespace {

using battle::EnemySideTable;
using datakit::KeyedTextWriter;
using EnemyTable = std::array<std::array<std::int32_t, EnemySideTable::kSlots>, EnemySideTable::kSides>;

// Written into every entry before a read. No case expects 9 to be stored, so a 9 found afterwards
// means the entry was left alone.
constexpr std::int32_t kUntouched = 9;

EnemyTable FilledTable(std::int32_t value) {
    EnemyTable table;
    for (auto& side : table) {
        side.fill(value);
    }
    return table;
}

// Copies the table into nested arrays so that one comparison covers all its entries, including
// those that must not change.
EnemyTable Table(const EnemySideTable& enemies) {
    EnemyTable table;
    for (std::int32_t side = 0; side < EnemySideTable::kSides; ++side) {
        for (std::int32_t slot = 0; slot < EnemySideTable::kSlots; ++slot) {
            table[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)] = enemies.Get(side, slot);
        }
    }
    return table;
}

std::vector<std::string> ConsoleLines() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < shell::CustomBattleConsoleLines.Count(); ++i) {
        lines.push_back(shell::CustomBattleConsoleLines.Line(i));
    }
    return lines;
}

// The enemy-table keys of a default.ext's END_STUFF section, as the lines of a case give them.
std::string EndStuffFile(const std::vector<std::string>& lines) {
    KeyedTextWriter file;
    file.Section("END_STUFF");
    for (const std::string& line : lines) {
        file.Line(line);
    }
    return file.Bytes();
}

class BattleSettingsFilesTest : public testing::Test {
protected:
    // The console lines are global, so they are cleared before the test and again after it. Lines
    // from elsewhere cannot get in and none are left for the next test.
    BattleSettingsFilesTest() : inside_(fixture_.Path()) { Reset(); }
    ~BattleSettingsFilesTest() override { Reset(); }

    static void Reset() { shell::CustomBattleConsoleLines.Clear(); }

    // Must stay above inside_, which is built from its path and has to be destroyed first.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    EnemySideTable enemies_;
};

TEST_F(BattleSettingsFilesTest, DefaultFileFillsTheEnemyTableEntriesItNames) {
    // Side 0 has side 1 as its enemy and the other way round, both in slot 0.
    EnemyTable standard = FilledTable(kUntouched);
    standard[0][0] = 1;
    standard[1][0] = 0;
    // Takes the table by value, so calls can be nested without touching the original. In "starting
    // enemy and kept keys" the first pass stores enemy 2 for side 3 in slot 1. The second names
    // just side 1, keeps slot 1 and enemy 2, and so stores 2 there as well.
    const auto With = [](EnemyTable table, std::size_t side, std::size_t slot, std::int32_t value) {
        table[side][slot] = value;
        return table;
    };
    // A pass with a value out of range stores nothing, but its keys still carry over. In "slot
    // outside the table" slot 4 is refused for side 0, yet enemy 1 is kept, and the second pass
    // stores it for side 1 in slot 3.
    const struct {
        const char* name;
        std::optional<std::string> file;
        EnemyTable expected;
    } cases[] = {
        {"standard", datakit::DefaultSettingsFile(), standard},
        {"no file", std::nullopt, FilledTable(kUntouched)},
        {"no END_STUFF", KeyedTextWriter().Section("General").Int("WHICH_SIDE_0", 0).Bytes(), FilledTable(kUntouched)},
        // NUM_ENEMY_ARRAY_LOOPS is the enemy until a pass names one; a missing key keeps the pass before's value.
        {"starting enemy and kept keys",
         EndStuffFile({"NUM_ENEMY_ARRAY_LOOPS = 2", "WHICH_SIDE_0 = 3", "FIRST_ENEMY_SLOT_0 = 1", "WHICH_SIDE_1 = 1"}),
         With(With(FilledTable(kUntouched), 3, 1, 2), 1, 1, 2)},
        // The first pass has no side of its own to store at; the second has all three.
        {"first pass without a side", EndStuffFile({"FIRST_ENEMY_SLOT_0 = 0", "THE_ENEMY_0 = 1", "WHICH_SIDE_1 = 2"}),
         With(FilledTable(kUntouched), 2, 0, 1)},
        {"no enemy at all", EndStuffFile({"WHICH_SIDE_0 = 0", "FIRST_ENEMY_SLOT_0 = 0"}), FilledTable(kUntouched)},
        {"side outside the table",
         EndStuffFile({"WHICH_SIDE_0 = 4", "FIRST_ENEMY_SLOT_0 = 0", "THE_ENEMY_0 = 1", "WHICH_SIDE_1 = -1"}),
         FilledTable(kUntouched)},
        {"slot outside the table",
         EndStuffFile({"WHICH_SIDE_0 = 0", "FIRST_ENEMY_SLOT_0 = 4", "THE_ENEMY_0 = 1", "WHICH_SIDE_1 = 1",
                       "FIRST_ENEMY_SLOT_1 = 3"}),
         With(FilledTable(kUntouched), 1, 3, 1)},
        {"enemy outside the sides",
         EndStuffFile({"WHICH_SIDE_0 = 0", "FIRST_ENEMY_SLOT_0 = 0", "THE_ENEMY_0 = 73", "WHICH_SIDE_1 = 1",
                       "THE_ENEMY_1 = -1"}),
         FilledTable(kUntouched)},
    };
    for (const auto& c : cases) {
        if (c.file) {
            fixture_.WriteFile("game/battles/default.ext", *c.file);
        } else {
            // A file written by an earlier case would otherwise still be there.
            std::remove(fixture_.PathOf("game/battles/default.ext").c_str());
        }
        EnemySideTable enemies;
        for (std::int32_t side = 0; side < EnemySideTable::kSides; ++side) {
            for (std::int32_t slot = 0; slot < EnemySideTable::kSlots; ++slot) {
                enemies.Set(side, slot, kUntouched);
            }
        }
        // A setting of 2 gives the modifier 2 - 6 = -4 checked below, whatever the file holds.
        const battle::DefaultBattleSettings settings = battle::read_default_battle_settings(2, false, enemies);
        EXPECT_EQ(Table(enemies), c.expected) << c.name;
        EXPECT_EQ(settings.default_file_loaded, 1) << c.name;
        EXPECT_EQ(settings.firing_modifier, -4.0f) << c.name;
        EXPECT_EQ(ConsoleLines(), std::vector<std::string>()) << c.name;
    }
}

TEST_F(BattleSettingsFilesTest, ConsoleLinesRunUntilTheFirstMissingNumber) {
    // Longer than a console line can be: 79 of the 100 characters are expected to remain.
    const std::string longLine(100, 'x');
    std::vector<std::pair<int, std::string>> many;
    std::vector<std::string> firstTwentyTwo;
    // Thirty lines are offered, but the table has room for 22, so numbers 0 to 21 stay and the
    // rest are dropped.
    for (int i = 0; i < 30; ++i) {
        many.emplace_back(i, "fc " + std::to_string(i));
        if (i < 22) {
            firstTwentyTwo.push_back("fc " + std::to_string(i));
        }
    }
    // Reading stops at the first gap in the numbers. With 0, 1 and 3 the last is never reached,
    // and without a 0 nothing is read.
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> lines;
        std::vector<std::string> expected;
    } cases[] = {
        {"0, 1 and 3", {{0, "fps on"}, {1, "fc 50"}, {3, "gring"}}, {"fps on", "fc 50"}},
        {"no 0", {{1, "fc 50"}}, {}},
        {"past the table's end", many, firstTwentyTwo},
        {"longer than a line", {{0, longLine}}, {std::string(79, 'x')}},
    };
    for (const auto& c : cases) {
        // Each set-up starts from an empty table, whatever the battle before left in it.
        shell::CustomBattleConsoleLines.Add("left over");
        fixture_.WriteFile("game/battles/default.ext", datakit::DefaultSettingsFile(c.lines));
        battle::read_default_battle_settings(2, false, enemies_);
        EXPECT_EQ(ConsoleLines(), c.expected) << c.name;
        EXPECT_FALSE(shell::CustomBattleConsoleLines.FromPeer()) << c.name;
    }
    // The second argument decides the FromPeer mark. Reading once more with false shows that the
    // mark is set anew on every read and does not stick.
    battle::read_default_battle_settings(2, true, enemies_);
    EXPECT_TRUE(shell::CustomBattleConsoleLines.FromPeer());
    battle::read_default_battle_settings(2, false, enemies_);
    EXPECT_FALSE(shell::CustomBattleConsoleLines.FromPeer());
}

TEST_F(BattleSettingsFilesTest, FiringModifierIsTheSettingLessSix) {
    // Gives -6, -4 and 3, so the modifier can fall on either side of zero.
    for (const std::int32_t setting : {0, 2, 9}) {
        EXPECT_EQ(battle::read_default_battle_settings(setting, false, enemies_).firing_modifier,
                  static_cast<float>(setting) - 6.0f);
    }
}

TEST_F(BattleSettingsFilesTest, MapSizesInUnitsAndCells) {
    // The entries cover both sizes given, one of them missing, sizes of zero or less, and sizes
    // that are not multiples of ten.
    const std::string file = datakit::MapSizeFile({{"Hill 108", 360, 360},
                                                   {"Big", 2000, std::nullopt},
                                                   {"Tall", std::nullopt, 1205},
                                                   {"Flat", 0, -50},
                                                   {"Odd", 365, 1999}});
    // Ten units make a cell, rounded down: 365 gives 36 and 1999 gives 199. A size that is missing
    // or not positive becomes 360 for that axis alone, so "Big" keeps x = 2000 but gets z = 360.
    // The call then returns false although both values are usable. Names must match in case, and
    // sizes outside a section do not count.
    const struct {
        const char* world;
        std::optional<std::string> file;
        std::int32_t x, z, xCells, zCells;
        bool found;
    } cases[] = {
        {"Hill 108", file, 360, 360, 36, 36, true},
        {"Odd", file, 365, 1999, 36, 199, true},
        {"Big", file, 2000, 360, 200, 36, false},
        {"Tall", file, 360, 1205, 36, 120, false},
        {"Flat", file, 360, 360, 36, 36, false},
        {"hill 108", file, 360, 360, 36, 36, false},
        {"Nowhere", file, 360, 360, 36, 36, false},
        {"Hill 108", std::nullopt, 360, 360, 36, 36, false},
        {"Hill 108", "SIZE_X = 500\nSIZE_Z = 500\n", 360, 360, 36, 36, false},
    };
    for (const auto& c : cases) {
        if (c.file) {
            fixture_.WriteFile("data/mapsize.txt", *c.file);
        } else {
            std::remove(fixture_.PathOf("data/mapsize.txt").c_str());
        }
        // Zero is no expected size, so the defaults must really be written even when the call
        // returns false.
        std::int32_t x = 0;
        std::int32_t z = 0;
        EXPECT_EQ(battle::ReadMapSize(c.world, x, z), c.found) << c.world;
        EXPECT_EQ(std::vector<std::int32_t>({x, z}), std::vector<std::int32_t>({c.x, c.z})) << c.world;
        // The variables still hold the sizes in units, so this call has to overwrite both of them,
        // also when the world is not found.
        EXPECT_EQ(battle::get_map_size_cells(c.world, x, z), c.found) << c.world;
        EXPECT_EQ(std::vector<std::int32_t>({x, z}), std::vector<std::int32_t>({c.xCells, c.zCells})) << c.world;
    }
}

// Runs the same readers on the fixture's default data set instead of a file made for one case. It
// must name both sides' enemies, give Hill 108 its size and hold no console lines.
TEST_F(BattleSettingsFilesTest, TheDataSetsFiles) {
    fixture_.WriteDefaultDataSet();
    std::int32_t x = 0;
    std::int32_t z = 0;
    EXPECT_TRUE(battle::get_map_size_cells("Hill 108", x, z));
    EXPECT_EQ(std::vector<std::int32_t>({x, z}), std::vector<std::int32_t>({36, 36}));
    battle::read_default_battle_settings(2, false, enemies_);
    EXPECT_EQ(std::vector<std::int32_t>({enemies_.Get(0, 0), enemies_.Get(1, 0)}), std::vector<std::int32_t>({1, 0}));
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>());
}

} // namespace
} // namespace battletest
