/*
 * Gives the shell one accessor per subsystem, each answering with the installed object or else a
 * base-class one, so callers need no null check. The base environment's world calls go straight to
 * the engine, and two developer switches are combined here with the network state.
 */
#include "shell/base/Neighbours.h"

#include "shell/base/SharedState.h"

#include "engine/core/math/BBox.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"

namespace shell {
namespace {

// The battle world's extent on each axis.
constexpr float kBattleWorldSize = 3000.0f;

} // namespace

engine::EngineWorld* EnvironmentServices::CreateBattleWorld() {
    // The upper corner comes first, so the box runs from 0 to 3000 on each axis.
    const engine::BBox box{{kBattleWorldSize, kBattleWorldSize, kBattleWorldSize}, {0.0f, 0.0f, 0.0f}};
    return engine::WorldCreate(&box);
}

void EnvironmentServices::DestroyWorld(engine::EngineWorld* world) {
    engine::WorldDestroy(world);
}

void EnvironmentServices::AddCameraToWorld(engine::EngineWorld* world, engine::Camera* camera) {
    engine::WorldAddCamera(world, camera);
}

void EnvironmentServices::RemoveCameraFromWorld(engine::EngineWorld* world, engine::Camera* camera) {
    engine::WorldRemoveCamera(world, camera);
}

void EnvironmentServices::RenderWorld(engine::EngineWorld* world) {
    engine::WorldRender(world);
}

EnvironmentServices& Environment() {
    return InstalledOrBase(environmentServices);
}
BattleServices& Battle() {
    return InstalledOrBase(battleServices);
}
CombatServices& Combat() {
    return InstalledOrBase(combatServices);
}
NetServices& Net() {
    return InstalledOrBase(netServices);
}
OpponentServices& Opponent() {
    return InstalledOrBase(opponentServices);
}
BattleViewServices& BattleView() {
    return InstalledOrBase(battleViewServices);
}
ScreenServices& Screens() {
    return InstalledOrBase(screenServices);
}

bool ThinkingSwitchedOn() {
    // In a network game the machine's own AiEnabled drops out: false still gives true.
    return AiEnabled || Net().NetworkGame();
}

bool SpottingEveryStepOn() {
    // A network game overrides a set switch, so a SpottingEveryStep of 1 still gives false there.
    return SpottingEveryStep != 0 && !Net().NetworkGame();
}

} // namespace shell
