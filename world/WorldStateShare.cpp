#include "world/WorldStateShare.h"

#include "world/buildings/Buildings.h"
#include "world/cover/CoverMap.h"
#include "world/dividers/DividerClass.h"
#include "world/effects/EffectsStateHash.h"
#include "world/land/LandSystem.h"
#include "world/models/ClumpWrapper.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

namespace {

WorldStateShare share;

QN_Util::Installed<const QN_Util::StateHashContributor>& WorldPlace() {
    return QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::World)];
}

} // namespace

void WorldStateShare::AddToStateHash(QN_Util::StateHasher& hasher) const {
    const HeightField* heights = EnvironmentLand != nullptr ? EnvironmentLand->GetHeightField() : nullptr;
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
    AddEffectsToStateHash(hasher);
}

void InstallWorldStateShare() {
    WorldPlace().Install(share);
}

void RemoveWorldStateShare() {
    WorldPlace().Remove(share);
}
