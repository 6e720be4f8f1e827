#pragma once

#include "battle/records/AIGroupOrderList.h"
#include "battle/records/BattleLimits.h"
#include "battle/records/TargetRecord.h"
#include "battle/records/Waypoint.h"
#include "engine/core/math/Vector.h"
#include "gamedata/SoldierSideList.h"
#include "gamedata/TypeTables.h"
#include "util/GameTimer.h"
#include "util/Object.h"
#include "util/String.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClumpWrapperClass;

namespace engine {
struct Animation;
struct Hierarchy;
struct Matrix;
struct Spline;
} // namespace engine

namespace battle {

struct team_record;
struct weapon_instance;

// Who the soldier is and whose: a team copies its values over every field but `soldier_index`.
struct SoldierIdentity {
    SoldierIndex soldier_index = kNone;
    TeamIndex team_index = kNone;
    GroupIndex group_index = kNone;
    // The group's identity value after its index, handed down.
    std::int32_t group_value = kNone;
    TeamRecordIndex team_record_index = kNone;
    std::int32_t unit_type_id = kNone;
    Side side = kNone;
    std::int32_t player_slot = kNone;
    // The first of the group's type values: it picks the list a random name comes from.
    std::int32_t nationality = kNone;
    std::array<std::int32_t, 2> type_values{kNone, kNone};
};

constexpr int kBoneRecords = 35;

struct UnitAnimationRecord {
    // Everything back to its start, then his looks drawn: four counted engine draws (face among `faceTextures`,
    // bone, factor, variant).
    void reset(std::int32_t faceTextures);
    // The bone records to scale 1 and no offsets.
    void reset_bone_records();

    // 0 prone, 1 crouched, 2 upright, 3 mounted on a vehicle position; the one before the last change, and the
    // one a change asked for (-1 none).
    std::int32_t posture = 0;
    std::int32_t previous_posture = 0;
    std::int32_t pending_posture = kNone;
    std::int32_t animation_number = kNone;
    // The action code last chosen for him.
    std::int32_t chosen_animation = kNone;
    std::uint8_t forced = 0;
    std::int32_t forced_code = kNone;
    // The speed level, between 0.2 and its ceiling while he follows a route.
    float speed_factor = 1.0f;
    float speed_ceiling = 1.0f;
    // Seconds per half turn.
    float turn_time = 0.0f;
    // 1 or -1 while stepping sideways.
    std::int32_t side_step = 0;
    // The ground covered per step and this step's share of it; a turn in place holds both at 0 once done.
    float ground_speed = 0.0f;
    float step_factor = 0.0f;
    // The face texture his model shows.
    std::int32_t face_number = 0;

    // What his model plays, all of it simulation: the fire frames come from it.
    // The last offset chosen from his action and posture; the database record playing; the model shown.
    std::int32_t animation_offset = kNone;
    std::int32_t record_index = kNone;
    std::int32_t model = kNone;
    std::int32_t play_value = 0;
    // Seconds: the animation's length, one frame, and how far it has played.
    float duration = 0.0f;
    float frame_time = 0.0f;
    float time = 0.0f;
    // Frames played (time at 67 frames a second), the frame shown, and the last frame the firing checks saw.
    float frame_counter = 0.0f;
    std::int32_t frame_number = 0;
    std::int32_t last_frame = kNone;
    std::uint8_t fired = 0;
    float muzzle_scale = 0.0f;
    // The blend from the previous pose: its length and what is left of it, in seconds.
    float blend_duration = 0.0f;
    float blend_time_left = 0.0f;
    std::int32_t bone_count = 0;
    std::array<std::array<float, 5>, kBoneRecords> bones{};
    // His looks beside the face: a bone, a factor (0.45-0.84) and a variant (0-5).
    std::int32_t bone_choice = 0;
    float factor = 0.0f;
    std::int32_t variant = 0;
    float camera_distance = 0.0f;
};

// The soldier's personal record, laid out as his unit's profile in the unit database.
struct PersonalRecord {
    static constexpr int kNameBytes = 28;
    static constexpr int kRatings = 8;
    static constexpr int kActionCounts = 5;
    static constexpr int kMedalKinds = 6;

    // From the unit's profile template, slot by slot.
    void take_profile(const RV_GameSystem::SoldierFacts& profile);

