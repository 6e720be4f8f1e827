/*
 * Gives the shot tests a battle with plain, known values, and turns effects and draws into strings
 * that can be compared as a list. The recorder appends one line per call, in call order, so a test
 * checks sequence as well as content. ShotsTest installs the draw log and empties the shot list on
 * construction and undoes both at the end, so that no round flies on into the next test.
 */
#include "tests/combat/ShotsFixture.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "combat/Shots.h"
#include "combat/WeaponData.h"
#include "gamedata/TypeTables.h"

#include <cmath>

namespace combat::test {
namespace {

// Height is left out, and lround takes halves away from zero: a shell landing at x 7.5 and z 0
// reads "8,0".
std::string at(const engine::Vector3& point) {
    return std::to_string(std::lround(point.x)) + "," + std::to_string(std::lround(point.z));
}

} // namespace

void RecordingFireEffects::play_sound_at(std::int32_t sound, const engine::Vector3& position, bool farCarrying) {
    calls.push_back("sound " + std::to_string(sound) + (farCarrying ? " far" : "") + " at " + at(position));
}

void RecordingFireEffects::add_explosion(std::int32_t weaponRow, const engine::Vector3& point, float size,
                                         std::int32_t type, float /*heading*/) {
    calls.push_back("explosion " + std::to_string(weaponRow) + " size " + std::to_string(std::lround(size)) + " type " +
                    std::to_string(type) + " at " + at(point));
}

// The sizes and the particle count are not written down, so a test cannot notice a change in them.
void RecordingFireEffects::add_smoke(std::int32_t count, const engine::Vector3& point, float /*size*/,
                                     std::int32_t /*particles*/, float /*smallSize*/, float /*largeSize*/,
                                     std::int32_t type) {
    calls.push_back("smoke " + std::to_string(count) + " type " + std::to_string(type) + " at " + at(point));
}

void RecordingFireEffects::launch_grenade(std::int32_t side, const engine::Vector3& /*from*/, const engine::Vector3& to,
                                          float /*arcHeight*/) {
    calls.push_back("grenade of side " + std::to_string(side) + " to " + at(to));
}

ShotsTest::ShotsTest() {
    drawLog.Install(draws_);
    free_shots();
}

// The body runs before the members are destroyed, so draws_ still exists when it is taken out.
ShotsTest::~ShotsTest() {
    free_shots();
    drawLog.Remove(draws_);
}

void ShotsTest::Blast(std::int32_t row, const BlastRow& blast) {
    weapons_.Set(row, {{weapon_col::kClass, blast.weaponClass},
                       {weapon_col::kImpactSound, blast.impactSound},
                       {weapon_col::kId, blast.id}});
    for (int kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
        weapons_.Set(row, {{weapon_col::kExplosionSize + kind, blast.explosionSize},
                           {weapon_col::kBlastRadius + kind, blast.radius}});
        for (int band = 0; band < weapon_col::kBlastBands; ++band) {
            // Damage lies band by band with the kinds side by side: band 2 of kind 1 is at twice
            // kAmmunitionKinds plus 1. All bands get the same value, so a test need not work out
            // which one a target stands in.
            weapons_.Set(row, {{weapon_col::kBlastDamage + battle::kAmmunitionKinds * band + kind, blast.damage}});
        }
    }
}

battle::team_record& ShotsTest::Tank(battle::Side side, float x, float z) {
    battle::full_group& group = *battle::group_at(Battle().new_group());
    EXPECT_TRUE(group.setup_from_type(battletest::kPanzerGroup));
    group.side = side;
    battle::team_record& record = *group.vehicle;
    record.side = side;
    record.position = {x, kGround, z};
    std::int32_t crew = 0;
    for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        member->identity.side = side;
        member->life_state = battle::kFit;
        member->position = record.position;
        // The vehicle object is itself in the group's soldier list; it gets 0, so the sum counts
        // only the men aboard.
        member->riding = member == record.vehicle_object ? 0 : 1;
        crew += member->riding;
    }
    record.vehicle[battle::team_record::kCrewCountColumn] = crew;
    // The set-up's stock draws are not the test's.
    draws_.draws.clear();
    return record;
}

void ShotsTest::SetArmour(battle::team_record& record, std::int32_t armour) {
    // All sixteen columns get the same value, so no hit finds a thinner one.
    for (int c = 104; c <= 119; ++c) {
        record.vehicle[static_cast<std::size_t>(c)] = armour;
    }
}

void ShotsTest::SetGroupClass(battle::full_group& group, std::int32_t groupClass) {
    // Writes to the type table, not to the group: other groups with the same type_index take the
    // new class too.
    RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(group.type_index)]
        .slots[battle::group_type_slot::kGroupClass] = groupClass;
}

std::vector<std::string> ShotsTest::TakeDraws() {
    std::vector<std::string> out;
    for (const CombatDraw& draw : draws_.draws) {
        out.push_back((draw.tally == DrawTally::General ? "G " : "F ") + std::to_string(draw.value));
    }
    // Emptying the log lets a test call this just to discard earlier draws before the step it
    // measures.
    draws_.draws.clear();
    return out;
}

} // namespace combat::test
