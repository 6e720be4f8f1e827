/*
 * Connects the input routing to the battlefield for picking. A click becomes a ray with PixelRay,
 * QueryLine collects what the ray meets, SoldierOfModel turns a hit object back into a soldier,
 * and SelectInPanel selects him. A drag goes through the shared selection box instead: shown at
 * its first corner, stretched and updated, then read by SelectGroupsInBox. Both paths end in the
 * bottom panel, which changes the selection.
 */
#include "battleview/BattlefieldPickingLink.h"

#include "battle/SelectList.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battleview/BottomPanelView.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "battleview/orders/SelectionBoxClass.h"
#include "engine/world/toolkits/collision/WorldIntersections.h"
#include "net/NetManager.h"
#include "shell/MainCamera.h"
#include "shell/base/LocalSide.h"
#include "shell/base/SharedState.h"
#include "world/collide/Collideable.h"
#include "world/collide/LineHitList.h"
#include "world/models/ClumpWrapper.h"

#include <cmath>

namespace {

engine::Vector3 ToVector(const shell::PickPoint& point) {
    return {point.x, point.y, point.z};
}

shell::PickPoint ToPickPoint(const engine::Vector3& point) {
    return {point.x, point.y, point.z};
}

float Length(const engine::Vector3& from, const engine::Vector3& to) {
    return std::sqrt(engine::Vector3LengthSquared(engine::Vector3Sub(to, from)));
}

} // namespace

bool BattlefieldPickingLink::OnBattleScreen() const {
    return shell::ScreenState == shell::kBattleScreen;
}

bool BattlefieldPickingLink::OnMapScreen() const {
    return shell::ScreenState == shell::kMapScreen;
}

bool BattlefieldPickingLink::NetworkPaused() const {
    const QN_Net::NetManager* net = QN_Net::TheNetManager;
    // Without a network manager the game counts as not paused.
    return net != nullptr && net->paused;
}

bool BattlefieldPickingLink::OrderPlacementIdle() const {
    const OrderPlacementClass* placement = orderPlacement.Get();
    // A placement that does not exist gives false just as a busy one does, so false does not mean
    // that an order is being placed.
    return placement != nullptr && !placement->IsActive();
}

void BattlefieldPickingLink::PixelRay(std::int32_t x, std::int32_t y, shell::PickPoint& start,
                                      shell::PickPoint& end) const {
    // Without an engine camera this zero line is returned, with both ends at the origin; QueryLine
    // copes with such a line of no length.
    engine::Line line{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    if (engine::Camera* camera = shell::TheCamera().GetEngineCamera()) {
        const engine::Vector2 pixel{static_cast<float>(x), static_cast<float>(y)};
        engine::CameraCalcPixelRay(camera, &line, &pixel);
    }
    start = ToPickPoint(line.start);
    end = ToPickPoint(line.end);
}

void BattlefieldPickingLink::QueryLine(const shell::PickPoint& start, const shell::PickPoint& end, std::uint32_t mask,
                                       std::vector<shell::LineHit>& hits) const {
    const engine::Vector3 from = ToVector(start);
    const engine::Vector3 to = ToVector(end);
    // The hits come back through the shared TheLineHitList, so it has to be read before another
    // line query runs.
    Collideable::AnyHitOnLine(from, to, static_cast<std::int32_t>(mask));
    const float length = Length(from, to);
    for (std::int32_t i = 0; i < TheLineHitList.Count(); ++i) {
        const LineHit& hit = TheLineHitList[i];
        if (hit.object == nullptr) {
            continue;
        }
        // The hit's place is a fraction of the line: 50 units along a line of 200 gives 0.25. A
        // line of no length gives 0 instead of dividing by zero.
        const float along = length > 0.0f ? Length(from, hit.point) / length : 0.0f;
        // Hits are appended in list order; the caller's vector is neither cleared nor sorted.
        hits.push_back({hit.object, static_cast<std::uint32_t>(hit.object->category), along, ToPickPoint(hit.point)});
    }
}

shell::Soldier* BattlefieldPickingLink::SoldierOfModel(const void* object) const {
    if (object == nullptr) {
        return nullptr;
    }
    // This walks the whole soldier table and compares only the model each soldier has in use, so
    // an object that is one of his other models finds nobody.
    for (int index = 0; index < battle::table_marks.soldiers; ++index) {
        battle::soldier* member = battle::soldier_at(index);
        if (member == nullptr) {
            continue;
        }
        // A negative index becomes a huge unsigned one and fails the size check together with
        // those past the end.
        const auto shown = static_cast<std::size_t>(member->model_in_use);
        const ClumpWrapperClass* model = shown < member->models.size() ? member->models[shown] : nullptr;
        // The model is converted to its Collideable part before the comparison, since a base part
        // may lie at another address and a void pointer carries no type to adjust by.
        if (model != nullptr && static_cast<const Collideable*>(model) == object) {
            return battle::shell_handle(member);
        }
    }
    return nullptr;
}

bool BattlefieldPickingLink::IsEnemy(const shell::Soldier& soldier) const {
    // Every side other than the local one counts as the enemy.
    return battle::soldier_of(soldier).identity.side != shell::GetLocalSide();
}

bool BattlefieldPickingLink::RevealAll() const {
    return shell::RevealAll;
}

void BattlefieldPickingLink::SelectInPanel(shell::Soldier& soldier) {
    BottomPanel().SelectSoldier(battle::soldier_of(soldier).identity.soldier_index);
}

bool BattlefieldPickingLink::BoxHidden() const {
    return selectionBox.IsHidden();
}

void BattlefieldPickingLink::ShowBox(const shell::PickPoint& firstCorner) {
    // The start corner is set before the box is shown, so it does not appear at the corner of an
    // earlier drag.
    selectionBox.SetStartCorner(ToVector(firstCorner));
    selectionBox.Show();
}

void BattlefieldPickingLink::SetBoxSecondCorner(const shell::PickPoint& corner) {
    selectionBox.SetEndCorner(ToVector(corner));
}

void BattlefieldPickingLink::UpdateBox(float step) {
    selectionBox.Update(step);
}

void BattlefieldPickingLink::HideBox() {
    selectionBox.Hide();
}

bool BattlefieldPickingLink::SelectGroupsInBox() {
    const battle::scenario* battle = battle::scenario_instance;
    QN_AI::SelectList groups;
    // The battle is tested first because the search is called on it. When either test fails, the
    // current selection stays as it was.
    if (battle == nullptr ||
        !battle->select_groups_in_box(SelectionBoxClass::GetStartCornerOf(selectionBox),
                                      SelectionBoxClass::GetEndCornerOf(selectionBox), groups, true)) {
        return false;
    }
    // The panel gets the groups only after a successful search.
    BottomPanel().SelectGroups(groups);
    return true;
}
