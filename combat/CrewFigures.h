#pragma once

namespace battle {
class soldier;
struct team_record;
} // namespace battle

// The crew figures drawn on a vehicle model: shown or hidden by this machine's view, never read by the battle.
namespace combat {

// Every crew figure drawn (on) or kept only for collision (off); the type that carries no visible crew is left.
void set_seat_state(battle::team_record& record, bool on);
// Hides every crew figure of a vehicle destroyed or out of action.
void clear_seat_state(battle::team_record& record);
// A visible kind-2 vehicle shows its crew when they are out of action or out of the hatches; kind 1 clears them.
void update_crew_figures(const battle::soldier& unit, battle::team_record& record);

} // namespace combat
