#pragma once

#include "screens/Screen.h"

#include <cstdint>

namespace battle {
class full_group;
class soldier;
} // namespace battle

namespace screens {

// The pop-up column of nine order buttons that opens beside the cursor once the player has picked a group or soldier.
// A button, or its key, sets the order placement to place that order for the selected soldier's group and closes the
// menu; the next click on the ground commits it. It opens only while the options' orders-menu switch is on. It reads
// the selection and the phase and writes nothing of the battle: the order goes out through the placement.
class OrdersMenu : public Screen {
public:
    static constexpr std::int32_t kWidth = 65;
    static constexpr std::int32_t kHeight = 141;
    static constexpr std::int32_t kButtonCount = 9;

    OrdersMenu();

    // Places the menu beside the cursor, kept on the screen and above the bottom panel when that is open.
    void SetPosition(std::int32_t mouseX, std::int32_t mouseY);
    // Whether the cursor lies over the menu's buttons, so that a click there is not also taken by what lies below.
    bool IsMouseOver() const;
    bool Covers(std::int32_t x, std::int32_t y) const;
    // Flips the options' orders-menu switch; switched off, an open menu closes.
    void ToggleOption();

    void Load() override;
    void Unload() override;
    void OnOpen() override;
    bool HandleMouse(float step) override;
    bool HandleKey(float step) override;
    void Update(float step) override;

    std::int32_t left = 50;
    std::int32_t top = 50;

private:
    // The page and buttons at the menu's place, each button enabled as the primary group and the phase allow. Without
    // a primary group or a selected soldier nothing can be ordered: the menu closes.
    void Layout();
    void CloseMenu();
    // The soldier to order when orders may be given now; null otherwise.
    static battle::soldier* OrderingSoldier();
    void Choose(std::int32_t button, battle::soldier* soldier);
};

} // namespace screens
