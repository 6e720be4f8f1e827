/*
 * Keeps a soldier's fixed-size lists: actions waiting, actions already taken and idle sequences
 * asked for. A new action goes in behind the filled entries or over a trailing idle one, and work
 * is taken from the front, where the rest move up. Popping copies the front action into the recent
 * list before it is overwritten, so that order matters. The searches share one helper that answers
 * an index or kNone.
 */
#include "battle/records/Soldier.h"
#include "battle/records/UnitActions.h"

#include <algorithm>
#include <span>

namespace battle {
namespace {

constexpr std::int32_t kGoingDown = 6;
constexpr int kMostFilled = 8;
constexpr std::int32_t kPauseAnimation = 201;
constexpr std::int32_t kPauseLength = -1500;
// A pause already among the next few entries is not asked for again.
constexpr int kPauseLookAhead = 3;

// Both fields must be unset, because a pause animation is queued with kNone as its type and still
// counts as filled.
bool is_empty(const PendingAction& entry) {
    return entry.type == kNone && entry.animation == kNone;
}

template <class Entries, class Field>
std::int32_t first_with(const Entries& entries, Field field, std::int32_t value) {
    const auto found = std::ranges::find(entries, value, field);
    return found == entries.end() ? kNone : static_cast<std::int32_t>(found - entries.begin());
}

// Entries after `from` move up one place; the last keeps its contents.
template <class Entries>
void move_up(Entries& entries, std::size_t from) {
    std::copy(entries.begin() + static_cast<std::ptrdiff_t>(from) + 1, entries.end(),
              entries.begin() + static_cast<std::ptrdiff_t>(from));
}

} // namespace

// The order of the checks matters: a soldier going down refuses everything but falling and keeps
// his lists, while a riding one loses both the pending and the recent list and queues nothing.
void soldier::queue_action(std::int32_t type, std::int32_t animationNumber, std::int32_t value, std::int32_t flag) {
    if (casualty_state == kGoingDown && type != unit_action::kFalling) {
        return;
    }
    if (type == unit_action::kWait || type == unit_action::kPause) {
        type = unit_action::kIdle;
    }
    if (riding != 0) {
        clear_actions();
        return;
    }
    int filled = 0;
    while (filled < kPendingActions && !is_empty(pending_actions[static_cast<std::size_t>(filled)])) {
        ++filled;
    }
    // Fullness is judged before a trailing idle entry is given up, so with eight filled the new
    // action is dropped even when the last is idle.
    if (filled >= kMostFilled) {
        return;
    }
    // A trailing idle or wait gives way to the new action: with three filled and the third idle,
    // filled drops from 3 to 2 and the third place is overwritten.
    if (filled > 0) {
        const std::int32_t lastType = pending_actions[static_cast<std::size_t>(filled - 1)].type;
        if (lastType == unit_action::kIdle || lastType == unit_action::kWait) {
            --filled;
        }
    }
    PendingAction& entry = pending_actions[static_cast<std::size_t>(filled)];
    entry.type = type;
    entry.animation = animationNumber;
    entry.value = value;
    entry.flag = flag;
}

void soldier::pop_action() {
    push_recent_action(pending_actions[0]);
    move_up(pending_actions, 0);
}

void soldier::push_recent_action(const PendingAction& entry) {
    std::copy_backward(recent_actions.begin(), recent_actions.end() - 1, recent_actions.end());
    recent_actions[0] = {entry.type, entry.animation, entry.value, entry.work[1]};
}

void soldier::clear_actions() {
    pending_actions.fill(PendingAction());
    recent_actions.fill(RecentAction());
}

std::int32_t soldier::find_queued_action(std::int32_t type) const {
    return first_with(pending_actions, &PendingAction::type, type);
}

std::int32_t soldier::find_queued_animation(std::int32_t animationNumber) const {
    return first_with(pending_actions, &PendingAction::animation, animationNumber);
}

std::int32_t soldier::find_recent_action(std::int32_t animationNumber) const {
    return first_with(recent_actions, &RecentAction::animation, animationNumber);
}

std::int32_t soldier::find_recent_action_by_type(std::int32_t type) const {
    return first_with(recent_actions, &RecentAction::type, type);
}

void soldier::remove_queued_action(std::int32_t type) {
    const std::int32_t index = find_queued_action(type);
    if (index != kNone) {
        move_up(pending_actions, static_cast<std::size_t>(index));
    }
}

std::int32_t soldier::bring_action_forward(std::int32_t type) {
    const std::int32_t index = find_queued_action(type);
    if (index == kNone) {
        return kNone;
    }
    // Entries ahead are discarded without reaching the recent list. For an index of 2 the front is
    // shifted out twice; for 0 nothing moves and the answer is still 1.
    for (std::int32_t dropped = 0; dropped < index; ++dropped) {
        move_up(pending_actions, 0);
    }
    return 1;
}

void soldier::queue_pause_animation() {
    // Set before the test, so the request is recorded even when no entry is queued.
    pause_animation_requested = 1;
    const auto nextFew = std::span(pending_actions).first(kPauseLookAhead);
    if (action != unit_action::kWait || first_with(nextFew, &PendingAction::animation, kPauseAnimation) != kNone) {
        return;
    }
    queue_action(kNone, kPauseAnimation, kPauseLength, 0);
}

void soldier::request_idle_sequence(std::int32_t sequence, std::int32_t delay, const engine::Vector3* point) {
    if (sequence == idle.sequence) {
        return;
    }
    // kNone in the sequence field marks a free slot; with none left the request is dropped.
    const std::int32_t free = first_with(sequence_requests, &SequenceRequest::sequence, kNone);
    if (free == kNone) {
        return;
    }
    sequence_requests[static_cast<std::size_t>(free)] = {sequence, delay,
                                                         point != nullptr ? *point : engine::Vector3{}};
}

void soldier::pop_idle_request() {
    move_up(sequence_requests, 0);
}

void soldier::clear_event_slots() {
    sequence_requests.fill(SequenceRequest());
}

} // namespace battle
