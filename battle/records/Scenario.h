#pragma once

#include "battle/records/BattleLimits.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/EnemySideTable.h"
#include "battle/records/Medals.h"
#include "battle/records/SupportFireQueue.h"
#include "engine/core/math/Vector.h"
#include "shell/base/Neighbours.h"
#include "util/GameTimer.h"
#include "util/Object.h"
#include "util/StateHash.h"
#include "util/String.h"

#include <array>
#include <cstdint>

namespace QN_Util {
class ParserClass;
}

namespace QN_AI {
class SelectList;
}

namespace battle {

// The battle that is loaded: the chains of its groups, teams and soldiers (whose objects it owns), the counts
// of the five battle tables, the battle's flags and the stocks each player slot has. Every battle subsystem
// reaches it through `scenario_instance`; while it is there it makes the battle's objects and feeds the
// battle-state hash.
class scenario : public QN_Util::Object, public BattleObjectMaker, public QN_Util::StateHashContributor {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "scenario"};
    static constexpr int kControllerSlots = 3;
    static constexpr int kPostures = 4;
    static constexpr int kPlayerSlots = 2;
    static constexpr int kSupportSlots = 9;
    static constexpr int kLinkedBattles = 5;
    // The controller slot value that the input controller's group binding takes.
    static constexpr std::int32_t kFreeControllerSlot = -2;

    scenario();
    scenario(const scenario&) = delete;
    scenario& operator=(const scenario&) = delete;
    // Frees the groups, teams and soldiers still chained and, when it was the installed battle, every team record and
    // weapon instance.
    ~scenario() override;

    const QN_Util::ClassInfo* GetClassInfo() const override;
    // The stream version, then the group count; a count no battle can hold fails the stream (-1 is the unset one).
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    // The values battle set-up starts from: counts 0, two sides, the controller slots free, the eye heights and the
    // pass timers run out.
    void reset_for_setup();

    // Each takes the lowest empty slot of its table and answers it; a full table answers -1 (logged), and the
    // caller leaves that object unbuilt.
    GroupIndex new_group();
    TeamIndex new_team() override;
    // A vehicle or gun takes its row of the vehicle table by the unit id, an infantryman his unit's row.
    SoldierIndex new_soldier(std::int32_t unitId, bool isVehicle) override;
    TeamRecordIndex new_team_record() override;
    WeaponInstanceIndex new_weapon_instance() override;
    // The status the battle file gave the side; a side beyond the two players answers the default.
    std::int32_t supply_of_side(Side side) override;

    // Removals take the object off every chain that reaches it, so that nothing is left pointing at it; an index
    // naming no object does nothing.
    void remove_soldier(SoldierIndex index);
    void remove_team(TeamIndex index);
    void remove_group(GroupIndex index);
    void free_team_record(TeamRecordIndex index);
    void free_weapon_instance(WeaponInstanceIndex index);
    void free_soldiers();
    void free_teams();
    void free_groups();
    void free_weapon_instances();
    void free_team_records();

    // On the carry-over chain: the group with that own index, the soldier with that own index in any carried group.
    full_group* find_carried_group(GroupIndex index) const;
    soldier* find_carried_soldier(SoldierIndex index) override;

    // The end of battle, in this order: vehicles lost near the enemy and the beaten side put out of action,
    // experience for the surviving infantry, and, in an operation or campaign, the forces copied to the carry-over
    // list, where weak groups are dropped, lost men replaced and the players' force lists cut to what survived.
    void mark_lost_vehicles();
    void award_experience();
    void carry_over_forces();
    // Adds the carry-over's groups in action with their infantry, after a battle-state record giving their number.
    // False when a written soldier is lost or a group's written men differ from its strength; all is written either
    // way. The stream holds the carried objects: it is written and cleared before the carry-over is released.
    bool add_live_objects_to_stream(QN_Util::ObjectStream& stream);