    // At most 27 characters and the terminator.
    std::array<char, kNameBytes> name{};
    // Rating 0 is the rank, 2 the morale rating, 7 the firing skill.
    std::array<std::int32_t, kRatings> ratings{};
    // The second is the value by which enemies rate him as a target.
    std::array<std::int32_t, 5> profile_values{};
    std::array<std::int32_t, 2> profile_extra{};
    std::int32_t unit_class = kNone;
    std::int32_t unit_id = kNone;
    std::int32_t role_code = kNone;
    std::int32_t rank_class = kNone;
    std::int32_t profile_value = 0;
    // The fourth counts kills of enemies below rank 5, the fifth of rank 5 or above.
    std::array<std::int32_t, kActionCounts> action_counts{};
    std::array<std::int32_t, 2> ids{kNone, kNone};
    std::array<std::int32_t, kMedalKinds> medals{};
    std::array<std::int32_t, 5> after_medals{};
    // The last increases that experience and medals gave ratings 2-7, rating 2 first, for display.
    std::array<std::int32_t, kMedalKinds> gains{};

    static constexpr int kFirstGainRating = 2;
    std::int32_t& gain_of(int rating) { return gains[static_cast<std::size_t>(rating - kFirstGainRating)]; }
    std::int32_t gain_of(int rating) const { return gains[static_cast<std::size_t>(rating - kFirstGainRating)]; }
};

// A soldier's choice of a unit, kept by his target choice.
struct ChoiceRecord {
    std::array<std::int32_t, 3> values{};
    SoldierIndex chosen = kNone;
    std::int32_t extra = 0;
};

struct PendingAction {
    std::int32_t type = kNone;
    std::int32_t animation = kNone;
    std::int32_t value = 0;
    std::int32_t flag = 0;
    std::array<std::int32_t, 2> work{};
};

struct RecentAction {
    std::int32_t type = kNone;
    std::int32_t animation = kNone;
    std::int32_t value = 0;
    std::int32_t mark = 0;
};

struct IdleStep {
    std::int32_t countdown = 0;
    std::int32_t spread = 0;
    std::array<std::int32_t, 2> ids{kNone, kNone};
    // Number of the step's behaviour in the idle table, -1 none: a number, so that it hashes alike everywhere.
    std::int32_t callback = kNone;
};

struct IdleState {
    std::int32_t sequence = 0;
    std::int32_t step = 0;
    std::int32_t previous_sequence = 0;
    IdleStep current{};
};

// One cell of a route and the step code to the next entry: 0 x - 1, 1 x - 1 and z - 1, 2 z - 1, 3 x + 1 and
// z - 1, 4 x + 1, 5 x + 1 and z + 1, 6 z + 1, 7 x - 1 and z + 1, -1 none.
struct RouteEntry {
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t direction = 0;
    bool operator==(const RouteEntry&) const = default;
};

struct SequenceRequest {
    std::int32_t sequence = kNone;
    std::int32_t delay = 0;
    engine::Vector3 point{};
};

// One unit of the battle: an infantryman, or a vehicle or gun, or a crew member manning a vehicle's weapon.
// Plain data over which the battle and combat code work; only its personal part streams. The side lists thread
// through him.
class soldier : public QN_Util::Object, public RV_GameSystem::SideListMember {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "soldier"};
    static constexpr int kPendingActions = 10;
    static constexpr int kRecentActions = 5;
    static constexpr int kSequenceRequests = 10;
    static constexpr int kModelVariants = 3;
    static constexpr std::int32_t kNoSoundChannel = 30;

    soldier();
    // The soldier's lasting data, not his place on the battlefield: a copy stands at the origin with no path,
    // orders, actions or models of its own.
    soldier(const soldier& other);
    soldier& operator=(const soldier&) = delete;
    ~soldier() override;

    const QN_Util::ClassInfo* GetClassInfo() const override;
    void Read(QN_Util::ObjectStream& stream) override;
    // Vehicles and guns write nothing: a stream is never given one.
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    std::uint8_t GetChecksum() const override;

    bool is_vehicle() const { return kind != 0; }
    // The slot in use by the common rule; `unsetFallback` answers for a soldier without any weapon slot.
    std::int32_t slot_in_use(std::int32_t unsetFallback = 0) const;
    // The slot his weapon animations and shots use: as above, slot 1 when he holds nothing.
    std::int32_t selected_weapon_slot() const { return slot_in_use(1); }
    std::int32_t kind_in_use() const;
    std::int32_t weapon_entry_of_slot(std::int32_t slot) const;
    std::string weapon_slot_name(std::int32_t slot) const;
    std::int32_t ammunition_of_slot(std::int32_t slot, std::int32_t kind) const;
    bool has_smoke_ammunition() const;

