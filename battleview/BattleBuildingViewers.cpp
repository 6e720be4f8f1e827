/*
 * Tells the buildings which of them hold soldiers the local player may see, and at what yaw, pitch
 * and building the battle camera stands, reading the soldier table and the camera controller
 * afresh at each call.
 */
#include "battleview/BattleBuildingViewers.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battleview/CameraControllerClass.h"
#include "gamedata/AIOptionsC.h"
#include "shell/base/LocalSide.h"
#include "shell/base/SharedState.h"
#include "world/buildings/Buildings.h"

namespace {

bool EveryoneSeen() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return shell::RevealAll || (options != nullptr && options->allEnemiesVisible);
}

} // namespace

std::vector<std::int32_t> BattleBuildingViewers::SeenOccupiedBuildings() const {
    std::vector<std::int32_t> buildings;
    const battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr) {
        return buildings;
    }
    const bool everyone = EveryoneSeen();
    const std::int32_t own = shell::GetLocalSide();
    for (int index = 0; index < battle::table_marks.soldiers; ++index) {
        const battle::soldier* member = battle::soldier_at(index);
        // Slots below the table's mark can be empty, so null is skipped before the side is read.
        if (member == nullptr || (!everyone && member->identity.side != own)) {
            continue;
        }
        const std::int32_t building = FindBuildingAtCell(BuildingCellAtPoint(member->position));
        if (building != BuildingTable::kNone) {
            // A building is added once per visible soldier: three in building 5 give 5, 5, 5, so
            // callers must expect duplicates.
            buildings.push_back(building);
        }
    }
    return buildings;
}

std::optional<BuildingViewers::Camera> BattleBuildingViewers::View() const {
    const engine::Vector3& angles = TheCameraController.GetLookAt();
    // The look-at vector holds angles, not a point.
    return Camera{angles.x, angles.y, TheCameraController.GetBuildingUnderCamera()};
}