    // Medals, per side 0-3 (any other side is refused): wound medals for the lost infantry, then either the stock a
    // human player hands out himself or, `manual` clear, the computer player's medals given at once.
    void award_medals(Side side, std::int32_t result, bool manual);
    // With soldier -1 the side's stock is reset to the row `kindOrRow` (false for a row outside the table, which
    // gives the empty row); otherwise one medal of that kind is given to the soldier or, `give` clear, taken back.
    bool award_medal(Side side, SoldierIndex soldier, std::int32_t kindOrRow, bool give);
    std::int32_t medals_left(Side side, std::int32_t kind) const;
    // 0: the side's lost infantry; 1: its lost half-tracks; 2 or 3: its lost tanks; else -1.
    std::int32_t count_soldiers(Side side, std::int32_t statistic) const;

    // The battle file's keys. Supply statuses are held to 0-3, the four the supply tables know; false when the
    // parser holds no file (every supply status is then 1).
    bool read_battle_settings(QN_Util::ParserClass& file);
    bool read_linked_battles(QN_Util::ParserClass& file);
    // A player slot whose side is neither 0 nor 1 gets no support.
    bool read_support_lists(QN_Util::ParserClass& file);
    // Every team stands on the ground at its start point (or, without one, at a point further on for each team),
    // its members laid out around it.
    void place_teams_on_ground();

    // The thinking scheduler, once per step: on most steps every fit or wounded soldier from the cursor on thinks,
    // and once 1000 ms of game clock have passed every group does instead; then the due support missions and the
    // side test. Nothing while the battle is not running, and nothing for the developer's switch unless the game is
    // one machine's own.
    void update_ai();
    // Each group's engaged and exposed status from its members' view of the enemy (this machine's own).
    void update_group_status();
    // Sets `decided`, and `losing_side` to the first side without a fighting infantryman; answers `decided`.
    bool check_sides();
    // How many of a side's infantrymen still fight (alive, in play and in action, their group not routed).
    std::int32_t fighting_soldiers(Side side) const;
    // The battle flags as the start, end, pause and unpause of the battle change them; all answer true.
    bool start();
    bool finish();
    bool stop();
    bool resume();

    // Support stocks by player slot and support slot 0-8; a player or slot outside its range answers -1 (or false)
    // and changes nothing. Slots 0, 4 and 5 are available only with a positive count; in slots 1-3 and 6-8 a
    // negative count is available too, and a negative count is never used up: the battle file's unlimited stock.
    std::int32_t support_count(std::int32_t player, std::int32_t slot) const;
    std::int32_t barrage_support_slot(std::int32_t player) const;
    std::int32_t strike_support_slot(std::int32_t player) const;
    std::int32_t smoke_support_slot(std::int32_t player) const;
    bool has_barrage_support(std::int32_t player) const;
    bool has_strike_support(std::int32_t player) const;
    bool has_smoke_support(std::int32_t player) const;
    void use_support(std::int32_t player, std::int32_t slot);
    void use_barrage_support(std::int32_t player);
    void use_strike_support(std::int32_t player);
    void use_smoke_support(std::int32_t player);

    // A player's support call at the target: false when he has no mission of the kind or no options record gives
    // the delays (nothing happens), a weapon is missing or a mission was refused; the rest of the mission is queued
    // either way.
    bool order_barrage(std::int32_t player, const engine::Vector3& target);
    bool order_line_strike(std::int32_t player, const engine::Vector3& target);
    bool order_smoke(std::int32_t player, const engine::Vector3& target);
    // An impact (sound below 0) off the battlefield, with a weapon row outside the table or a shot kind below -1 is
    // refused, as is a warning or sound for a side other than -1, 0 or 1.
    bool queue_support_mission(const engine::Vector3& point, std::int32_t delay, std::int32_t weaponRow,
                               std::int32_t shotKind, std::int32_t side, std::int32_t sound);
    // Fires every mission whose time has come, in due order.
    void update_support_fire();

    // The box's corners in either order; the local side's groups in play found inside go to the selection, which
    // `replace` empties first. False, leaving the selection as it was, when none was found (without `replace`,
    // groups already selected are not looked for) or no options record names the local side.
    bool select_groups_in_box(const engine::Vector3& startCorner, const engine::Vector3& endCorner,
                              QN_AI::SelectList& selection, bool replace) const;
    // The nearest soldier in play within the radius of the point, vehicles and guns within twice that; a vehicle
    // at least as near as the nearest man wins. Null when none.
    soldier* find_soldier_near(const engine::Vector3& point, float radius) const;
    // As above, with a radius growing with the camera's distance from the point.
    soldier* pick_soldier_near(const engine::Vector3& point) const;
    // The soldiers on foot this machine sees, farthest from the camera first: the contact markers' order, which
    // the view alone walks.
    void build_flagged_soldier_list();