    // Appends an action to the pending queue by its rules: nothing while riding or beyond eight entries, only
    // the fall while going down, and an idle entry at the end gives way to what follows.
    void queue_action(std::int32_t type, std::int32_t animationNumber, std::int32_t value, std::int32_t flag);
    // Entry 0 goes to the recent list and the rest move up; the last entry keeps what it held.
    void pop_action();
    void push_recent_action(const PendingAction& entry);
    void clear_actions();
    // Index of the first entry with that type or animation, -1 none.
    std::int32_t find_queued_action(std::int32_t type) const;
    std::int32_t find_queued_animation(std::int32_t animationNumber) const;
    std::int32_t find_recent_action(std::int32_t animationNumber) const;
    std::int32_t find_recent_action_by_type(std::int32_t type) const;
    void remove_queued_action(std::int32_t type);
    // Drops every entry in front of the first one of that type: 1, or -1 when none is pending.
    std::int32_t bring_action_forward(std::int32_t type);
    void queue_pause_animation();

    // Idle-sequence requests: a request for the sequence he already follows, or one with every entry taken, is
    // dropped.
    void request_idle_sequence(std::int32_t sequence, std::int32_t delay, const engine::Vector3* point);
    void pop_idle_request();
    void clear_event_slots();

    bool add_point_order(bool append, std::int32_t kind, std::int32_t turn, const engine::Vector3& offset);
    bool add_fire_at_point_order(bool append, std::int32_t kind, std::int32_t turn, const engine::Vector3& point);
    bool add_fire_at_group_order(bool append, std::int32_t kind, std::int32_t turn, GroupIndex target);
    bool add_around_target_order(bool append, std::int32_t kind, std::int32_t turn, std::int32_t facing,
                                 std::int32_t radius, std::int32_t arc);

    // The weapon instance of one weapon slot, loaded from his stock of that slot; -1 when the table is full.
    WeaponInstanceIndex new_weapon_instance(std::int32_t weaponRow, std::int32_t slot, Side side, std::int32_t firstId,
                                            std::int32_t secondId, std::int32_t thirdId);
    void set_rank_class();
    // Ratings 1-7 from his unit's profile, then (unless ratings are fixed) varied by rank, group quality and two
    // draws each.
    void randomise_ratings();
    // Last battle's man, when he can come back; else a new recruit.
    void carry_over_from(const soldier& previous, bool keepRank);
    // A random name of his nationality (one name draw) and randomised ratings.
    void new_recruit();
    // Puts him at a deployment point: off the occupancy grid, onto a cover cell near the point, with that cell as
    // his destination.
    void deploy_at(const engine::Vector3& point, bool faceTeam);

    void award_medal(std::int32_t medalKind);
    void revoke_medal(std::int32_t medalKind);

    // The name as a text (the record's characters up to the terminator).
    std::string name() const;
    // The name converted from the record's code page, into `text`.
    QN_Util::String& get_name(QN_Util::String& text) const;
    void set_name(std::string_view text);
    // Names him in both of his records: the unit row and the personal record.
    void give_name(std::string_view text);

    // His slow half, once per soldier pass: threat, ammunition, morale, orders, targets, posture or hatch, and
    // stepping aside.
    void think();
    // Level 0-6 with its morale strength and fire delay; any other level is refused.
    bool set_morale_level(std::int32_t level);
    // His orders carried forward, and the target his order kind allows.
    void order_step();
    // The list's current order while he follows it, else his own.
    AIGroupOrder current_order_copy() const;
    // The kind of that order; with neither valid, Defend.
    std::int32_t current_order_kind() const;
    // The best target he sees in the group (anyone for an index that names none), or in the arc of that kind;
    // -1 none. Either sets `chosen_target`. One counted draw per candidate scored.
    SoldierIndex best_target_in_group(GroupIndex group);
    SoldierIndex best_target_in_arc(std::int32_t arcKind);
    bool in_arc(const soldier& candidate, std::int32_t arcKind) const;
    std::int32_t target_score(const soldier& candidate);
    // A defence of his own facing his target or the threat, when he has no valid order.
    void plan_default_defence();
    // When his smoke timer is due: true when he fired smoke towards his aim.
    bool smoke_check();
    // Held in reserve, not called in play. Each answers whether he started something.
    // From 100 to 200 units off the enemy who engaged him, one time in four (one counted draw) he moves straight away
    // from him; otherwise he engages him.
    bool withdraw_or_engage();
    // The nearest enemy he can see within `defend_range`.
    bool engage_nearest_in_range();
    // The nearest enemy he can see, else a member of the engaging enemy's team.
    bool react_to_engagement();
    // Thrown items in hand, his team's throws not spent, not throwing already.
    bool ready_to_throw() const;
    // His action's fatigue factor, doubled at status 2, within 0-1000.
    float fatigue_rate() const;

