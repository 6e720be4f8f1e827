/*
 * Swings a kind-2 vehicle's turret and weapon mounts toward their wanted headings, at most one
 * step per call. Headings are in radians, while the turret's and mounts' own angles, rates and
 * limits are in degrees, so values are converted wherever the two meet. The turret goes first,
 * because the mounts riding on it read the turret heading and the turret step it has just stored.
 * Both also add the hull's last turn step, which must already be up to date. A wanted heading of
 * exactly 0 means there is nothing to aim at.
 */
#include "combat/VehicleMounts.h"

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "combat/VehicleAngles.h"

#include <algorithm>
#include <cmath>

namespace combat {
namespace {

// Both tolerances are compared with gaps in radians: about 0.6 degrees for the turret and 1.7 for
// a mount.
constexpr float kTurretClose = 0.01f;
constexpr float kMountClose = 0.03f;
constexpr std::int32_t kCrewOutOfAction = 3;
constexpr std::int32_t kAllRound = 360;

bool on_turret(std::int32_t mount) {
    return mount > battle::team_record::kFirstTurretMount;
}

float base_heading(const battle::soldier& unit, const battle::team_record& record, std::int32_t mount) {
    return on_turret(mount) ? record.turret_heading : unit.heading;
}

// Whether a direction in degrees lies in the window running from `first` up to `last`, both in [0, 360).
bool in_window(float direction, float first, float last) {
    // A window that crosses north has its first edge above its last. From 330 to 30, a direction
    // of 350 passes the first test and 10 the second, while 180 fails both.
    return first <= last ? direction >= first && direction <= last : direction >= first || direction <= last;
}

// Turns a limited mount; false when its wanted direction lies outside its window.
bool turn_limited(battle::VehicleMount& mount, float gap, float step, float baseHeading) {
    const float arc = static_cast<float>(mount.arc);
    const float limit = static_cast<float>(mount.limit);
    // The arc reaches down from the centre and the limit reaches up, so centre 0 with 30 for both
    // gives a window from 330 to 30.
    const float first = WrapDegrees(static_cast<float>(mount.centre) - arc);
    const float last = WrapDegrees(static_cast<float>(mount.centre) + limit);
    if (!in_window(WrapDegrees(Degrees(mount.wanted_heading - baseHeading)), first, last)) {
        return false;
    }
    float direction = gap < 0.0f ? -1.0f : 1.0f;
    // The shorter way round may cross the blocked sector, in which case the mount goes the long
    // way. With arc and limit both 150, angle 140 and a gap of 80, it would reach 220, so it turns
    // down through 0 instead.
    const float reached = mount.angle + direction * Degrees(std::fabs(gap));
    if (reached < -arc || reached > limit) {
        direction = -direction;
    }
    mount.angle = std::clamp(mount.angle + direction * step, -arc, limit);
    return true;
}

} // namespace

float mount_heading(const battle::soldier& unit, const battle::team_record& record, std::int32_t mount) {
    const battle::VehicleMount& entry = record.mounts[static_cast<std::size_t>(mount)];
    return WrapHeading(base_heading(unit, record, mount) + Radians(static_cast<float>(entry.centre) + entry.angle));
}

void traverse_turret(battle::soldier& unit, battle::team_record& record, float seconds) {
    if (unit.kind != 2 || record.turret_frame == nullptr) {
        return;
    }
    // The frame is posed before the status check, so a turret that can no longer turn still keeps
    // its angle on the model.
    SetFrameAngle(record.turret_frame, -record.turret_angle);
    if (unit.status >= kCrewOutOfAction) {
        return;
    }
    if (record.wanted_turret_heading == 0.0f) {
        record.last_turret_step = 0.0f;
        return;
    }
    // The angle is relative to the hull, so the heading is rebuilt from the hull's current one
    // before the gap is measured.
    record.turret_heading = WrapHeading(Radians(record.turret_angle) + unit.heading);
    const float gap = HeadingGap(record.turret_heading, record.wanted_turret_heading);
    if (std::fabs(gap) <= kTurretClose) {
        record.last_turret_step = 0.0f;
        return;
    }
    // The turret also makes up for the hull's own turn, whose step is kept in radians.
    float step = seconds * record.turret_turn_rate + Degrees(record.last_hull_turn_step);
    if (gap < 0.0f) {
        step = -step;
    }
    // The angle and the heading move by the same step, and the signed step is kept for the mounts,
    // which use its size.
    record.turret_angle = WrapDegrees(record.turret_angle + step);
    record.turret_heading = WrapHeading(record.turret_heading + Radians(step));
    record.last_turret_step = step;
}

void traverse_mounts(battle::soldier& unit, battle::team_record& record, float seconds) {
    if (unit.kind != 2) {
        return;
    }
    for (std::int32_t index = 0; index < battle::team_record::kTurnedMounts; ++index) {
        if (index == battle::team_record::kFirstTurretMount) {
            continue;
        }
        battle::VehicleMount& mount = record.mounts[static_cast<std::size_t>(index)];
        SetFrameAngle(mount.frame, -mount.angle);
        if (mount.wanted_heading == 0.0f) {
            continue;
        }
        mount.heading = mount_heading(unit, record, index);
        const float gap = HeadingGap(mount.heading, mount.wanted_heading);
        // Clearing the wanted heading ends the order, so the mount stays idle until a new one is
        // set. The turret keeps its own wanted heading when it is close.
        if (std::fabs(gap) <= kMountClose) {
            mount.wanted_heading = 0.0f;
            continue;
        }
        float step = static_cast<float>(mount.rate) * seconds + Degrees(record.last_hull_turn_step);
        if (on_turret(index)) {
            step += std::fabs(record.last_turret_step);
        }
        // An all-round mount has no edges to respect, so its angle wraps instead of being clamped
        // and its limit is not read.
        if (mount.arc >= kAllRound) {
            mount.angle = WrapDegrees(mount.angle + (gap < 0.0f ? -step : step));
        } else if (!turn_limited(mount, gap, step, base_heading(unit, record, index))) {
            return;
        }
    }
}

} // namespace combat
