#pragma once

#include "battle/BattleSetup.h"
#include "program/VictoryFlagLink.h"
#include "world/effects/DebrisPool.h"
#include "world/effects/ShellHole.h"
#include "world/effects/VictoryFlagPool.h"

#include <memory>

namespace RVI {
class CMapManager;
class CPlayerManager;
} // namespace RVI

// The battle's set-up with the battle view's part (the camera placed and reset), the world bounds of the world it
// loaded, and the computer opponent's, whose map manager shuts down and whose players are released with the battle, and
// whose players tell each side's way toward the enemy; and the battle's victory flags, debris and shell holes, the
// flags reaching the strategic map and the grids while they exist.
class BattleSetupLink : public battle::BattleSetup {
public:
    BattleSetupLink(RVI::CMapManager& maps, RVI::CPlayerManager& players)
        : maps_(maps), players_(players), flagLink_(maps) {}
    ~BattleSetupLink() override;

    void fill_world_bounds() override;
    void place_camera(const engine::Vector3& position, const engine::Vector3& orientation) override;
    void reset_camera_controller() override;
    void set_camera_free_mode() override;
    void create_shell_holes() override;
    void free_shell_holes() override;
    void release_opponent() override;
    void create_debris_pool() override;
    void free_debris_pool() override;
    void create_flag_pool() override;
    void free_flag_pool() override;
    void place_victory_flags() override;
    // The side's player's enemy direction on the strategic map, (columns, 0, rows): zero until the players have set
    // up, and for a side no player has.
    engine::Vector3 side_reference_vector(std::int32_t side) override;

private:
    RVI::CMapManager& maps_;
    RVI::CPlayerManager& players_;
    VictoryFlagLink flagLink_;
    std::unique_ptr<VictoryFlagPool> flags_;
    std::unique_ptr<DebrisPool> debris_;
    std::unique_ptr<ShellHole> holes_;
};