    // Every simulation field; what only this machine's view uses is left out.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    // Identity.
    SoldierIdentity identity{};

    // Placement.
    engine::Vector3 position{};
    engine::Vector3 deploy_position{};
    // Always in [0, 2 pi).
    float heading = 0.0f;
    float target_heading = 0.0f;
    std::uint8_t turn_decreasing = 0;
    std::int32_t cell = 0;
    // Low 7 bits of the cell word.
    std::int32_t cell_element = 0;
    std::int32_t previous_cell = 0;
    std::int32_t target_cell = 0;
    std::array<std::int32_t, 2> placement_work{};
    std::int32_t square = 0;
    std::int32_t block = 0;

    // Vehicle record.
    TeamRecordIndex own_record = kNone;
    std::int32_t vehicle_id = kNone;
    // 1 while carried inside a vehicle as crew: he fires only through the vehicle.
    std::int32_t riding = 0;
    std::uint8_t vehicle_flag = 0;
    // 0 infantry; 1, 2 or 3 a vehicle or gun.
    std::int32_t kind = 0;
    std::int32_t shot_pending = 0;
    std::int32_t vehicle_value = 0;

    UnitAnimationRecord animation{};
    PersonalRecord facts{};
    RV_GameSystem::UnitRecord unit_row{};

    // Links: four values, then the chains he is in.
    std::array<std::int32_t, 4> link_values{};
    soldier* next_on_side = nullptr;
    soldier* next_in_team = nullptr;
    soldier* next_in_group = nullptr;
    soldier* next_in_battle = nullptr;
    std::int32_t team_slot = kNone;
    std::int32_t link_id = kNone;

    // Weapons.
    std::int32_t model_variant = 0;
    std::int32_t model_set = 0;
    std::int32_t model_value = 0;
    // Weapon instances of slots 0-2; set-up puts 1 and 0 into slots 3 and 4 so they always count as armed.
    std::array<WeaponInstanceIndex, kWeaponSlots> weapons{kNone, kNone, kNone, kNone, kNone};
    std::array<std::int32_t, 2> weapon_work{};
    std::int32_t stream_version = kNone;
    // Set only on the soldier whose model stands in the world: copies and soldiers read never remove it.
    std::uint8_t owns_world_model = 1;

    // Stock units per slot and kind; slot 3 counts single items, slot 4 has none.
    std::array<std::array<std::int32_t, kAmmunitionKinds>, kWeaponSlots> ammunition{};

    // Combat's working values.
    // 6 while he goes down incapacitated.
    std::int32_t casualty_state = kNone;
    std::uint8_t crowded = 0;
    std::uint8_t stepping_aside = 0;
    std::int32_t cover_search_size = 0;
    std::array<float, 4> eye_height{};

    std::array<ChoiceRecord, 3> choices{};
    // The soldier his last target choice found, -1 none.
    SoldierIndex& chosen_target = choices[0].chosen;

    // Cover and the nearest enemy.
    // How hard he is to see and to hurt where he stands (0-1000 each), and the building he stands in, -1 none.
    std::int32_t concealment = 0;
    std::int32_t protection = 0;
    std::int32_t building_index = kNone;
    // The nearest enemy he can see, the way back from that enemy to him, and two of that enemy's values as
    // they stood when chosen.
    SoldierIndex nearest_enemy = kNone;
    engine::Vector3 nearest_enemy_offset{};
    std::array<std::int32_t, 2> nearest_enemy_values{};
    // 1 while he charges an enemy for a close assault.
    std::uint8_t close_assault = 0;

