#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace shell {
class GameWindowClass;
}

// The windows of a running battle that belong to the screens above the battle view: the battle screen loads, opens
// and toggles them through this interface, which the program installs with the screens' objects. Without it there
// are none: nothing opens and every toggle does nothing.
class InGameWindows {
public:
    enum Window : std::int32_t {
        kChatPanel,
        kMessagePanel,
        kBriefing,
        kBottomPanel,
        kJumpMap,
        kOverlayMap,
        kOrdersMenu,
        kSurrenderPopUp,
        kDebriefing,
        kMultiplayerChoice,
        kWindowCount
    };

    virtual ~InGameWindows() = default;
    // Null for a window that does not exist.
    virtual shell::GameWindowClass* Find(Window /*window*/) const { return nullptr; }

    // The bottom panel: shown or hidden, and locked once the battle ends. Its selection is the order placement's
    // `BottomPanelView`.
    virtual void TogglePanel() {}
    virtual void LockPanel() {}
    virtual void ToggleJumpMap() {}
    // The overlay map's switch, which the bottom panel's map button flips.
    virtual void ToggleOverlayMap() {}
    virtual void ToggleMessagePanel() {}
    // The orders menu's option of opening at a click on one's own group.
    virtual void ToggleOrdersMenuOption() {}
    // Whether the orders menu is open over the screen point.
    virtual bool OrdersMenuCovers(std::int32_t /*x*/, std::int32_t /*y*/) const { return false; }
    // The orders menu moves to the screen point, opening when it is closed.
    virtual void OpenOrdersMenuAt(std::int32_t /*x*/, std::int32_t /*y*/) {}
    // The overlay map's switch (`OverlayMapView::Shown`) goes off, as at every start and end of a battle screen.
    virtual void ForgetOverlayMap() {}
    // Both battle maps turn their pictures by the options' quarter turns.
    virtual void ApplyMapRotation() {}
};

inline QN_Util::Installed<InGameWindows> inGameWindows;

// The installed windows, or none.
inline InGameWindows& BattleWindows() {
    return QN_Util::InstalledOrBase(inGameWindows);
}
