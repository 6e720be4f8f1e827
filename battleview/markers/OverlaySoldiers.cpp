/*
 * Reads the input controller and the soldier records afresh on each call and keeps nothing between
 * calls. The side comes from the current soldier, so it changes with him.
 */
#include "battleview/markers/OverlaySoldiers.h"

#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "shell/windows/InputControllerClass.h"

namespace overlay_soldiers {
namespace {

constexpr std::int32_t kOutOfAction = 3;
constexpr std::int32_t kCellKindMask = 0x7F;

} // namespace

const battle::soldier* InputSoldier() {
    // Both the controller and its selected unit may be null; either gives a null soldier.
    const shell::InputControllerClass* input = shell::inputController.Get();
    return input != nullptr && input->selectedUnit != nullptr ? &battle::soldier_of(*input->selectedUnit) : nullptr;
}

const battle::soldier* UnderMouse() {
    const shell::InputControllerClass* input = shell::inputController.Get();
    return input != nullptr && input->hoveredUnit != nullptr ? &battle::soldier_of(*input->hoveredUnit) : nullptr;
}

battle::Side InputSide() {
    const battle::soldier* current = InputSoldier();
    return current != nullptr ? current->identity.side : battle::kNone;
}

bool OutOfAction(const battle::soldier& member) {
    return member.status >= kOutOfAction;
}

std::int32_t CellKind(const battle::soldier& member) {
    // Drops the entry's high bit: 0x8B gives 11, the same kind as 0x0B.
    return member.cell_element & kCellKindMask;
}

} // namespace overlay_soldiers
