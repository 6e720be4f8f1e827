#pragma once

#include "shell/base/Updateable.h"
#include "shell/input/BattlefieldPicking.h"
#include "shell/input/InputClass.h"
#include "shell/input/UnitSelection.h"
#include "util/Installed.h"

#include <cstdint>

namespace shell {

// Routes the input of each step: first to the window stack, and, when no window consumed the mouse, to the
// battlefield, where a 1000-unit ray from the cursor hovers and selects units and drags a selection box.
class InputControllerClass : public Updateable, public UnitSelection {
public:
    static constexpr std::int32_t kPriority = -5000;
    static constexpr const char* kName = "InputController";
    static constexpr float kRayLength = 1000.0f;

    explicit InputControllerClass(InputClass* input) : Updateable(kPriority, kName), input(input) {}

    void Update(float step) override;
    // Null clears the selection; a soldier also ends the battle's developer cycling (its first active index names
    // none).
    void SetGroup(Soldier* soldier) override;
    Soldier* GetGroup() const { return hoveredUnit; }
    void CancelDrag();

    InputClass* input;
    Soldier* selectedUnit = nullptr;
    Soldier* hoveredUnit = nullptr;
    bool dragging = false;

private:
    void HandleBattlefield(BattlefieldPicking& battlefield, float step);
    void PickUnit(BattlefieldPicking& battlefield, const PickPoint& start, const PickPoint& end, bool click);
    void OnUnitPicked(BattlefieldPicking& battlefield, const void* object, bool click);
    // The developer's held keys act on the clicked soldier.
    static void ApplyDeveloperClick(Soldier& soldier);
};

inline QN_Util::Installed<InputControllerClass> inputController;

} // namespace shell
