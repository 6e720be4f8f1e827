#pragma once

#include "battle/records/BattleLimits.h"
#include "util/Installed.h"

namespace QN_AI {
class SelectList;
}

// What the order placement and the battlefield picking need of the battle screen's bottom panel, which installs its
// own while it is loaded. Until then there is no distance readout, and a pick replaces the current selection
// directly.
class BottomPanelView {
public:
    virtual ~BottomPanelView() = default;
    // The readout of the order leg's length, in world units.
    virtual void ShowDistance(float /*distance*/) {}
    virtual void HideDistance() {}
    // The soldier's group, with him as its selected soldier, becomes the selection.
    virtual void SelectSoldier(battle::SoldierIndex soldier);
    // The groups become the selection.
    virtual void SelectGroups(const QN_AI::SelectList& groups);
    // A click on the group's icon outside the panel (on the overlay map) acts as a click on its own entry; without the
    // panel the group becomes the selection.
    virtual void ClickGroup(battle::GroupIndex group);
    // The group's entry lights up as the one under the mouse; kNone lights none.
    virtual void HighlightGroup(battle::GroupIndex /*group*/) {}
};

inline QN_Util::Installed<BottomPanelView> bottomPanelView;

// The installed panel, or without one the base class, whose picks change the selection directly.
BottomPanelView& BottomPanel();
