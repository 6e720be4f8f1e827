#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

class soldier;

// How a soldier carries his orders out on the battlefield: placing him, his action queue, his turns, his cover
// choice, the unit blocking his way, restarting and stopping his movement, and his two sight tests. Movement and
// engagement lean on these, and the soldier's own step provides them when it comes. Until then the base class
// stands in: it places him at the point with the heading folded into one turn, queues by the record's own rule,
// turns at once, keeps the point as cover, takes a move target as it stands, sees nothing, lets every occupant
// pass, drops a route without touching the grids and, when he goes down, only lets go of the enemy he tracks.
class SoldierConduct {
public:
    virtual ~SoldierConduct() = default;

    // Puts him at a point with a heading (radians, any turn).
    virtual void place(soldier& member, const engine::Vector3& point, float heading);
    virtual void queue_action(soldier& member, std::int32_t type, std::int32_t animationNumber, std::int32_t value,
                              std::int32_t flag);
    // The turn time in milliseconds, or 0 for a turn done at once.
    virtual std::int32_t turn_towards(soldier& member, const engine::Vector3& point, std::int32_t mode);
    // Moves `point` to the chosen cell and answers its index in the searched footprint; -1 refuses (point
    // unchanged). The search refuses only a riding soldier, so the stand-in keeps the point for anyone else.
    virtual std::int32_t choose_cover_position(soldier& member, engine::Vector3& point, std::int32_t size,
                                               float heading, std::int32_t postureIndex,
                                               std::int32_t footprintArgument);
    // Makes the point, on the ground, his move target and his route's goal; `team` is passed on to the ground snap.
    virtual void set_move_target(soldier& member, const engine::Vector3& point, std::int32_t team);
    // Makes the point his destination as well as his move target.
    virtual void set_destination(soldier& member, const engine::Vector3& point, std::int32_t team);
    // A crew member riding his vehicle, at its point.
    virtual void place_mounted(soldier& member, const engine::Vector3& point, float heading);
    // What he does about the unit holding the next cell of his route; the relation code.
    virtual std::int32_t relation_to_cell_occupant(soldier& /*member*/, std::int32_t /*cell*/) { return 0; }
    // True when his movement started again after an interruption.
    virtual bool restart_orders(soldier& /*member*/) { return false; }
    // Stops him where he stands.
    virtual bool stop_moving(soldier& member);
    // Stops him and has him move on after a pause.
    virtual bool stop_and_wait(soldier& member);
    // Takes up his stored route again after firing.
    virtual void advance_path(soldier& /*member*/, std::int32_t /*step*/) {}
    // Drops his route: the curve and its cells.
    virtual void clear_path(soldier& member);
    // A vehicle backs up to its move target rather than turning round.
    virtual bool should_reverse(const soldier& member);
    // He goes down: his tracked enemy is no longer tracked by him, and whoever engaged him lets go.
    virtual void drop_engagements(soldier& member);
    virtual bool can_see_soldier(const soldier& /*member*/, const soldier& /*other*/) { return false; }
    virtual bool can_see_point(const soldier& /*member*/, const engine::Vector3& /*point*/) { return false; }
    // One battle step of `stepMs` for him, and his part of the spotting pass.
    virtual void update(soldier& /*member*/, std::int32_t /*stepMs*/) {}
    virtual void spot_enemies(soldier& /*member*/) {}
};

inline QN_Util::Installed<SoldierConduct> soldierConduct;

// The installed conduct, or the stand-in.
SoldierConduct& conduct();

} // namespace battle
