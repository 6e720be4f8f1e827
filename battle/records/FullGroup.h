#pragma once

#include "battle/records/AIGroupOrderList.h"
#include "battle/records/BattleLimits.h"
#include "battle/records/Waypoint.h"
#include "engine/core/math/Vector.h"
#include "util/GameTimer.h"
#include "util/Object.h"
#include "util/String.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace battle {

class soldier;
class team;
struct team_record;

// One platoon-sized unit of one side, made of teams. Plain data the battle owns; only four of its values
// stream, the rest is rebuilt by whoever reads it.
class full_group : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "full_group"};
    static constexpr int kTextBytes = 28;
    static constexpr int kTableValues = 30;
    static constexpr std::int32_t kInAction = 0;
    static constexpr std::int32_t kOutOfBattle = 2;
    static constexpr std::int32_t kVehicleDestroyed = 3;
    static constexpr std::int32_t kDestroyed = 5;
    static constexpr std::int32_t kNoContactTime = -60000;
    static constexpr std::uint32_t kUnderFirePeriod = 180000;
    // Degrees added to a defend order's facing for each active soldier in turn, so that they watch a spread.
    static constexpr std::array<std::int32_t, 12> kFacingOffsets{0, -45, 45, -15, 15, -60, 60, 0, -30, 30, -15, 15};
    static constexpr std::uint32_t kTeamStartDelayMs = 2000;

    full_group();
    // The carried-over group: identity, type, statistics and threat memory, but no teams or soldiers attached,
    // no waypoints and fresh orders.
    full_group(const full_group& other);
    full_group& operator=(const full_group&) = delete;
    ~full_group() override;

    const QN_Util::ClassInfo* GetClassInfo() const override;
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    std::uint8_t GetChecksum() const override;

    void reset();
    // False when a table of the battle was full and the group is incomplete (logged).
    bool setup_from_type(GroupTypeId typeId, const full_group* source = nullptr);
    void add_team(TeamIndex index);
    bool remove_team(team& member);
    std::int32_t add_soldier(SoldierIndex index);
    // Takes the soldier off the group's chain and count: nothing may lead to a soldier once he is gone.
    void unlink_soldier(const soldier& member);
    void compute_centre();
    // The mean ground position of the active members (of all when none is active; `centre` for no member), without
    // storing it: for a computer that plays on this machine alone and may change no battle state. `from_active` is
    // told whether active members gave it.
    engine::Vector3 centre_now(std::uint8_t* from_active = nullptr) const;
    void init_strength();
    void update_strength();
    soldier* first_alive() const;
    SoldierIndex first_alive_index() const;
    soldier* first_infantry() const;
    SoldierIndex first_infantry_index() const;
    bool is_fighting() const;
    bool point_toward_group(GroupIndex other, engine::Vector3& point) const;
    bool in_weapon_range(const engine::Vector3& point, std::int32_t& shortfall) const;
    // The group's vehicle is lost: every team is put out of action (combat defines it).
    void set_destroyed();
    // A surrender: every man still present goes out of action where he stands, and the group leaves the battle.
    void disband();

    // An order handed to every team (whatever its state) and every active soldier of the group. A member appends
    // it only when `chain` is set and his own list ends in a move; otherwise it replaces his list. True when
    // every member took it. A point order moves each member by `displacement` from his own last leg or position.
    bool propagate_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& target,
                               const engine::Vector3& displacement);
    bool propagate_around_target_order(bool chain, std::int32_t kind, std::int32_t issueTurn, std::int32_t facing,
                                       std::int32_t radius, std::int32_t arc);
    bool propagate_fire_at_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn,
                                       const engine::Vector3& point);
    bool propagate_fire_at_group_order(bool chain, std::int32_t kind, std::int32_t issueTurn, GroupIndex target);
    // Written on the group, its teams and its active soldiers.
    void set_follow_list(bool follow);
    // Carries out the list's current order; false without one or for a fire order at a group that cannot be
    // fired at. With `keepPoint` clear a move's point becomes where the members actually head.
    bool start_list_order(bool keepPoint);
    // The single waypoint `point` in movement mode `mode` becomes every team's destination, team n of the chain
    // setting off 2000 x n ms late. Each active man on foot writes where he really heads into the order `orderOf`
    // gives him (none: nothing); `headed` becomes their mean on the ground. False when nobody heads anywhere.
    bool march_teams_to(std::int32_t mode, const engine::Vector3& point,
                        const std::function<AIGroupOrder*(soldier&)>& orderOf, engine::Vector3& headed);
    // The teams laid out at `destination`, then the default order planned, handed down and started.
    void deploy_to_destination();

    // Thinking, once a second: teams, threat, strength, morale when due, then the order step.
    void think();
    // The morale machine's judgement: a candidate state, member levels, the group's re-plan and message.
    void judge_morale();

    bool plan_morale_order();
    // False when a team or soldier could not take the order.
    bool hand_down_order();
    void order_step();
    bool is_order_done();
    bool has_next_list_order() const;
    bool advance_list();
    void finish_list();

    // The group class code of its type (below 8 and 17 infantry); -1 without a type.
    std::int32_t group_class() const;
    bool is_vehicle_group() const;
    std::string type_name_text() const;
    // The name of its type in the group database, into `name`; empty without a type.
    QN_Util::String& get_type_name(QN_Util::String& name) const;

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::int32_t reserved = kNone;
    full_group* next_in_battle = nullptr;
    team* first_team = nullptr;
    soldier* first_soldier = nullptr;

    // Identity; `group_index`, `group_value`, `side`, `player_slot` and `type_values` go down to every team.
    std::array<std::int32_t, 2> identity_lead{kNone, kNone};
    GroupIndex group_index = kNone;
    std::int32_t group_value = kNone;
    std::array<std::int32_t, 2> identity_mid{kNone, kNone};
    Side side = kNone;
    std::int32_t player_slot = kNone;
    std::array<std::int32_t, 3> type_values{kNone, kNone, kNone};
    std::array<std::int32_t, 2> identity_tail{kNone, kNone};

    // Kept for battle set-up and the end of battle.
    std::array<char, kTextBytes> setup_name{};
    std::int32_t setup_id = kNone;
    std::array<std::int32_t, kTableValues> setup_table{};
    std::int32_t setup_id_2 = kNone;
    std::array<std::int32_t, 6> setup_values{};
    std::array<std::int32_t, kTableValues> result_table{};
    std::array<std::int32_t, 6> result_values{};

    Waypoints waypoints{};
    std::int32_t waypoint_count = 0;
    // Mean position of the teams, y on the ground.
    engine::Vector3 centre{};
    engine::Vector3 destination{};
    engine::Vector3 start_point{-1.0f, 0.0f, 0.0f};
    std::uint8_t centre_from_active = 1;
    std::array<char, kTextBytes> type_name{};
    std::int32_t type_index = kNone;
    GroupTypeId type_id = kNone;

    team_record* vehicle = nullptr;
    QN_Util::GameTimer under_fire_timer;
    std::int32_t team_count = 0;
    std::int32_t soldier_count = 0;
    std::int32_t group_state = kInAction;

    // Strength.
    std::int32_t initial_strength = 0;
    std::int32_t fit_count = 0;
    std::int32_t present_count = 0;
    std::int32_t mean_cost_a = 0;
    std::int32_t mean_cost_b = 0;
    std::int32_t strength_spare = 0;
    std::int32_t mean_morale_value = 0;
    std::int32_t max_posture = 0;
    std::int32_t strength_points = 0;
    std::int32_t base_strength_points = 0;
    std::int32_t strength_permille = 0;

    // Capabilities.
    std::uint8_t capability_spare = 1;
    std::uint8_t can_fire = 1;
    std::uint8_t can_fire_smoke = 1;
    std::uint8_t can_move = 1;

    // How its members' routes are searched: craters and rough ground at their plain cost while set (else at twice it,
    // three times for vehicles and riders), and the squared-distance estimate while non-zero.
    std::uint8_t ignores_craters = 0;
    std::int32_t squared_path_estimate = 0;

    // Threat memory.
    std::uint8_t in_contact = 0;
    engine::Vector3 threat_point{};
    team* attacking_team = nullptr;
    // Radians; -1 until a threat is seen.
    float threat_heading = -1.0f;
    // 1 an enemy targets one of its soldiers, 2 a shot landed near one.
    std::int32_t under_fire = 0;
    full_group* threat_group = nullptr;
    std::int32_t last_contact_time = kNoContactTime;
    // Written from the members' view of the enemy, which is this machine's own: out of the battle's hash.
    std::int32_t engaged_status = 0;
    std::int32_t exposed_status = 0;

    AIGroupOrderList orders{};
};

int RegisterClass_full_group();

} // namespace battle
