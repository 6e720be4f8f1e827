/*
 * Reads single records of the animation table into a plain struct and walks the links between
 * them. Indexes outside the table yield defaults instead of a read, and follow_chain relies on
 * that to stop.
 */
#include "combat/AnimationFacts.h"

#include "gamedata/AnimationTable.h"

namespace combat {
namespace {

constexpr std::size_t kFireFrameSlot = 1;
constexpr std::size_t kFireWindowSlot = 2;
constexpr std::size_t kFrameCountSlot = 4;
constexpr std::size_t kPlayValueSlot = 6;
constexpr std::size_t kModelSlot = 8;
constexpr std::size_t kChainSlot = 9;

bool in_table(std::int32_t index) {
    return index >= 0 && index < RV_GameSystem::kAnimationCount;
}

} // namespace

AnimationFacts animation_facts(std::int32_t index) {
    if (!in_table(index)) {
        // The default facts carry a chain of -1, so an index outside the table also ends a chain.
        return {};
    }
    const RV_GameSystem::AnimationEntry& entry = RV_GameSystem::AnimationTable[static_cast<std::size_t>(index)];
    const std::int32_t chain = entry[kChainSlot];
    return {entry[kFireFrameSlot],
            entry[kFireWindowSlot],
            entry.GetFloat(RV_GameSystem::animation_slot::kDistance),
            entry[kFrameCountSlot],
            entry[RV_GameSystem::animation_slot::kLoops],
            entry[kPlayValueSlot],
            entry[kModelSlot],
            chain > 0 ? chain : -1};
}

std::int32_t animation_record_index(std::int32_t number) {
    return in_table(number) ? RV_GameSystem::AnimationIndex[static_cast<std::size_t>(number)] : -1;
}

ChainEnd follow_chain(std::int32_t index) {
    const AnimationFacts first = animation_facts(index);
    // The model comes from the first record, never from later ones; a field of 1000 or less gives
    // 0.
    ChainEnd end{index, first.model > kModelIdsAbove ? first.model : 0};
    // A chain that comes back on itself ends where it would repeat.
    for (std::int32_t step = 0; step < RV_GameSystem::kAnimationCount; ++step) {
        const std::int32_t next = animation_facts(end.index).chain;
        // Only a return to the starting record is caught here. A loop further on, such as 5, 7, 9,
        // 7, is ended by the step limit.
        if (next < 0 || next == index || !in_table(next)) {
            break;
        }
        end.index = next;
    }
    return end;
}

} // namespace combat
