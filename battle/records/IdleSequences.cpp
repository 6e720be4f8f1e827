/*
 * Writes the table of idle sequences and starts the battle's timers. init_idle_sequences clears
 * the whole table before it fills sequences 1 to 3, so nothing of an earlier battle stays in it.
 * set_up_timed_actions joins both steps for the battle set-ups.
 */
#include "battle/records/IdleSequences.h"

#include "battle/records/ActionTimers.h"

#include <algorithm>

namespace battle {
namespace {

constexpr std::size_t kLookAroundSequence = 1;
constexpr std::int32_t kCoverSequence = 2;
constexpr std::size_t kWatchSequence = 3;

IdleSequenceStep step(std::int32_t duration, std::int32_t spread, std::int32_t callback) {
    return {duration, spread, {kNone, kNone}, callback};
}

} // namespace

void init_idle_sequences() {
    using namespace idle_behaviour;
    idle_sequence_table = {};
    for (IdleSequence& sequence : idle_sequence_table) {
        // Sequences that get no steps below are linked to cover as well, and cover follows itself.
        sequence.next_sequence = kCoverSequence;
    }
    IdleSequence& look = idle_sequence_table[kLookAroundSequence];
    look.entry_count = 4;
    look.loops = 1;
    for (int index = 0; index < look.entry_count; ++index) {
        look.steps[static_cast<std::size_t>(index)] = step(10000, 0, kTurnRight);
    }
    IdleSequence& cover = idle_sequence_table[static_cast<std::size_t>(kCoverSequence)];
    cover.entry_count = 8;
    // By the spread rule, -3000 moves a duration by -1500 to 1499, so the first step lasts 8500 to
    // 11499. The array's size must agree with entry_count above.
    const std::array<IdleSequenceStep, 8> coverSteps{step(10000, -3000, kSeekCover), step(60000, -3000, kNothing),
                                                     step(20000, -5000, kSeekCover), step(60000, -30000, kNothing),
                                                     step(10000, -2000, kNothing),   step(10000, -2000, kSeekCover),
                                                     step(60000, -30000, kNothing),  step(10000, -2000, kNothing)};
    std::copy(coverSteps.begin(), coverSteps.end(), cover.steps.begin());
    IdleSequence& watch = idle_sequence_table[kWatchSequence];
    watch.entry_count = 4;
    watch.loops = 1;
    for (int index = 0; index < watch.entry_count; ++index) {
        watch.steps[static_cast<std::size_t>(index)] = step(60000, -30000, kWait);
    }
}

void set_up_timed_actions(ActionTimers::Callback squareRefresh) {
    start_battle_timers(squareRefresh);
    init_idle_sequences();
}

} // namespace battle
