/*
 * Feeds the world's simulation state into the battle-state hash, one part after another in a fixed
 * order that must be the same on machines comparing hashes. While the battle runs the parts are
 * hashed afresh at each call; once it has finished, the share goes through a cache. Installing
 * puts one static object in the World slot of the contributors, and removing takes the same object
 * out.
 */
#include "world/WorldStateShare.h"

#include "shell/base/Neighbours.h"
#include "world/Environment.h"
#include "world/buildings/Buildings.h"
#include "world/cover/CoverMap.h"
#include "world/dividers/DividerClass.h"
#include "world/effects/DebrisPool.h"
#include "world/effects/EffectsStateHash.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/ShellHole.h"
#include "world/effects/TracerController.h"
#include "world/effects/VictoryFlagPool.h"
#include "world/models/ClumpWrapper.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/TerrainHeight.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

namespace {

WorldStateShare share;

QN_Util::Installed<const QN_Util::StateHashContributor>& WorldPlace() {
    return QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::World)];
}

void AddWorld(QN_Util::StateHasher& hasher) {
    const HeightField* heights = LandHeightField();
    // Whether an optional part exists is hashed before its contents, so a missing part changes the
    // hash too. The same pattern guards the pointers below.
    hasher.AddBool(heights != nullptr);
    if (heights != nullptr) {
        heights->AddToStateHash(hasher);
    }
    hasher.AddBool(EnvironmentTerrainLogic != nullptr);
    if (EnvironmentTerrainLogic != nullptr) {
        EnvironmentTerrainLogic->AddToStateHash(hasher);
    }
    ClumpWrapperClass::AddAllToStateHash(hasher);
    AddBuildingsToStateHash(hasher);
    DividerClass::AddAllToStateHash(hasher);
    TheCoverMap.AddToStateHash(hasher);
    hasher.AddBool(TheEnvironment.tracers != nullptr);
    if (TheEnvironment.tracers != nullptr) {
        TheEnvironment.tracers->AddToStateHash(hasher);
    }
    hasher.AddBool(TheEnvironment.muzzleFlashes != nullptr);
    if (TheEnvironment.muzzleFlashes != nullptr) {
        TheEnvironment.muzzleFlashes->AddToStateHash(hasher);
    }
    hasher.AddBool(TheVictoryFlags != nullptr);
    if (TheVictoryFlags != nullptr) {
        TheVictoryFlags->AddToStateHash(hasher);
    }
    hasher.AddBool(TheDebris != nullptr);
    if (TheDebris != nullptr) {
        TheDebris->AddToStateHash(hasher);
    }
    AddEffectsToStateHash(hasher);
    // Shell holes have no such flag: with none installed they add nothing.
    if (const ShellHole* holes = shellHoles.Get()) {
        holes->AddToStateHash(hasher);
    }
}

} // namespace

void WorldStateShare::AddToStateHash(QN_Util::StateHasher& hasher) const {
    if (shell::Battle().BattleFinished()) {
        finishedWorld_.AddTo(hasher, AddWorld);
        return;
    }
    // Marking the cache on each call of a running battle keeps an earlier battle's digest from
    // being used when this one finishes.
    finishedWorld_.MarkChanged();
    AddWorld(hasher);
}

void InstallWorldStateShare() {
    WorldPlace().Install(share);
}

void RemoveWorldStateShare() {
    WorldPlace().Remove(share);
}
