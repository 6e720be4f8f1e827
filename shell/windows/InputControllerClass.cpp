/*
 * Decides each step whether the pointer belongs to a window or to the battlefield, and turns it
 * into hovering, a click selection or a box drag. Update passes input to the window stack first
 * and then checks the options, the screen and the pause before HandleBattlefield casts the ray.
 * PickUnit and OnUnitPicked resolve what the ray hits, and a click ends in SetGroup. The dragging
 * flag carries a drag from one step to the next.
 */
#include "shell/windows/InputControllerClass.h"

#include "gamedata/AIOptionsC.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace shell {

namespace {
constexpr std::int32_t kFirstButton = 0;

// The end of the ray: the start plus the ray's length along the direction to the camera's end point.
PickPoint RayEnd(const PickPoint& start, const PickPoint& end) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float dz = end.z - start.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Equal points give no direction, and dividing by the length would fail.
    if (length == 0.0f) {
        return start;
    }
    // From the origin towards (0, 3, 4) the length is 5 and the scale 200, so the ray ends at (0,
    // 600, 800).
    const float scale = InputControllerClass::kRayLength / length;
    return {start.x + dx * scale, start.y + dy * scale, start.z + dz * scale};
}

// The result points into the given vector, so it is valid only while that vector lives unchanged.
// An empty list gives null.
const LineHit* Farthest(const std::vector<LineHit>& hits) {
    const auto hit = std::max_element(hits.begin(), hits.end(),
                                      [](const LineHit& a, const LineHit& b) { return a.along < b.along; });
    return hit != hits.end() ? &*hit : nullptr;
}

const LineHit* Nearest(const std::vector<LineHit>& hits) {
    const auto hit = std::min_element(hits.begin(), hits.end(),
                                      [](const LineHit& a, const LineHit& b) { return a.along < b.along; });
    return hit != hits.end() ? &*hit : nullptr;
}
} // namespace

void InputControllerClass::Update(float step) {
    InterfaceControllerClass* stack = interfaceController.Get();
    // The stack is asked before any other test, so windows keep getting input while the
    // battlefield is paused or absent.
    if (stack != nullptr && stack->HandleInput(step)) {
        // A window has the pointer, so no unit is under it; a unit kept from an earlier step may also belong to a
        // battle freed since.
        hoveredUnit = nullptr;
        return;
    }
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options != nullptr && options->interfaceHidden) {
        return;
    }
    BattlefieldPicking* battlefield = battlefieldPicking.Get();
    if (battlefield == nullptr || !(battlefield->OnBattleScreen() || battlefield->OnMapScreen())) {
        hoveredUnit = nullptr;
        return;
    }
    // Without options, orders during a pause count as not allowed.
    if (battlefield->NetworkPaused() && (options == nullptr || !options->ordersWhilePaused)) {
        return;
    }
    HandleBattlefield(*battlefield, step);
}

void InputControllerClass::SetGroup(Soldier* soldier) {
    selectedUnit = soldier;
    BattleServices::DebugCycling* cycling = Battle().Cycling();
    if (soldier == nullptr || cycling == nullptr) {
        return;
    }
    // Only the first active index is reset: with the soldier index inactive and the team index at
    // 3, the team index becomes kNone and the group index is left alone.
    for (std::int32_t* index : {&cycling->soldierIndex, &cycling->teamIndex, &cycling->groupIndex}) {
        if (*index != BattleServices::DebugCycling::kInactive) {
            *index = BattleServices::DebugCycling::kNone;
            return;
        }
    }
}

void InputControllerClass::CancelDrag() {
    if (!dragging) {
        return;
    }
    // The box goes without SelectGroupsInBox, so the selection stays as it was. The flag is
    // cleared even when there is no battlefield any more.
    if (BattlefieldPicking* battlefield = battlefieldPicking.Get()) {
        battlefield->HideBox();
    }
    dragging = false;
}

