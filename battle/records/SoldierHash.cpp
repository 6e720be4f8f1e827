#include "battle/records/Soldier.h"
#include "engine/world/toolkits/Spline.h"
#include "util/StateHash.h"

namespace battle {
namespace {

using QN_Util::StateHasher;

void add(StateHasher& hasher, std::int32_t value) {
    hasher.AddInt32(value);
}
void add(StateHasher& hasher, std::uint8_t value) {
    hasher.AddUInt32(value);
}
void add(StateHasher& hasher, float value) {
    hasher.AddFloat(value);
}
void add(StateHasher& hasher, const engine::Vector3& value) {
    AddToStateHash(hasher, value);
}
void add(StateHasher& hasher, const QN_Util::GameTimer& timer) {
    hasher.AddInt32(timer.start);
    hasher.AddUInt32(timer.period);
}
template <class T, std::size_t N>
void add(StateHasher& hasher, const std::array<T, N>& values) {
    for (const T& value : values) {
        add(hasher, value);
    }
}
template <class... T>
void add_all(StateHasher& hasher, const T&... values) {
    (add(hasher, values), ...);
}

// A linked soldier by his index: the chains decide the order of every walk over them.
std::int32_t index_of(const soldier* member) {
    return member != nullptr ? member->identity.soldier_index : kNone;
}

void add_path(StateHasher& hasher, const engine::Spline* path) {
    if (path == nullptr) {
        add(hasher, kNone);
        return;
    }
    add(hasher, path->controlPointCount);
    const engine::Vector3* points = engine::SplineControlPoints(path);
    for (std::int32_t i = 0; i < path->controlPointCount; ++i) {
        add(hasher, points[i]);
    }
}

} // namespace

void soldier::AddToStateHash(StateHasher& hasher) const {
    const SoldierIdentity& id = identity;
    add_all(hasher, id.soldier_index, id.team_index, id.group_index, id.group_value, id.team_record_index,
            id.unit_type_id, id.side, id.player_slot, id.nationality, id.type_values);
    add_all(hasher, position, deploy_position, heading, target_heading, turn_decreasing, cell, cell_element,
            previous_cell, target_cell, placement_work, square, block);
    add_all(hasher, own_record, vehicle_id, riding, vehicle_flag, kind, shot_pending, vehicle_value);
    const UnitAnimationRecord& a = animation;
    add_all(hasher, a.posture, a.previous_posture, a.pending_posture, a.animation_number, a.chosen_animation, a.forced,
            a.forced_code, a.next_animation, a.speed_factor, a.speed_ceiling, a.turn_time, a.side_step, a.ground_speed,
            a.step_factor, a.face_number);
    add_all(hasher, a.animation_offset, a.record_index, a.model, a.play_value, a.duration, a.frame_time, a.time,
            a.frame_counter, a.frame_number, a.last_frame, a.fired, a.muzzle_scale, a.blend_duration, a.blend_time_left,
            a.bone_count, a.bone_choice, a.factor, a.variant, a.camera_distance);
    // The bone records are left out: their reset writes one constant into all of them, and nothing reads them.
    add(hasher, unit_model_type);
    hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(facts.name.data()), facts.name.size()});
    add_all(hasher, facts.ratings, facts.profile_values, facts.profile_extra, facts.unit_class, facts.unit_id,
            facts.role_code, facts.rank_class, facts.profile_value, facts.action_counts, facts.ids, facts.medals,
            facts.after_medals, facts.gains);
    add(hasher, unit_row.slots);
    add_all(hasher, link_values, index_of(next_on_side), index_of(next_in_team), index_of(next_in_group),
            index_of(next_in_battle), team_slot, link_id);
    add_all(hasher, model_variant, model_set, model_value, weapons, weapon_work, stream_version, owns_world_model);
    for (const auto& slot : ammunition) {
        add(hasher, slot);
    }
    add_all(hasher, casualty_state, crowded, stepping_aside, cover_search_size, eye_height);
    for (const ChoiceRecord& choice : choices) {
        add_all(hasher, choice.values, choice.chosen, choice.extra);
    }
    add_all(hasher, concealment, protection, building_index, nearest_enemy, nearest_enemy_offset, nearest_enemy_values,
            close_assault, rounds_available);
    target.AddToStateHash(hasher);
    add_all(hasher, fire_mode, preferred_target, combat_ids, line_obscuration, combat_counts, combat_values,
            area_target, target_point, aim_vector, aim_distance, aim_point, fire_timer, burst_length, burst_count,
            main_gun_hit_pending, retarget_delay, target_timer, combat_id, combat_flag, forced_slot, forced_kind,
            preferred_slot, weapon_position, resupply_timer);
    add_all(hasher, destination, move_target);
    battle::AddToStateHash(hasher, waypoints, waypoint_count);
    add_all(hasher, next_waypoint, waypoint_count, move_mode, next_point, building);
    add_all(hasher, pending_status, status, life_state, hits_taken, state_work, morale_level, morale_strength,
            state_values, square_threat, cell_costs, grid_x, grid_z, previous_grid_x, grid_value, octant, cover_heading,
            state_ids, out_of_play, out_of_action, delay_factor, defend_range);
    add_all(hasher, location_protection, killer, animation_code, speed_level, ordered_speed_level);
    add_all(hasher, path_flag, route_progress, route_length, progress_per_step, route_direction, route_subdivided,
            route_count, route_position);
    add_path(hasher, path);
    add(hasher, static_cast<std::int32_t>(route.size()));
    for (const RouteEntry& entry : route) {
        add_all(hasher, entry.x, entry.z, entry.direction);
    }
    add_all(hasher, spotted, spotted_timer, closing_in, spare_ids, spare_values);
    add_all(hasher, engaged_by, engagement_flags, threat_source, engagement_value, engaged_timer);
    add_all(hasher, action, action_value, previous_action);
    for (const PendingAction& entry : pending_actions) {
        add_all(hasher, entry.type, entry.animation, entry.value, entry.flag, entry.work);
    }
    for (const RecentAction& entry : recent_actions) {
        add_all(hasher, entry.type, entry.animation, entry.value, entry.mark);
    }
    add_all(hasher, idle.sequence, idle.step, idle.previous_sequence, idle.current.countdown, idle.current.spread,
            idle.current.ids, idle.current.callback);
    for (const SequenceRequest& request : sequence_requests) {
        add_all(hasher, request.sequence, request.delay, request.point);
    }
    orders.AddToStateHash(hasher);
    add_all(hasher, posture_timer, smoke_timer);
}

} // namespace battle
