#pragma once

#include "battle/records/BattleLimits.h"
#include "battle/records/BattleNeighbours.h"

#include <array>

namespace battle {

// The set-up of a battle from the current campaign's battle and the forces the players bought, and the game
// screen's world-only set-up. The program installs it with the parts around the battle it leaves to others.
class BattleSetup : public BattleNeighbours {
public:
    // Where the battle's camera starts: position and orientation (yaw, pitch, roll).
    struct CameraStart {
        engine::Vector3 position{};
        engine::Vector3 orientation{};
    };

    // Refuses (false) on a network client that does not yet have the host's scenario choice, and when no world
    // could be loaded.
    bool setup_battle(scenario& battle, std::int32_t argument) override;
    bool setup_world_only(scenario& battle, std::int32_t argument) override;
    void free_weather_globe() override;
    // The world's cover map over the battle grid, loaded from beside the world file or built and saved there.
    void create_cover_map() override;
    void free_cover_map() override;

    // Where the last set-up placed the camera.
    const CameraStart& camera_start() const { return camera_start_; }
    // Over the middle of the loaded world; the battle view puts its camera there too.
    virtual void place_camera(const engine::Vector3& position, const engine::Vector3& orientation);

private:
    CameraStart camera_start_;
};

// Per soldier action, a rate of fatigue that only an action nothing calls reads.
inline constexpr int kBattleFactors = 31;
inline std::array<float, kBattleFactors> battle_factors{};
void reset_battle_factors();

// The side's list of soldiers, rebuilt from the battle's soldier list in its order.
void build_side_soldier_list(Side side);

} // namespace battle