void InputControllerClass::HandleBattlefield(BattlefieldPicking& battlefield, float step) {
    const MouseState* mouse = mouseState.Get();
    if (mouse == nullptr) {
        return;
    }
    const bool buttonDown = mouse->IsMouseButtonDown(kFirstButton);
    // buttonDown holds for as long as the button is held, while click marks the press itself. Both
    // are tested below, so a press still reaches PickUnit if the button already reads as up.
    const bool click = input != nullptr && input->Buttons() != nullptr && input->Buttons()->WasPressed(kFirstButton);
    PickPoint start{};
    PickPoint cameraEnd{};
    battlefield.PixelRay(mouse->mouseX, mouse->mouseY, start, cameraEnd);
    const PickPoint end = RayEnd(start, cameraEnd);

    if (!buttonDown && !dragging && !click) {
        // PickUnit writes nothing on a miss, so without this the last unit would stay hovered
        // after the pointer left it.
        hoveredUnit = nullptr;
        PickUnit(battlefield, start, end, false);
        return;
    }
    // A held button always moves the box. After release it follows once more, to the release
    // point, only if order placement is idle.
    if ((battlefield.OrderPlacementIdle() && dragging) || buttonDown) {
        std::vector<LineHit> hits;
        battlefield.QueryLine(start, end, BattlefieldPicking::kWorldMask, hits);
        const LineHit* ground = Nearest(hits);
        // A ray that meets no ground neither starts a drag nor moves the box.
        if (ground != nullptr && ground->object != nullptr) {
            if (!dragging && buttonDown) {
                dragging = true;
            }
            if (dragging) {
                // The first corner is set only while the box is hidden, so it stays where the drag
                // began and the second corner follows the pointer.
                if (battlefield.BoxHidden()) {
                    battlefield.ShowBox(ground->point);
                }
                battlefield.SetBoxSecondCorner(ground->point);
                battlefield.UpdateBox(step);
            }
        }
    }
    if (dragging && !buttonDown) {
        battlefield.HideBox();
        battlefield.SelectGroupsInBox();
        dragging = false;
    }
    // Only the step of the press selects a unit; later steps of the same hold pass false and just
    // update the hover.
    PickUnit(battlefield, start, end, click);
}

void InputControllerClass::PickUnit(BattlefieldPicking& battlefield, const PickPoint& start, const PickPoint& end,
                                    bool click) {
    std::vector<LineHit> hits;
    battlefield.QueryLine(start, end, BattlefieldPicking::kUnitMask, hits);
    const LineHit* unit = Farthest(hits);
    // A miss returns without touching the selection, so clicking empty ground keeps the selected
    // unit.
    if (unit != nullptr && unit->category == BattlefieldPicking::kUnitMask) {
        OnUnitPicked(battlefield, unit->object, click);
    }
}

void InputControllerClass::OnUnitPicked(BattlefieldPicking& battlefield, const void* object, bool click) {
    if (!battlefield.OnBattleScreen()) {
        return;
    }
    Soldier* soldier = battlefield.SoldierOfModel(object);
    // Hovering takes enemies and models without a soldier too; the limits below apply to clicks
    // alone.
    if (!click) {
        hoveredUnit = soldier;
        return;
    }
    // With RevealAll on, a model without a soldier gets through and clears the selection in
    // SetGroup.
    if (!battlefield.RevealAll() && (soldier == nullptr || battlefield.IsEnemy(*soldier))) {
        return;
    }
    // While chat is being typed, held letters are text and must not act as commands.
    if (soldier != nullptr && DeveloperMode && !Screens().ChatTyping()) {
        ApplyDeveloperClick(*soldier);
    }
    SetGroup(soldier);
    if (soldier != nullptr) {
        battlefield.SelectInPanel(*soldier);
    }
}

void InputControllerClass::ApplyDeveloperClick(Soldier& soldier) {
    const DirectInputClass* devices = directInputClass.Get();
    if (devices == nullptr) {
        return;
    }
    const auto held = [devices](std::int32_t key) {
        return (devices->keyState[static_cast<std::size_t>(key)] & DirectInputClass::kPressedBit) != 0;
    };
    const bool shift = held(KeyLeftShift) || held(KeyRightShift);
    BattleServices& battle = Battle();
    CombatServices& combat = Combat();
    // The kind is read once, and the key tests are independent, so several held keys all act on
    // the same click.
    const std::int32_t kind = battle.UnitKind(soldier);
    if (held(KeyA) && shift && kind == BattleServices::kVehicle) {
        combat.ToggleVehicleFlag(soldier);
    }
    if (held(KeyI) && kind != BattleServices::kInfantry) {
        combat.SetVehicleDestroyed(soldier);
    }
    if (held(KeyK)) {
        if (shift) {
            battle.DisbandGroup(soldier);
        } else if (kind == BattleServices::kVehicle && !combat.VehicleImmobilised(soldier)) {
            // K on a mobile vehicle immobilises it; on one already immobilised, or on any other
            // kind, it goes on to FallCasualty.
            combat.SetVehicleImmobilised(soldier);
        } else {
            combat.FallCasualty(soldier);
        }
    }
}

} // namespace shell
