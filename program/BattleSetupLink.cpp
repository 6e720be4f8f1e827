/*
 * Carries a battle's set-up and release across to the camera controller, the world bounds, the
 * opponent's managers and the effect pools. The pools and shell holes are owned here and lent to
 * the rest of the program through holders, so creating one ends with an install and freeing one
 * starts with a removal.
 */
#include "program/BattleSetupLink.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/WorldBounds.h"

void BattleSetupLink::fill_world_bounds() {
    WorldBounds::Initialize();
}

void BattleSetupLink::place_camera(const engine::Vector3& position, const engine::Vector3& orientation) {
    BattleSetup::place_camera(position, orientation);
    // The controller gets the same placing as the base set-up, so that the two agree.
    TheCameraController.SetPosition(position);
    TheCameraController.SetOrientation(orientation);
}

void BattleSetupLink::reset_camera_controller() {
    TheCameraController.ResetStates();
}

void BattleSetupLink::set_camera_free_mode() {
    TheCameraController.SetFreeMode();
}

void BattleSetupLink::release_opponent() {
    maps_.Shutdown();
    // Their task forces hold the battle's groups, which go with it.
    players_.ReleasePlayers();
}

// The holders outlive this object, so whatever is still lent is withdrawn before the members go.
BattleSetupLink::~BattleSetupLink() {
    free_flag_pool();
    free_debris_pool();
    free_shell_holes();
}

void BattleSetupLink::create_shell_holes() {
    // Creating again first withdraws and frees the earlier holes, so the holder never points at a
    // replaced object.
    free_shell_holes();
    holes_ = std::make_unique<ShellHole>();
    shellHoles.Install(*holes_);
}

void BattleSetupLink::free_shell_holes() {
    if (holes_ != nullptr) {
        shellHoles.Remove(*holes_);
    }
    holes_.reset();
}

void BattleSetupLink::create_debris_pool() {
    free_debris_pool();
    debris_ = std::make_unique<DebrisPool>();
    TheDebris = debris_.get();
    explosionDebris.Install(*debris_);
}

void BattleSetupLink::free_debris_pool() {
    if (debris_ != nullptr) {
        explosionDebris.Remove(*debris_);
    }
    debris_.reset();
}

void BattleSetupLink::create_flag_pool() {
    flags_ = std::make_unique<VictoryFlagPool>();
    TheVictoryFlags = flags_.get();
    victoryFlagLinks.Install(flagLink_);
}

void BattleSetupLink::free_flag_pool() {
    victoryFlagLinks.Remove(flagLink_);
    flags_.reset();
}

void BattleSetupLink::place_victory_flags() {
    // Without a flag pool there is nothing to place. Locations are loaded first because marking
    // the grid depends on them.
    if (flags_ != nullptr) {
        flags_->LoadLocations();
        flags_->MarkOnGrid();
    }
}

engine::Vector3 BattleSetupLink::side_reference_vector(std::int32_t side) {
    // Starts at zero, the answer when no direction is written. A direction of (1, -1) becomes (1,
    // 0, -1).
    float direction[2] = {0.0f, 0.0f};
    players_.GetPlayerEnemyDirection(players_.FindPlayerBySide(side), direction);
    return {direction[0], 0.0f, direction[1]};
}