    // Every field of the battle, then the five tables slot by slot, empty slots too, and the medal state.
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

    std::array<std::int32_t, kControllerSlots> controller_slots{};
    // The selection mode, groups from set-up on, and the developer's cycling through units that his F7-F9 keys step
    // on this machine: the mode is part of the hash, the indices are not.
    shell::BattleServices::DebugCycling debug_cycling;
    // Eye height by posture index 0-3.
    std::array<float, kPostures> eye_heights{};
    std::int32_t stream_version = kNone;
    std::int32_t side_count = kNone;
    std::int32_t team_count = kNone;
    std::int32_t group_count = kNone;
    std::int32_t soldier_count = kNone;
    std::int32_t weapon_instance_count = kNone;
    std::int32_t team_record_count = kNone;
    full_group* group_list = nullptr;
    team* team_list = nullptr;
    team* team_cursor = nullptr;
    soldier* soldier_list = nullptr;
    soldier* soldier_cursor = nullptr;
    // This machine's view (see `build_flagged_soldier_list`): no part of the hash, and nothing the simulation walks.
    soldier* flagged_soldiers = nullptr;
    // Groups kept from the previous battle of an operation, with their soldiers chained from each group.
    full_group* carry_over_groups = nullptr;
    std::uint8_t running = 0;
    std::uint8_t started = 0;
    std::uint8_t finished = 0;
    std::uint8_t decided = 0;
    std::int32_t losing_side = kNone;
    std::uint8_t training_game = 0;
    // By player slot, read with a side as the index.
    std::array<std::int32_t, kPlayerSlots> supply_status{};
    std::int32_t weather = 0;
    // While set nobody sees anybody.
    std::uint8_t freeze = 0;
    std::array<std::array<std::int32_t, kSupportSlots>, kPlayerSlots> support_counts{};
    // The step's spotting and region passes: when each last ran, and its period. Each battle starts them run out, so
    // that its first eligible step runs both on every machine, whatever battles the machine played before.
    QN_Util::GameTimer spotting_timer{0};
    QN_Util::GameTimer region_timer{0};
    std::array<QN_Util::String, kLinkedBattles> linked_battles;
    EnemySideTable enemy_sides;
    AISupportFireQueueC support_fire_queue;
    // This machine's texts for the message panel: no part of the hash or the stream.
    BattleMessageQueue messages;

private:
    friend void install_scenario(scenario* battle);

    // Only the battle state that was installed owns what the tables hold: one read from a stream frees none of it.
    bool owns_tables_ = false;
};

// The loaded battle; null when there is none.
inline scenario* scenario_instance = nullptr;

// The sight cost of the battle's weather, which line-of-sight walks and the cover map add per cell. Every set-up
// starts it at 0; a battle file without a known weather leaves it there.
inline std::int32_t current_weather_value = 0;

// One past the highest slot each table has filled since it was last cleared. Removals lower the counts and leave
// holes, so loops over a table run to these, not to the counts.
struct TableMarks {
    int groups = 0;
    int teams = 0;
    int soldiers = 0;
    int team_records = 0;
    int weapon_instances = 0;
};
inline TableMarks table_marks;

// Empties the five tables without freeing what they held.
void clear_battle_tables();

// Makes `battle` the loaded battle, releasing the one before; null releases it only.
void install_scenario(scenario* battle);

// Unlinks and answers the first group of the chain of that type, null when none.
full_group* take_carried_group(full_group*& head, GroupTypeId typeId);
// Frees the chain's groups and every soldier chained from them.
void release_carried_groups(full_group* head);

// The carried groups of a saved game's file, each with its infantry chained; null when the file holds none. A file
// that cannot be read whole is logged, and what was read whole before the fault is kept.
full_group* read_carry_over_file(const QN_Util::String& path);
// Takes the carried groups following the stream's first battle-state record out of the stream: the list returned
// holds the only reference to each group and soldier. A group whose men run short ends at the next group.
full_group* read_carried_groups(QN_Util::ObjectStream& stream);

} // namespace battle
