/*
 * Builds a small battlefield for movement tests and dismantles it afterwards. SetUp starts the
 * engine with splines and random numbers, UseMap lays the grids over a text map, and Add then
 * places units on them, so UseMap has to come before Add. The battle's global tables hold plain
 * pointers to soldiers and records that this fixture owns, which is why TearDown empties the table
 * entries before it frees the objects.
 */
#include "tests/combat/MovementFixture.h"

#include "battle/records/BattleTables.h"
#include "combat/BattleUnits.h"
#include "engine/world/toolkits/Random.h"
#include "engine/world/toolkits/Spline.h"
#include "gamedata/AnimationTable.h"

namespace combat::test {

void MovementTest::SetUp() {
    ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(
        [] { return engine::SplinePluginAttach() && engine::RandomPluginAttach(); }));
}

void MovementTest::TearDown() {
    // The slot numbers are read from the objects themselves, so the tables have to be emptied
    // while the objects still live.
    for (const auto& made : soldiers_) {
        battle::soldier_table[static_cast<std::size_t>(made->identity.soldier_index)] = nullptr;
    }
    for (const auto& made : records_) {
        battle::team_record_table[static_cast<std::size_t>(made->index)] = nullptr;
    }
    for (const std::int32_t index : gaits_) {
        RV_GameSystem::AnimationTable[static_cast<std::size_t>(index)] = {};
    }
    gaits_.clear();
    // The route curves are the engine's: they go before it stops.
    soldiers_.clear();
    records_.clear();
    grids.TearDown();
}

void MovementTest::UseMap(const std::vector<std::string>& map) {
    fixture = std::make_unique<GridFixture>(map);
    grids.cells.elements = &FixtureElements();
    std::string message;
    ASSERT_TRUE(grids.SetUp(fixture->terrain, nullptr, message)) << message;
}

engine::Vector3 MovementTest::Centre(std::int32_t x, std::int32_t z) const {
    // Cells are 2.5 units wide and the half steps to the middle: cell 3 gives 3.5 * 2.5 = 8.75.
    return {(static_cast<float>(x) + 0.5f) * 2.5f, 0.0f, (static_cast<float>(z) + 0.5f) * 2.5f};
}

battle::soldier& MovementTest::Add(std::int32_t kind, std::int32_t side, std::int32_t x, std::int32_t z) {
    auto made = std::make_unique<battle::soldier>();
    battle::soldier& unit = *made;
    // The list's size before the push is the new index, so soldiers are numbered 0, 1, 2 in the
    // order they are added.
    unit.identity.soldier_index = static_cast<battle::SoldierIndex>(soldiers_.size());
    unit.identity.side = side;
    unit.kind = kind;
    unit.status = 1;
    unit.life_state = 1;
    unit.animation.posture = kind == 0 ? 2 : 0;
    unit.previous_cell = battle_grid::kNoCell;
    battle::soldier_table[static_cast<std::size_t>(unit.identity.soldier_index)] = &unit;
    soldiers_.push_back(std::move(made));
    if (kind != 0) {
        auto record = std::make_unique<battle::team_record>();
        record->index = static_cast<battle::TeamRecordIndex>(records_.size());
        record->base_speed = 4.0f;
        record->hull_turn_rate = 30.0f;
        record->hull_width = 3.0f;
        record->wheels[0] = {1, 0.5f, nullptr, 0.0f};
        // The unit refers to its record by table index, not by pointer, so the record must be in
        // the table before RecordOf can find it.
        unit.own_record = record->index;
        battle::team_record_table[static_cast<std::size_t>(record->index)] = record.get();
        records_.push_back(std::move(record));
    }
    const engine::Vector3 centre = Centre(x, z);
    unit.position = centre;
    // Target and position agree, so the unit starts with nowhere to go.
    unit.move_target = centre;
    unit.cell = Index(x, z);
    unit.target_cell = unit.cell;
    unit.grid_x = x;
    unit.grid_z = z;
    unit.previous_cell = unit.cell;
    // Marked last, because the grid's view of the unit is taken from the fields filled in above.
    grids.occupancy.SetOccupant(unit.cell, unit.identity.soldier_index, grid_unit_of(unit));
    return unit;
}

void MovementTest::Gait(battle::soldier& unit, float groundSpeed) {
    // Records from 24500 on are free in the table: one per soldier of the test.
    const std::int32_t index = 24500 + unit.identity.soldier_index;
    RV_GameSystem::AnimationEntry& entry = RV_GameSystem::AnimationTable[static_cast<std::size_t>(index)];
    entry = {};
    entry.SetFloat(RV_GameSystem::animation_slot::kDistance, groundSpeed);
    entry[RV_GameSystem::animation_slot::kLoops] = 1;
    unit.animation.record_index = index;
    // Remembered so that TearDown can blank the entry; a second call for the same soldier lists
    // the index twice, and blanking it twice does no harm.
    gaits_.push_back(index);
}

// Valid only for units that Add made with a kind other than 0: the table entry is dereferenced
// without a check.
battle::team_record& MovementTest::RecordOf(const battle::soldier& unit) {
    return *battle::team_record_table[static_cast<std::size_t>(unit.own_record)];
}

} // namespace combat::test
