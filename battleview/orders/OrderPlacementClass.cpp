/*
 * Runs the placement of an order as a chain of marker legs plus a queue of pending orders.
 * SetOrderMode and RemoveLastMarker both lead to StartLeg, which fills the next slot; HandleMouse
 * then drives each frame: it refreshes the chain's origin, handles a click, moves the newest leg
 * to the cursor and issues the queue once Shift is up. Slots count from 1, so markerCount_ is both
 * the number of legs and the newest leg's slot. Legs are made by the marker factory and handed
 * back to it through ReleaseLeg.
 */
#include "battleview/orders/OrderPlacementClass.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battleview/BottomPanelView.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/orders/CursorPicks.h"
#include "battleview/orders/OrderTypes.h"
#include "battleview/orders/PlacementInput.h"
#include "shell/base/SharedState.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InputControllerClass.h"
#include "world/buildings/Buildings.h"
#include "world/models/ClumpWrapper.h"

#include <cmath>

namespace {

constexpr std::int32_t kFirstLeg = 1;

// Where a soldier's model stands; his own position while it is not made.
engine::Vector3 ModelPosition(const battle::soldier& member) {
    // A negative model_in_use becomes a huge unsigned number, so the one bounds check catches it
    // too.
    const auto shown = static_cast<std::size_t>(member.model_in_use);
    const ClumpWrapperClass* model = shown < member.models.size() ? member.models[shown] : nullptr;
    return model != nullptr ? model->GetPosition() : member.position;
}

} // namespace

OrderPlacementClass::OrderPlacementClass() = default;

OrderPlacementClass::~OrderPlacementClass() {
    // Dropping the references alone would not hand the legs back to the factory, so they are
    // released explicitly.
    ClearMarkers();
    DiscardPendingOrders();
}

void OrderPlacementClass::SetOrderMode(std::int32_t type, const battle::soldier* soldier) {
    if (type <= kNoOrder || type > kLastOrder) {
        return;
    }
    if (shell::InputControllerClass* input = shell::inputController.Get()) {
        input->CancelDrag();
    }
    // Without a soldier given, the one kept from before stays.
    if (soldier != nullptr) {
        orderingSoldier_ = soldier->identity.soldier_index;
    }
    // The type must be stored before StartLeg, because UpdateLegOrigin reads orderType_ to choose
    // where the first leg begins.
    orderType_ = type;
    StartLeg(type);
}

// Pending orders are not touched here, so a caller that cancels must discard them as well. Empty
// slots are harmless, as ReleaseLeg skips them.
void OrderPlacementClass::ClearMarkers() {
    for (std::int32_t slot = kFirstLeg; slot <= kMaxLegs; ++slot) {
        ReleaseLeg(slot);
    }
    markerCount_ = 0;
    orderType_ = kNoOrder;
}

void OrderPlacementClass::RemoveLastMarker(std::int32_t type) {
    if (type <= kNoOrder || type > kLastOrder) {
        return;
    }
    // StartLeg raises the count again, so the new leg reuses the freed slot: 3 legs go to 2 and
    // back to 3.
    if (markerCount_ > 0) {
        ReleaseLeg(markerCount_);
        --markerCount_;
    }
    orderType_ = type;
    StartLeg(type);
}

void OrderPlacementClass::HideMarkers() {
    SetMarkersHidden(true);
}

void OrderPlacementClass::ShowMarkers() {
    SetMarkersHidden(false);
}

void OrderPlacementClass::SetMarkersHidden(bool hidden) {
    if (markersHidden_ == hidden) {
        return;
    }
    for (const QN_Util::RefPtr<Marker>& leg : legs_) {
        if (leg && hidden) {
            leg->Hide();
        } else if (leg) {
            leg->Show();
        }
    }
    markersHidden_ = hidden;
}

// Slot 0 is never used and gives null, so NewestLeg is null when the count is 0.
Marker* OrderPlacementClass::GetMarker(std::int32_t slot) const {
    return slot >= kFirstLeg && slot <= kMaxLegs ? legs_[static_cast<std::size_t>(slot)].Get() : nullptr;
}

Marker* OrderPlacementClass::NewestLeg() const {
    return GetMarker(markerCount_);
}

// The slot is not checked here and must lie within the array. The factory is told first, while the
// reference still holds the leg.
void OrderPlacementClass::ReleaseLeg(std::int32_t slot) {
    QN_Util::RefPtr<Marker>& leg = legs_[static_cast<std::size_t>(slot)];
    if (!leg) {
        return;
    }
    if (MarkerFactory* factory = markerFactory.Get()) {
        factory->Release(leg.Get());
    }
    leg.Reset();
}

