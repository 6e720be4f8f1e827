#include "battle/records/ForceManagers.h"
#include "battle/records/Scenario.h"

namespace battle {
namespace {

constexpr std::int32_t kNoSlot = -1;

// The lead slot when its count is positive, else the first slot after it whose count is not 0 (a negative one
// included). The player must be in range.
std::int32_t first_stocked(const scenario& battle, std::int32_t player, std::int32_t lead, std::int32_t last) {
    if (battle.support_count(player, lead) > 0) {
        return lead;
    }
    for (std::int32_t slot = lead + 1; slot <= last; ++slot) {
        if (battle.support_count(player, slot) != 0) {
            return slot;
        }
    }
    return kNoSlot;
}

bool player_in_range(std::int32_t player) {
    return player >= 0 && player < scenario::kPlayerSlots && player < force_managers().player_slot_count();
}

} // namespace

std::int32_t scenario::support_count(std::int32_t player, std::int32_t slot) const {
    if (!player_in_range(player) || slot < 0 || slot >= kSupportSlots) {
        return kNoSlot;
    }
    return support_counts[static_cast<std::size_t>(player)][static_cast<std::size_t>(slot)];
}

std::int32_t scenario::barrage_support_slot(std::int32_t player) const {
    return player_in_range(player) ? first_stocked(*this, player, 0, 3) : kNoSlot;
}

std::int32_t scenario::strike_support_slot(std::int32_t player) const {
    return player_in_range(player) ? first_stocked(*this, player, 5, 8) : kNoSlot;
}

std::int32_t scenario::smoke_support_slot(std::int32_t player) const {
    return support_count(player, 4) >= 1 ? 4 : kNoSlot;
}

bool scenario::has_barrage_support(std::int32_t player) const {
    return barrage_support_slot(player) != kNoSlot;
}

bool scenario::has_strike_support(std::int32_t player) const {
    return strike_support_slot(player) != kNoSlot;
}

bool scenario::has_smoke_support(std::int32_t player) const {
    return smoke_support_slot(player) != kNoSlot;
}

void scenario::use_support(std::int32_t player, std::int32_t slot) {
    // A negative count is the battle file's unlimited stock: lowering it would only run it towards overflow.
    if (support_count(player, slot) > 0) {
        --support_counts[static_cast<std::size_t>(player)][static_cast<std::size_t>(slot)];
    }
}

void scenario::use_barrage_support(std::int32_t player) {
    use_support(player, barrage_support_slot(player));
}

void scenario::use_strike_support(std::int32_t player) {
    use_support(player, strike_support_slot(player));
}

void scenario::use_smoke_support(std::int32_t player) {
    use_support(player, smoke_support_slot(player));
}

} // namespace battle
