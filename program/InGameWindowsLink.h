#pragma once

#include "battleview/InGameWindows.h"

// The battle screen's windows among the screens' objects. The bottom panel is a stand-in until issue 63: its toggle
// shows and hides it and follows the options' switches.
class InGameWindowsLink : public InGameWindows {
public:
    shell::GameWindowClass* Find(Window window) const override;
    void TogglePanel() override;
    void ToggleJumpMap() override;
    void ToggleMessagePanel() override;
    void ToggleOrdersMenuOption() override;
    bool OrdersMenuCovers(std::int32_t x, std::int32_t y) const override;
    void ToggleOverlayMap() override;
    void ForgetOverlayMap() override;
    void ApplyMapRotation() override;
};
