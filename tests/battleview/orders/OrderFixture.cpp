/*
 * Implements a flat picking world and the fixture that drives order placement one frame at a time.
 * A test sets up units and a mode, then calls Step or Click; the placement asks the flat
 * battlefield for rays and hits, and its orders end up in the net manager's queues, where Queued
 * reads them. The constructor prepares the shared global state the placement relies on, and the
 * destructor takes it down.
 */
#include "tests/battleview/orders/OrderFixture.h"

#include "battle/CurrentSelection.h"
#include "battle/records/ShellSoldier.h"
#include "shell/input/KeyCodes.h"

#include <cmath>

namespace ordertest {

namespace {
constexpr float kEyeHeight = 100.0f;
// Where along the ray the ground and a unit's model lie: the model above the ground, nearer the camera.
constexpr float kGroundAlong = 0.5f;
constexpr float kUnitAlong = 0.49f;
constexpr float kUnitReach = 1.0f;
constexpr float kStep = 0.035f;
} // namespace

void FlatBattlefield::PixelRay(std::int32_t x, std::int32_t y, shell::PickPoint& start, shell::PickPoint& end) const {
    // The ray falls from height 100 to -100, so halfway along, at 0.5, it meets the ground: 100 -
    // 0.5 * 200 = 0.
    start = {static_cast<float>(x), kEyeHeight, static_cast<float>(y)};
    end = {static_cast<float>(x), -kEyeHeight, static_cast<float>(y)};
}

void FlatBattlefield::QueryLine(const shell::PickPoint& start, const shell::PickPoint& /*end*/, std::uint32_t mask,
                                std::vector<shell::LineHit>& hits) const {
    // The ground hit goes in first although a unit's is nearer, so the list is not sorted by
    // distance.
    if ((mask & kWorldMask) != 0 && !groundMissing) {
        hits.push_back({this, kWorldMask, kGroundAlong, {start.x, 0.0f, start.z}});
    }
    if ((mask & kUnitMask) == 0) {
        return;
    }
    for (const Unit& unit : units) {
        if (std::abs(start.x - unit.x) <= kUnitReach && std::abs(start.z - unit.z) <= kUnitReach) {
            // The hit carries the address of the entry in units, which SoldierOfModel compares;
            // adding units between the two calls could move the entries and break the match.
            hits.push_back({&unit, kUnitMask, kUnitAlong, {unit.x, 1.0f, unit.z}});
        }
    }
}

shell::Soldier* FlatBattlefield::SoldierOfModel(const void* object) const {
    for (const Unit& unit : units) {
        if (object == &unit) {
            return battle::shell_handle(unit.soldier);
        }
    }
    return nullptr;
}

OrderPlacementTest::OrderPlacementTest() : net_(QN_Net::NetLinks{.roles = &roles_, .seedSource = {}}) {
    QN_Net::TheNetManager = &net_;
    net_.phase = QN_Net::Event::kBattlePhase;
    input_.Initialize();
    // Clicks commit orders only in group mode, so each test starts in it.
    Battle().debug_cycling.mode = shell::BattleServices::DebugCycling::kGroupMode;
    group_ = &NewGroup(0);
    leader_ = NewTeam(*group_, 2, battletest::kRifleman).first_soldier;
    // Move legs start at the group's centre; a fixed one gives the tests a known first start
    // point.
    group_->centre = {5.0f, 0.0f, 5.0f};
    QN_AI::CurrentSelection = QN_AI::SelectList(group_->group_index);
}

OrderPlacementTest::~OrderPlacementTest() {
    placement_.ClearMarkers();
    QN_AI::CurrentSelection.Clear();
    QN_Net::TheNetManager = nullptr;
}

// Shift and presses are set before HandleMouse and the buttons released after it, so a press lasts
// exactly one step.
bool OrderPlacementTest::Step(std::int32_t x, std::int32_t y, bool shift, bool leftPress, bool rightPress) {
    mouse_.mouseX = x;
    mouse_.mouseY = y;
    if (leftPress) {
        input_.Buttons()->Press(0, x, y);
    }
    if (rightPress) {
        input_.Buttons()->Press(1, x, y);
    }
    devices_.keyState[shell::KeyLeftShift] = shift ? shell::DirectInputClass::kPressedBit : 0;
    const bool used = placement_.HandleMouse(mouse_);
    input_.Buttons()->Release(0);
    input_.Buttons()->Release(1);
    input_.Update(kStep);
    return used;
}

// The first step only moves the leg, and its result is dropped; the press comes in the second, at
// the same point.
bool OrderPlacementTest::Click(std::int32_t x, std::int32_t y, bool shift) {
    Step(x, y, shift);
    return Step(x, y, shift, true);
}

// The pointers are borrowed from the queue, so they must not be used after it is cleared. The cast
// relies on the queue holding only orders.
std::vector<const QN_Net::Order*> OrderPlacementTest::Queued(std::int32_t phase) const {
    std::vector<const QN_Net::Order*> orders;
    for (const QN_Util::RefPtr<QN_Net::Event>& event : net_.queues[static_cast<std::size_t>(phase)].Events()) {
        orders.push_back(static_cast<const QN_Net::Order*>(event.Get()));
    }
    return orders;
}

// Counting empties the message list, so a second call counts only what was posted in between.
std::int32_t OrderPlacementTest::MessagesPosted() {
    std::int32_t count = 0;
    QN_Util::String text;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    while (Battle().messages.PopMessage(text, group, importance)) {
        ++count;
    }
    return count;
}

} // namespace ordertest
