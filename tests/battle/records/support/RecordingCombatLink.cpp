/*
 * Stands in for combat by turning calls into short lines of text that a test can compare, and by
 * answering from fields the test sets beforehand. Soldiers appear by their own index and team
 * records by theirs. Movement orders go to a list of their own as values, while the range and
 * visible target questions are answered without leaving an entry.
 */
#include "tests/battle/records/support/RecordingCombatLink.h"

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"

namespace battletest {
namespace {

std::string who(const battle::soldier& member) {
    return std::to_string(member.identity.soldier_index);
}

} // namespace

void RecordingCombatLink::setup_vehicle(battle::team_record& record, battle::team& /*owner*/, std::int32_t vehicleRow,
                                        std::int32_t supply) {
    calls.push_back("setup_vehicle " + std::to_string(record.index) + " row " + std::to_string(vehicleRow) +
                    " supply " + std::to_string(supply));
}

void RecordingCombatLink::reload_weapons(battle::team_record& record) {
    calls.push_back("reload_weapons " + std::to_string(record.index));
}

std::int32_t RecordingCombatLink::assign_crew(battle::team_record& record) {
    calls.push_back("assign_crew " + std::to_string(record.index));
    // The base class still assigns the crew, so its result and its changes to the record are real;
    // the entry is written before they happen.
    return CombatLink::assign_crew(record);
}

void RecordingCombatLink::assign_weapon_position(battle::soldier& member, battle::team_record& /*record*/,
                                                 std::int32_t list, std::int32_t mount) {
    calls.push_back("position " + who(member) + " " + std::to_string(list) + "/" + std::to_string(mount));
}

bool RecordingCombatLink::has_weapon_in_range(const battle::soldier& /*member*/, std::int32_t distance) {
    // The limit is inclusive: with a reach of 100, distance 100 is in range and 101 is not.
    return distance <= reach;
}

bool RecordingCombatLink::engage_unit(battle::soldier& member, battle::SoldierIndex target, bool targetIsVehicle,
                                      bool mayThrow) {
    // Soldier 4 engaging vehicle 9 with throwing allowed gives "engage_unit 4 at 9 vehicle throw";
    // a flag that is false adds nothing.
    calls.push_back("engage_unit " + who(member) + " at " + std::to_string(target) +
                    (targetIsVehicle ? " vehicle" : "") + (mayThrow ? " throw" : ""));
    return engages;
}

bool RecordingCombatLink::engage_point(battle::soldier& member, const engine::Vector3& point, bool smoke,
                                       bool mayThrow) {
    // Only x identifies the point, cut to a whole number: 12.8 is written as 12, so points
    // differing in y, z or the fraction look alike.
    calls.push_back("engage_point " + who(member) + " at " + std::to_string(static_cast<int>(point.x)) +
                    (smoke ? " smoke" : "") + (mayThrow ? " throw" : ""));
    return engages;
}

void RecordingCombatLink::start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode,
                                     std::int32_t range, std::int32_t delay) {
    // Keeps the exact target, but its order relative to the entries in calls is not recorded.
    moves.push_back({member.identity.soldier_index, target, mode, range, delay});
}

std::int32_t RecordingCombatLink::turn_towards(battle::soldier& member, const engine::Vector3& point,
                                               std::int32_t mode) {
    calls.push_back("turn " + who(member) + " to " + std::to_string(static_cast<int>(point.x)) + " mode " +
                    std::to_string(mode));
    return 0;
}

battle::SoldierIndex RecordingCombatLink::best_visible_target(battle::soldier& /*member*/,
                                                              battle::GroupIndex /*group*/) {
    return visibleTarget;
}

} // namespace battletest
