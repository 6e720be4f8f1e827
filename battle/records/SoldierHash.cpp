#include "battle/records/Soldier.h"
#include "engine/world/toolkits/Spline.h"
#include "util/StateHash.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <span>
#include <type_traits>

namespace battle {
namespace {

using QN_Util::StateHasher;

// The runs below go in as the machine holds them: little-endian, as on every machine the game runs on. The records
// they hold whole have no padding.
static_assert(std::endian::native == std::endian::little);
static_assert(std::has_unique_object_representations_v<SoldierIdentity>);
static_assert(std::has_unique_object_representations_v<PersonalRecord>);
static_assert(std::has_unique_object_representations_v<ChoiceRecord>);
static_assert(std::has_unique_object_representations_v<PendingAction>);
static_assert(std::has_unique_object_representations_v<RecentAction>);
static_assert(std::has_unique_object_representations_v<IdleState>);
static_assert(std::has_unique_object_representations_v<RouteEntry>);
static_assert(std::has_unique_object_representations_v<QN_Util::GameTimer>);
static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));
static_assert(sizeof(SequenceRequest) == 2 * sizeof(std::int32_t) + sizeof(engine::Vector3));

template <class T>
const std::uint8_t* bytes_of(const T& field) {
    return reinterpret_cast<const std::uint8_t*>(&field);
}

template <class T>
bool follows(const std::uint8_t*& at, const T& field) {
    const bool adjacent = bytes_of(field) == at;
    at = bytes_of(field) + sizeof(T);
    return adjacent;
}

// Fields that lie next to one another, in their order and with nothing between them, go in as one run of bytes:
// the whole record's fields value by value cost more than the step. Every field of a run is named, so that the check
// (in builds with assertions) finds padding, which would carry whatever the memory held, or a field left unnamed.
// Always inlined, long as some runs are: a call would take the soldier's lanes out of their registers.
template <class First, class... Rest>
[[gnu::always_inline]] inline void add_run(StateHasher& hasher, const First& first, const Rest&... rest) {
    const std::uint8_t* end = bytes_of(first) + sizeof(First);
    [[maybe_unused]] const bool adjacent = (follows(end, rest) && ...);
    assert(adjacent);
    hasher.AddBytes({bytes_of(first), end});
}

void add_bytes(StateHasher& hasher, std::uint8_t a, std::uint8_t b = 0, std::uint8_t c = 0, std::uint8_t d = 0) {
    hasher.AddUInt32(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 |
                     static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(d) << 24);
}

// A linked soldier by his index: the chains decide the order of every walk over them.
std::int32_t index_of(const soldier* member) {
    return member != nullptr ? member->identity.soldier_index : kNone;
}

void add_path(StateHasher& hasher, const engine::Spline* path) {
    if (path == nullptr) {
        hasher.AddInt32(kNone);
        return;
    }
    hasher.AddInt32(path->controlPointCount);
    const engine::Vector3* points = engine::SplineControlPoints(path);
    for (std::int32_t i = 0; i < path->controlPointCount; ++i) {
        AddToStateHash(hasher, points[i]);
    }
}

void add_animation(StateHasher& hasher, const UnitAnimationRecord& a) {
    add_run(hasher, a.posture, a.previous_posture, a.pending_posture, a.animation_number, a.chosen_animation);
    add_bytes(hasher, a.forced, a.fired);
    add_run(hasher, a.forced_code, a.speed_factor, a.speed_ceiling, a.turn_time, a.side_step, a.ground_speed,
            a.step_factor, a.face_number, a.animation_offset, a.record_index, a.model, a.play_value, a.duration,
            a.frame_time, a.time, a.frame_counter, a.frame_number, a.last_frame);
    add_run(hasher, a.muzzle_scale, a.blend_duration, a.blend_time_left, a.bone_count);
    // The bone records are left out: their reset writes one constant into all of them, and nothing reads them.
    add_run(hasher, a.bone_choice, a.factor, a.variant, a.camera_distance);
}

