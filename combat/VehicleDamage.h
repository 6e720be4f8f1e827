#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
struct team_record;
} // namespace battle

// A hit on a vehicle or gun resolved against its team record: where it struck, whether the armour held, what the
// crew and the machine lost, and what follows (mounts out of use, immobilised, knocked out, wrecked).
// Aspects: 0 front, 1 side, 2 rear, 3 top. Components 0-4, 5 the critical hit. Crew losses 0-3 members, 4 all.
// Damage codes: 0 none, 1-4 mount 0-3 of set 0, 5-8 mount 0-3 of set 1, 9 immobilised, 10 destroyed.
namespace combat {

namespace vehicle_damage {
constexpr std::int32_t kTop = 3;
constexpr std::int32_t kCritical = 5;
constexpr std::int32_t kAllCrew = 4;
constexpr std::int32_t kImmobilized = 9;
constexpr std::int32_t kDestroyed = 10;
// Ammunition kind 2 never gets through component 4.
constexpr std::int32_t kKindHeldByComponent4 = 2;
} // namespace vehicle_damage

// One fire draw for the top, one for the side (when not the top), one general draw for the component.
// `direction` is the way the hit travels, `heading` its yaw.
void draw_hit_aspect(const battle::team_record& record, const engine::Vector3& direction, float heading,
                     std::int32_t& component, std::int32_t& aspect);
// True when the armour (plus cover) stopped the hit; a stopped hit rings out at the vehicle.
bool armour_holds(const battle::team_record& record, std::int32_t component, std::int32_t aspect, std::int32_t kind,
                  std::int32_t strength, std::int32_t cover);
// The crew losses of a stopped hit: one general draw, plus three unless the hit has no effect at all.
std::int32_t draw_minor_damage(const battle::team_record& record, std::int32_t component, std::int32_t aspect);
// Two general draws: the crew losses and the damage code of a hit that got through.
void draw_penetration_damage(const battle::team_record& record, std::int32_t component, std::int32_t& losses,
                             std::int32_t& code);
// Component and aspect are not read: the losses and the code say everything.
void apply_damage(battle::team_record& record, std::int32_t component, std::int32_t aspect, std::int32_t losses,
                  std::int32_t code, battle::soldier* attacker);
// The armour test, the minor or penetration draws and their damage, as every kind of hit resolves it.
void strike_vehicle(battle::team_record& record, std::int32_t component, std::int32_t aspect, std::int32_t kind,
                    std::int32_t strength, std::int32_t cover, battle::soldier* attacker);

// A crew member still in the fight falls (`n`, drawn by the caller, picks nobody: see the walk in the .cpp);
// false with no crew left or no victim.
bool kill_crew(battle::team_record& record, std::int32_t n, battle::soldier* attacker);
void kill_all_crew(battle::team_record& record, battle::soldier* attacker);
// False for a mount outside 0-3 or a set outside 0-1; true when the position is empty.
bool damage_mount(battle::team_record& record, std::int32_t set, std::int32_t mount);
bool set_immobilized(battle::team_record& record);
// The vehicle is destroyed: credit by its group's class and, with `explode`, the wreck's explosion shot. False
// without a group, for a group class that earns no credit (which also makes no explosion), and for a wreck, which
// loses nothing more.
bool wreck(battle::team_record& record, battle::soldier* attacker, bool explode);
// Knocked out, not destroyed: the flag `destroyed` is the wreck's.
bool set_destroyed(battle::team_record& record);

} // namespace combat
