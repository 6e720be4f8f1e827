#pragma once

#include "battle/records/BattleLimits.h"
#include "battle/records/BattleNeighbours.h"

#include <array>

namespace battle {

// The set-up of a battle from the current campaign's battle and the forces the players bought, and the game
// screen's world-only set-up. The program installs it in place of the stand-in set-up.
class BattleSetup : public BattleNeighbours {
public:
    // Refuses (false) on a network client that does not yet have the host's scenario choice, and when no world
    // could be loaded.
    bool setup_battle(scenario& battle, std::int32_t argument) override;
    bool setup_world_only(scenario& battle, std::int32_t argument) override;
    void free_weather_globe() override;
    // The world's cover map over the battle grid, loaded from beside the world file or built and saved there.
    void create_cover_map() override;
    void free_cover_map() override;
};

// Per soldier action, a rate of fatigue that only an action nothing calls reads.
inline constexpr int kBattleFactors = 31;
inline std::array<float, kBattleFactors> battle_factors{};
void reset_battle_factors();

// The side's list of soldiers, rebuilt from the battle's soldier list in its order.
void build_side_soldier_list(Side side);

} // namespace battle