void add_target(StateHasher& hasher, const TargetRecord& t) {
    add_run(hasher, t.slot, t.kind, t.weapon_class, t.indirect, t.target_soldier, t.target_vehicle, t.target_team,
            t.target_group, t.target_side, t.previous_target, t.target_cell_x, t.target_cell_z, t.burst_shots,
            t.distance, t.heading_degrees, t.heading, t.target_concealment, t.target_protection, t.penetration);
    hasher.AddUInt32(t.engaged);
}

} // namespace

void soldier::AddToStateHash(StateHasher& digest) const {
    // The order list is hashed out of line, after the rest, so that the rest keeps its lanes in registers.
    digest.AddLocally([this](StateHasher& hasher) {
        add_run(hasher, identity, position, deploy_position, heading, target_heading);
        add_run(hasher, cell, cell_element, previous_cell, target_cell, placement_work, square, block, own_record,
                vehicle_id, riding);
        add_run(hasher, kind, shot_pending, vehicle_value);
        add_bytes(hasher, turn_decreasing, vehicle_flag, owns_world_model, close_assault);
        add_animation(hasher, animation);
        hasher.AddInt32(unit_model_type);
        add_run(hasher, facts);
        add_run(hasher, unit_row.slots);
        add_run(hasher, link_values);
        for (const soldier* member : {next_on_side, next_in_team, next_in_group, next_in_battle}) {
            hasher.AddInt32(index_of(member));
        }
        add_run(hasher, team_slot, link_id, model_variant, model_set, model_value, weapons, weapon_work,
                stream_version);
        add_run(hasher, ammunition, casualty_state);
        add_bytes(hasher, crowded, stepping_aside, main_gun_hit_pending, combat_flag);
        add_run(hasher, cover_search_size, eye_height, choices);
        add_run(hasher, concealment, protection, building_index, nearest_enemy, nearest_enemy_offset,
                nearest_enemy_values);
        add_target(hasher, target);
        hasher.AddInt32(fire_mode);
        add_run(hasher, preferred_target, combat_ids, line_obscuration, combat_counts, combat_values, area_target,
                target_point, aim_vector, aim_distance, aim_point, fire_timer, burst_length, burst_count,
                rounds_available);
        add_run(hasher, retarget_delay, target_timer, combat_id);
        add_run(hasher, forced_slot, forced_kind, preferred_slot, weapon_position, resupply_timer, destination,
                move_target);
        battle::AddToStateHash(hasher, waypoints, waypoint_count);
        add_run(hasher, next_waypoint, waypoint_count, move_mode, next_point, building, pending_status, status,
                life_state);
        add_bytes(hasher, out_of_action, spotted, out_of_play, path_flag);
        add_run(hasher, hits_taken, state_work, morale_level, morale_strength, state_values, square_threat, cell_costs,
                grid_x, grid_z, previous_grid_x, grid_value, octant, cover_heading, state_ids);
        add_run(hasher, delay_factor, defend_range, location_protection, killer, animation_code, speed_level,
                ordered_speed_level);
        add_run(hasher, route_progress, route_length, progress_per_step, route_direction);
        add_bytes(hasher, route_subdivided, closing_in[0], closing_in[1], closing_in[2]);
        add_run(hasher, route_count, route_position);
        add_path(hasher, path);
        hasher.AddInt32(static_cast<std::int32_t>(route.size()));
        hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(route.data()), route.size() * sizeof(RouteEntry)});
        hasher.AddInt32(spotted_timer);
        add_run(hasher, spare_ids, spare_values, engaged_by);
        add_bytes(hasher, engagement_flags[0], engagement_flags[1]);
        add_run(hasher, threat_source, engagement_value, engaged_timer, action, action_value, previous_action,
                pending_actions, recent_actions, idle, sequence_requests);
    });
    orders.AddToStateHash(digest);
    add_run(digest, posture_timer, smoke_timer);
}

} // namespace battle
