/*
 * Manages a soldier's queue of pending actions, which is filled from the front and ends at the
 * first empty entry. A new action is filtered by the soldier's state before it is stored, and
 * clearing also wipes the recent actions.
 */
#include "battle/Soldier.h"

namespace battle {
namespace {

constexpr std::int32_t kGoingDown = 6;
constexpr std::int32_t kFallAction = 26;
constexpr std::int32_t kIdleAction = 1;
constexpr std::int32_t kWaitAction = 2;
constexpr std::int32_t kPauseAction = 12;
constexpr int kMostFilled = 8;

bool is_empty(const PendingAction& entry) {
    return entry.type == kNone && entry.animation == kNone;
}

} // namespace

void soldier::queue_action(std::int32_t type, std::int32_t animationNumber, std::int32_t value, std::int32_t flag) {
    if (casualty_state == kGoingDown && type != kFallAction) {
        return;
    }
    if (type == kWaitAction || type == kPauseAction) {
        type = kIdleAction;
    }
    // A riding soldier takes no actions, and the attempt also drops those already waiting.
    if (riding != 0) {
        clear_actions();
        return;
    }
    int filled = 0;
    while (filled < kPendingActions && !is_empty(pending_actions[static_cast<std::size_t>(filled)])) {
        ++filled;
    }
    if (filled >= kMostFilled) {
        return;
    }
    // An idle entry at the end gives way to the new action: with three entries, the last of them
    // idle, the new one goes to index 2. A queue of eight is refused before this.
    if (filled > 0) {
        const std::int32_t lastType = pending_actions[static_cast<std::size_t>(filled - 1)].type;
        if (lastType == kIdleAction || lastType == kWaitAction) {
            --filled;
        }
    }
    PendingAction& entry = pending_actions[static_cast<std::size_t>(filled)];
    entry.type = type;
    entry.animation = animationNumber;
    entry.value = value;
    entry.flag = flag;
}

void soldier::clear_actions() {
    for (PendingAction& entry : pending_actions) {
        entry = PendingAction();
    }
    for (RecentAction& entry : recent_actions) {
        entry = RecentAction();
    }
}

} // namespace battle