void OrderPlacementClass::StartLeg(std::int32_t type) {
    // The array ends at slot 40, so a further leg would be out of bounds. Clearing also resets the
    // order type, which ends the placement.
    if (markerCount_ >= kMaxLegs) {
        ClearMarkers();
        return;
    }
    const OrderTypeRow& row = OrderTypeRowOf(type);
    // Types 1-9 fall back on the selected unit when no soldier is kept; the support types 10-12 do
    // not.
    if (type <= kDeploy && orderingSoldier_ == battle::kNone) {
        const shell::InputControllerClass* input = shell::inputController.Get();
        if (input != nullptr && input->selectedUnit != nullptr) {
            orderingSoldier_ = battle::soldier_of(*input->selectedUnit).identity.soldier_index;
        }
    }
    ++markerCount_;
    MarkerFactory* factory = markerFactory.Get();
    QN_Util::RefPtr<Marker>& leg = legs_[static_cast<std::size_t>(markerCount_)];
    // Without a factory the slot stays empty yet still counts, which is why users of a leg test it
    // for null.
    leg = factory != nullptr ? factory->Create(row.markerType) : nullptr;
    if (markerCount_ == kFirstLeg) {
        UpdateLegOrigin();
    } else if (const Marker* previous = GetMarker(markerCount_ - 1); previous != nullptr && leg) {
        leg->SetStart(previous->GetEnd());
    }
    // SetMarkersHidden does nothing when the flag already matches, so a leg made while the others
    // are hidden has to be hidden here.
    if (markersHidden_ && leg) {
        leg->Hide();
    }
}

void OrderPlacementClass::UpdateLegOrigin() {
    Marker* first = GetMarker(kFirstLeg);
    const battle::soldier* member = battle::soldier_at(orderingSoldier_);
    if (first == nullptr || member == nullptr) {
        return;
    }
    // Only a man on foot fires from his own place; vehicles, riders and every other order type
    // start at the group's centre.
    if (orderType_ == kFire && !member->is_vehicle() && member->riding == 0) {
        first->SetStart(ModelPosition(*member));
    } else if (const battle::full_group* group = battle::group_at(member->identity.group_index)) {
        // The centre the battle keeps: the view reads it and never recomputes it into the record.
        first->SetStart(group->centre);
    }
    // FollowCursor rebuilds just the newest leg. Once the chain has grown, a moved first leg would
    // keep its old shape unless rebuilt here.
    if (first->IsDirty() && first != NewestLeg()) {
        first->Rebuild();
    }
}

bool OrderPlacementClass::PickGroundPoint(engine::Vector3& point, std::int32_t x, std::int32_t y) const {
    return PickGroundUnderCursor(point, x, y);
}

bool OrderPlacementClass::HandleMouse(const shell::MouseState& mouse) {
    const std::int32_t x = mouse.mouseX;
    const std::int32_t y = mouse.mouseY;
    if (!OverlayMap().Shown() && shell::ShowFrameRate != 0) {
        ReadCursor(x, y);
    }
    bool used = false;
    if (IsActive() && GroupSelectionMode()) {
        // Repeated each frame so that the first leg's start keeps up with a moving soldier or
        // group.
        UpdateLegOrigin();
        // The right button is tested first, so pressing both at once cancels rather than commits.
        if (ButtonPressed(kRightButton)) {
            EndPlacement();
            used = true;
        } else if (ButtonPressed(kLeftButton)) {
            // The point under the click, not the one picked a frame before: the pointer may have moved in between,
            // as a person's quick clicks do, and every leg of a chain would then end where the last one did.
            FollowCursor(x, y);
            CommitPoint(x, y);
            used = true;
        }
        // Tested again because the click may have ended the placement. If a commit started another
        // leg, that leg gets its end in this same frame.
        if (IsActive()) {
            FollowCursor(x, y);
        }
    }
    chaining_ = ShiftHeld();
    // This runs even when nothing is being placed, so letting go of Shift sends a waiting chain.
    // The announcement comes first, while the queue still holds its oldest order.
    if (!chaining_ && !pendingOrders_.empty()) {
        AnnounceFirstPendingOrder();
        BottomPanel().HideDistance();
        ClearMarkers();
        IssuePendingOrders();
    }
    return used;
}

void OrderPlacementClass::ReadCursor(std::int32_t x, std::int32_t y) {
    engine::Vector3 point{};
    if (!PickGroundPoint(point, x, y)) {
        return;
    }
    const CursorCell cell = CursorCellAt(point);
    cursorColumn_ = cell.column;
    cursorRow_ = cell.row;
    cursorHeight_ = point.y;
    cursorElementValue_ = cell.elementValue;
}

void OrderPlacementClass::FollowCursor(std::int32_t x, std::int32_t y) {
    engine::Vector3 point{};
    // targetPoint_ keeps the last ground point found; the legs reappear through ShowMarkers as
    // soon as a pick succeeds.
    if (!PickGroundPoint(point, x, y)) {
        HideMarkers();
        return;
    }
    targetPoint_ = point;
    Marker* newest = NewestLeg();
    if (newest != nullptr) {
        newest->SetEnd(point);
        newest->Rebuild();
    }
    if (orderType_ <= kDeploy && shell::ScreenState == shell::kBattleScreen) {
        if (newest != nullptr) {
            // The distance is the straight line of the newest leg alone, height included, not the
            // chain's total: an offset of (3, 0, 4) passes 5.
            BottomPanel().ShowDistance(
                std::sqrt(engine::Vector3LengthSquared(engine::Vector3Sub(newest->GetEnd(), newest->GetStart()))));
        }
        HighlightBuildingAt(point);
    }
    ShowMarkers();
}

void OrderPlacementClass::EndPlacement() {
    BottomPanel().HideDistance();
    ClearMarkers();
    // Orders left in the queue would otherwise be issued by HandleMouse later in the same call if
    // Shift is up.
    DiscardPendingOrders();
}
