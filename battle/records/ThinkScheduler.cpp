/*
 * Returns the thinking scheduler to its starting point, with no timers and both cursors at 0, and
 * hashes where it stands.
 */
#include "battle/records/ThinkScheduler.h"

#include "util/StateHash.h"

namespace battle {
namespace {

// The presence flag goes in first, so a timer not yet made differs from one whose start and period
// are both 0.
void hash_timer(QN_Util::StateHasher& hasher, const std::optional<QN_Util::GameTimer>& timer) {
    hasher.AddBool(timer.has_value());
    if (timer) {
        hasher.AddInt32(timer->start);
        hasher.AddUInt32(timer->period);
    }
}

} // namespace

void ThinkScheduler::reset() {
    think_timer.reset();
    group_think_timer.reset();
    soldier_cursor = 0;
    group_cursor = 0;
}

void ThinkScheduler::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hash_timer(hasher, think_timer);
    hash_timer(hasher, group_think_timer);
    hasher.AddInt32(soldier_cursor);
    hasher.AddInt32(group_cursor);
}

} // namespace battle
