#pragma once

#include "battle/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

class soldier;

// How a soldier carries his orders out on the battlefield: placing him, his action queue, his turns, his cover
// choice, the unit blocking his way, restarting and stopping his movement, and his two sight tests. Movement and
// engagement lean on these, and the soldier's own step provides them when it comes. Until then the base class
// stands in: it places him at the point with the heading folded into one turn, queues by the record's own rule,
// turns at once, keeps the point as cover, sees nothing, lets every occupant pass and drops a route without touching
// the grids.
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
    // What he does about the unit holding the next cell of his route; the relation code.
    virtual std::int32_t relation_to_cell_occupant(soldier& /*member*/, std::int32_t /*cell*/) { return 0; }
    // True when his movement started again after an interruption.
    virtual bool restart_orders(soldier& /*member*/) { return false; }
    // Stops him where he stands.
    virtual bool stop_moving(soldier& member);
    // Drops his route: the curve and its cells.
    virtual void clear_path(soldier& member);
    // A vehicle backs up to its move target rather than turning round.
    virtual bool should_reverse(const soldier& member);
    virtual bool can_see_soldier(const soldier& /*member*/, const soldier& /*other*/) { return false; }
    virtual bool can_see_point(const soldier& /*member*/, const engine::Vector3& /*point*/) { return false; }
};

inline QN_Util::Installed<SoldierConduct> soldierConduct;

// The installed conduct, or the stand-in.
SoldierConduct& conduct();

} // namespace battle
