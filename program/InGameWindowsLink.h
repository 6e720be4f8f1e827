#pragma once

#include "battleview/InGameWindows.h"

// The battle screen's windows among the screens' objects. The bottom panel and the maps are stand-ins until issue 63:
// their toggles show and hide them and follow the options' switches.
class InGameWindowsLink : public InGameWindows {
public:
    shell::GameWindowClass* Find(Window window) const override;
    void TogglePanel() override;
    void ToggleJumpMap() override;
    void ToggleMessagePanel() override;
    void ToggleOrdersMenuOption() override;
    bool OrdersMenuCovers(std::int32_t x, std::int32_t y) const override;
};
