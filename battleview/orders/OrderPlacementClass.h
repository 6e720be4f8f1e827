#pragma once

#include "battle/records/BattleLimits.h"
#include "battleview/markers/Marker.h"
#include "engine/core/math/Vector.h"
#include "net/Order.h"
#include "util/Installed.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>
#include <deque>

namespace battle {
class soldier;
} // namespace battle

namespace shell {
struct MouseState;
} // namespace shell

// Turns the player's choice of an order and his clicks on the battlefield into network orders. An order type is
// chosen (orders menu, bottom panel, hotkeys); each frame a marker leg follows the ground under the cursor, a left
// click commits the order and a right click cancels. While Shift is held the orders wait so that move legs chain;
// when it is up they are stamped, queued for execution and recorded for the replay. Nothing here writes battle
// state: orders reach the battle only through the network manager. One exists while a battle world is loaded.
class OrderPlacementClass {
public:
    // Order types; kNoOrder while nothing is being placed.
    static constexpr std::int32_t kNoOrder = 0;
    static constexpr std::int32_t kAssault = 1;
    static constexpr std::int32_t kMarch = 2;
    static constexpr std::int32_t kCaution = 3;
    static constexpr std::int32_t kFire = 4;
    static constexpr std::int32_t kDefend = 5;
    static constexpr std::int32_t kAmbush = 6;
    static constexpr std::int32_t kHide = 7;
    static constexpr std::int32_t kSmoke = 8;
    static constexpr std::int32_t kDeploy = 9;
    static constexpr std::int32_t kArtillery = 10;
    static constexpr std::int32_t kAirAttack = 11;
    static constexpr std::int32_t kNavalBarrage = 12;
    static constexpr std::int32_t kLastOrder = kNavalBarrage;
    // Legs one chain may hold; starting one more clears them all.
    static constexpr std::int32_t kMaxLegs = 40;

    OrderPlacementClass();
    // The legs are released and the pending orders dropped without being issued.
    ~OrderPlacementClass();
    OrderPlacementClass(const OrderPlacementClass&) = delete;
    OrderPlacementClass& operator=(const OrderPlacementClass&) = delete;

    // Cancels a drag selection, keeps the soldier (when one is given) whose group starts the first leg, sets the
    // type and starts a leg of it. A type outside 1-12 does nothing.
    void SetOrderMode(std::int32_t type, const battle::soldier* soldier = nullptr);
    bool IsActive() const { return orderType_ != kNoOrder; }
    // Releases every leg; nothing is being placed afterwards.
    void ClearMarkers();
    // The newest leg goes and a leg of the new type starts in its place: the committed legs stay. A type outside 1-12
    // does nothing.
    void RemoveLastMarker(std::int32_t type);
    void HideMarkers();
    void ShowMarkers();
    bool AreMarkersHidden() const { return markersHidden_; }

    // The per-frame step: the cursor readout, the leg following the ground, a commit on a left click or the end on
    // a right click, and the issue of the pending orders once Shift is up. True when the click was used, so that
    // the battlefield selection does not see it too.
    bool HandleMouse(const shell::MouseState& mouse);
    // The ground point under the cursor (the overlay map's point while it is open); false when there is none.
    bool PickGroundPoint(engine::Vector3& point, std::int32_t x, std::int32_t y) const;

    // The steps of placement, each open to the screens and tests that drive it. The first leg starts at the ordering
    // soldier (fire from a man on foot) or at his group's centre; each later one where the one before ended.
    void StartLeg(std::int32_t type);
    void UpdateLegOrigin();
    // The commit of a left click by the order type; (x, y) is the cursor, under which the fire type looks for a group.
    void CommitPoint(std::int32_t x, std::int32_t y);
    // A right click: the legs go and the pending orders are dropped unissued.
    void EndPlacement();
    // Each builds its order from the current selection and the target point (the fire type's from the group);
    // false, building nothing, outside the group selection mode.
    bool CommitMove(std::int32_t kind);
    bool CommitAttackLocation(std::int32_t kind);
    bool CommitAttackGroup(battle::GroupIndex target);
    bool CommitDefend(std::int32_t kind);
    bool CommitSupport(std::int32_t kind);
    void QueuePendingOrder(QN_Net::Order* order);
    // Oldest first, each stamped for the next frame when its phase is current (else turn 1), the first of each phase
    // replacing the groups' orders and the later ones appending; without a network manager they are dropped.
    void IssuePendingOrders();
    void DiscardPendingOrders();
    void AnnounceFirstPendingOrder() const;

    std::int32_t GetOrderType() const { return orderType_; }
    std::int32_t GetMarkerCount() const { return markerCount_; }
    // The leg in slot 1-40; null for an empty slot or a number outside them.
    Marker* GetMarker(std::int32_t slot) const;
    std::int32_t GetPendingCount() const { return static_cast<std::int32_t>(pendingOrders_.size()); }
    bool IsChaining() const { return chaining_; }
    const engine::Vector3& GetTargetPoint() const { return targetPoint_; }
    // The ordering soldier's index, battle::kNone while none is kept.
    battle::SoldierIndex GetOrderingSoldier() const { return orderingSoldier_; }

    // What the frame-rate line shows of the ground under the cursor, kept while that line is on: the terrain-logic
    // cell's column and row (-1 off the grid), the ground's height and the cell element's value.
    std::int32_t GetCursorColumn() const { return cursorColumn_; }
    std::int32_t GetCursorRow() const { return cursorRow_; }
    float GetCursorHeight() const { return cursorHeight_; }
    std::int32_t GetCursorElementValue() const { return cursorElementValue_; }

private:
    // The cursor fields from the ground under the cursor; left as they were when there is none.
    void ReadCursor(std::int32_t x, std::int32_t y);
    // The newest leg ends at the ground under the cursor, or the legs hide while there is none.
    void FollowCursor(std::int32_t x, std::int32_t y);
    void SetMarkersHidden(bool hidden);
    // The newest leg; null without one.
    Marker* NewestLeg() const;
    void ReleaseLeg(std::int32_t slot);
    // What every commit ends with: the order pending with its deployment copy, then the next leg of a move chained
    // with Shift, or the end of placement. True.
    bool AfterCommit(const QN_Util::RefPtr<QN_Net::Order>& order, bool chains);

    std::array<QN_Util::RefPtr<Marker>, kMaxLegs + 1> legs_{};
    std::int32_t markerCount_ = 0;
    std::deque<QN_Util::RefPtr<QN_Net::Order>> pendingOrders_;
    bool chaining_ = false;
    std::int32_t orderType_ = kNoOrder;
    engine::Vector3 targetPoint_{0.0f, 0.0f, 0.0f};
    // By index: the soldier may leave the battle while he is kept.
    battle::SoldierIndex orderingSoldier_ = battle::kNone;
    bool markersHidden_ = false;
    std::int32_t cursorColumn_ = battle::kNone;
    std::int32_t cursorRow_ = battle::kNone;
    float cursorHeight_ = 0.0f;
    std::int32_t cursorElementValue_ = 0;
};

// The order placement of the loaded battle world; null without one.
inline QN_Util::Installed<OrderPlacementClass> orderPlacement;