    // Fire control.
    TargetRecord target{};
    // 1 while firing at a point rather than at a soldier.
    std::int32_t fire_mode = kNone;
    // Fire resolution's record is the one truth of his engagement: he is firing while it is engaged, at the soldier
    // it names (-1: at a point).
    std::uint8_t& firing = target.engaged;
    SoldierIndex& tracked_enemy = target.target_soldier;
    SoldierIndex preferred_target = kNone;
    std::array<std::int32_t, 6> combat_ids{kNone, kNone, kNone, kNone, kNone, kNone};
    // The obscuration sum of the last line-of-sight walk.
    std::int32_t line_obscuration = 0;
    std::array<std::int32_t, 5> combat_counts{};
    std::array<std::int32_t, 8> combat_values{};
    // The first value -1 means no area-fire target.
    std::array<float, 10> area_target{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    engine::Vector3 target_point{};
    engine::Vector3 aim_vector{};
    float aim_distance = 0.0f;
    engine::Vector3 aim_point{};
    // Milliseconds until the next shot; below 0 ready.
    std::int32_t fire_timer = 0;
    std::int32_t burst_length = 0;
    // Shots of the present burst fired so far.
    std::int32_t burst_count = 0;
    // Rounds of the chosen slot and kind when the engagement began.
    std::int32_t rounds_available = 0;
    std::uint8_t main_gun_hit_pending = 0;
    // A new target may be chosen only while this is below 0.
    std::int32_t retarget_delay = 0;
    QN_Util::GameTimer target_timer;
    std::int32_t combat_id = kNone;
    std::uint8_t combat_flag = 0;
    // The slot and kind a crew position or an order forces, and the slot the selection falls back on.
    std::int32_t forced_slot = kNone;
    std::int32_t forced_kind = kNone;
    std::int32_t preferred_slot = kNone;
    // The vehicle's weapon position he mans, mount + 4 x set; -1 none.
    std::int32_t weapon_position = kNone;
    QN_Util::GameTimer resupply_timer;

    // Movement.
    engine::Vector3 destination{};
    engine::Vector3 move_target{};
    Waypoints waypoints{};
    std::int32_t next_waypoint = kNone;
    std::int32_t waypoint_count = kNone;
    // The movement mode index of the last move started (0 quick, 1 crouched, 2 crawling).
    std::int32_t move_mode = 0;
    // The second point of his route, where the curve first heads.
    engine::Vector3 next_point{};
    // The building whose floor he stands on, -1 none or unknown.
    std::int32_t building = kNone;

    // State.
    // Becomes `status` when the fall ends.
    std::int32_t pending_status = 0;
    // 1 and 2 in play, 3 out of action, 4 dead.
    std::int32_t status = 0;
    std::int32_t life_state = 0;
    // Next to the life state: a search for a target reads these three of every enemy, and most go no further.
    std::uint8_t out_of_action = 0;
    // An enemy saw him in the last spotting pass (spotted_timer says how long he stays seen).
    std::uint8_t spotted = 0;
    std::int32_t hits_taken = 0;
    std::array<std::int32_t, 2> state_work{};
    // 0 best to 6 worst.
    std::int32_t morale_level = kNone;
    std::int32_t morale_strength = 0;
    std::array<std::int32_t, 2> state_values{};
    std::int32_t square_threat = 0;
    std::array<std::int32_t, 2> cell_costs{};
    std::int32_t grid_x = kNone;
    std::int32_t grid_z = kNone;
    std::int32_t previous_grid_x = kNone;
    std::int32_t grid_value = kNone;
    // Heading in eighths of a turn.
    std::int32_t octant = 0;
    float cover_heading = 0.0f;
    std::array<std::int32_t, 3> state_ids{kNone, kNone, kNone};
    std::uint8_t out_of_play = 0;
    // Per mille.
    std::int32_t delay_factor = 1000;
    // Reach of his default defend order.
    std::int32_t defend_range = 0;

    // Casualties: his armour by hit location (upper, middle, lower), who put him out of action (-1 none), and his
    // speed level (0-6) with the one his orders set.
    std::array<std::int32_t, 3> location_protection{};
    SoldierIndex killer = kNone;
    // What an inserted action plays when its request comes: the climb over a low obstacle (53), or the wound a hit
    // gave him (204); -1 none.
    std::int32_t animation_code = kNone;
    std::int32_t speed_level = 2;
    std::int32_t ordered_speed_level = 2;

    // Path: the route curve from `position` to `move_target` (his own), how far along it he is (0.001 at the start,
    // 1 at the end), and the cells it crosses, from his cell to the target's.
    std::uint8_t path_flag = 0;
    engine::Spline* path = nullptr;
    float route_progress = 0.0f;
    float route_length = 0.0f;
    float progress_per_step = 0.0f;
    // 1 forward, -1 reversing.
    std::int32_t route_direction = 1;
    // The curve was cut into thirds: a route of 1 to 3 cells.
    std::uint8_t route_subdivided = 0;
    // Cells minus one; the entry whose cell he is in.
    std::int32_t route_count = 0;
    std::int32_t route_position = 0;
    // route_count + 2 entries while he has a route: the cells, then one left as allocated.
    std::vector<RouteEntry> route;

    // This machine's view of him: left out of the battle's hash and read by no simulation.
    std::uint8_t visible = 0;
    std::uint8_t shown = 0;
    // His contact with the player's side, from his spotting alone (never from the reveal switches): the groups'
    // engaged and exposed status, which the computer opponent reads, is taken from it.
    static constexpr std::int32_t kInContact = 3;
    std::int32_t contact_level = kNone;
    std::int32_t exposed = kNone;
    // From the camera, or 45678 beyond the view distance; it orders the contact markers.
    float camera_distance = 0.0f;
    // The next contact marker, the battle's `flagged_soldiers` chain.
    soldier* next_flagged = nullptr;

    // How long he stays seen after an enemy saw him (spotted).
    std::int32_t spotted_timer = kNone;
    std::array<std::uint8_t, 3> closing_in{};
    std::array<std::int32_t, 3> spare_ids{kNone, kNone, kNone};
    std::array<std::int32_t, 3> spare_values{};

    // Engagement: how many enemies track him, and who engaged him last.
    std::int32_t engaged_by = 0;
    std::array<std::uint8_t, 2> engagement_flags{};
    SoldierIndex threat_source = kNone;
    std::int32_t engagement_value = 0;
    QN_Util::GameTimer engaged_timer;

    // Actions.
    std::int32_t action = 0;
    std::int32_t action_value = 0;
    std::int32_t previous_action = 0;
    std::array<PendingAction, kPendingActions> pending_actions{};
    std::array<RecentAction, kRecentActions> recent_actions{};
    IdleState idle{};
    std::array<SequenceRequest, kSequenceRequests> sequence_requests{};
    // Sound channel of the engine; local to this machine.
    std::int32_t engine_sound = kNoSoundChannel;
    std::int32_t engine_sound_id = kNone;

    // The unit's three model variants, made and freed through combat's model set.
    std::array<ClumpWrapperClass*, kModelVariants> models{};
    // This machine's playing of his model: which of the first two wrappers shows him, the animation that played
    // before the current one, the hierarchy the current one drives and the pair that blends between them.
    std::int32_t model_in_use = 0;
    // The wrapper that shows him: the second while he uses it, else the first.
    ClumpWrapperClass* shown_model() const { return models[model_in_use == 1 ? 1 : 0]; }
    engine::Animation* previous_animation = nullptr;
    engine::Hierarchy* hierarchy = nullptr;
    // The animation time the hierarchy shows: it catches up when the frame changes.
    float hierarchy_time = 0.0f;
    std::array<engine::Hierarchy*, 2> blend_hierarchies{};
    // The weapon bone's matrix in the hierarchy, null for vehicles and riders.
    engine::Matrix* weapon_bone = nullptr;
    // The unit model type his weapon gives him (a model id).
    std::int32_t unit_model_type = kNone;

    AIGroupOrderList orders{};
    QN_Util::GameTimer posture_timer;
    QN_Util::GameTimer smoke_timer;
};

int RegisterClass_soldier();

// Set by a soldier's pause request; nothing reads it back.
inline std::uint8_t pause_animation_requested = 0;

// The name text of a weapon-table row; empty for a row outside the table.
std::string weapon_name(std::int32_t row);
// The rounds one unit of the row's stock loads.
std::int32_t rounds_per_stock_unit(std::int32_t row);

constexpr bool valid_ammunition_kind(std::int32_t kind) {
    return kind >= 0 && kind < kAmmunitionKinds;
}

// The weapon-table row of his slot: slots 0-2 through their instance, the thrown slot the grenade row, bare hands
// the close-combat row; -1 for none.
std::int32_t weapon_of_slot(const soldier& member, std::int32_t slot);

} // namespace battle
