#pragma once

namespace battle {
class soldier;
struct team_record;
struct weapon_instance;
} // namespace battle

namespace combat {

// The shooter's aim point: his target point moved by four fire draws a, b, c, e (each per mille) as
// ((b - a), (e - c)) x 0.001 x `scale`, kept on the battle grid and put on the ground.
void scatter_aim_point(battle::soldier& shooter, float scale);

// Mount 0 of the record's main set.
bool is_main_gun(const battle::team_record& record, const battle::weapon_instance& instance);

} // namespace combat
