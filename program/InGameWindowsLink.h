/*
 * Declares the calls by which a window of the battle screen is looked up, its panels and maps are
 * toggled or locked, and its orders menu is placed at a point; it adds no data.
 */
#pragma once

#include "battleview/InGameWindows.h"

// The battle screen's windows among the screens' objects.
class InGameWindowsLink : public InGameWindows {
public:
    shell::GameWindowClass* Find(Window window) const override;
    void TogglePanel() override;
    void LockPanel() override;
    void OpenOrdersMenuAt(std::int32_t x, std::int32_t y) override;
    void ToggleJumpMap() override;
    void ToggleMessagePanel() override;
    void ToggleOrdersMenuOption() override;
    bool OrdersMenuCovers(std::int32_t x, std::int32_t y) const override;
    void ToggleOverlayMap() override;
    void ForgetOverlayMap() override;
    void ApplyMapRotation() override;
};
