/*
 * Replaces the battle's combat link for the lifetime of a test object, recording what the records
 * ask of combat and giving back preset answers. The constructor installs the object in the shared
 * combatLink when that is empty, and the destructor removes it. A test sets the answer fields,
 * runs the battle code, then reads calls and moves.
 */
#pragma once

#include "battle/records/CombatLink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace battletest {

// Combat as the records see it: every call is written down, and the answers are the test's to choose.
class RecordingCombatLink : public battle::CombatLink {
public:
    // A link made while another is installed (a test's second one) waits for the test to swap it in.
    RecordingCombatLink() {
        if (battle::combatLink.Get() == nullptr) {
            battle::combatLink.Install(*this);
        }
    }
    // Runs for a link that was never installed as well, since the constructor skips installing
    // when another is in place.
    ~RecordingCombatLink() override { battle::combatLink.Remove(*this); }
    // The shared combatLink is given this very object, so a copy would reach the destructor's
    // removal without having gone through the constructor's installing.
    RecordingCombatLink(const RecordingCombatLink&) = delete;
    RecordingCombatLink& operator=(const RecordingCombatLink&) = delete;

    void setup_vehicle(battle::team_record& record, battle::team& owner, std::int32_t vehicleRow,
                       std::int32_t supply) override;
    void reload_weapons(battle::team_record& record) override;
    std::int32_t assign_crew(battle::team_record& record) override;
    void assign_weapon_position(battle::soldier& member, battle::team_record& record, std::int32_t list,
                                std::int32_t mount) override;
    bool has_weapon_in_range(const battle::soldier& member, std::int32_t distance) override;
    bool engage_unit(battle::soldier& member, battle::SoldierIndex target, bool targetIsVehicle,
                     bool mayThrow) override;
    bool engage_point(battle::soldier& member, const engine::Vector3& point, bool smoke, bool mayThrow) override;
    std::int32_t turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) override;
    battle::SoldierIndex best_visible_target(battle::soldier& member, battle::GroupIndex group) override;
    // This and the next six hooks do nothing but leave a fixed entry, with plus for creating and
    // minus for freeing, so a test can check that grids are made and freed in the right order.
    void preload_rifle_animations() override { calls.push_back("preload rifle animations"); }
    void create_battle_grid() override { calls.push_back("+grid"); }
    void free_battle_grid() override { calls.push_back("-grid"); }
    void create_movement_grids() override { calls.push_back("+movement"); }
    void free_movement_grids() override { calls.push_back("-movement"); }
    void attach_battle_grid_to_world() override { calls.push_back("attach"); }
    void refresh_squares() override { calls.push_back("refresh squares"); }

    void start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode, std::int32_t range,
                    std::int32_t delay) override;

    // The field order matters: start_move fills this by position, and mode, range and delay share
    // one type, so swapping them would still compile.
    struct Move {
        battle::SoldierIndex soldier;
        engine::Vector3 target;
        std::int32_t mode;
        std::int32_t range;
        std::int32_t delay;
    };

    // Entries stay in call order and are not cleared by the link itself; a test interested in a
    // later step clears them first.
    std::vector<std::string> calls;
    std::vector<Move> moves;
    // The answers.
    bool engages = true;
    // Weapons reach up to this distance.
    std::int32_t reach = 0;
    // With this default the link reports no visible target until a test names one.
    battle::SoldierIndex visibleTarget = battle::kNone;
};

} // namespace battletest
