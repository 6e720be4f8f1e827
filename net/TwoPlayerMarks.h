#pragma once

#include <array>
#include <cstdint>

namespace QN_Net {

// The events that act only once both players have sent theirs: one flag per player slot and kind. The
// ready-again counter counts the executed ready-again events of a return to the lobby.
struct TwoPlayerMarks {
    enum Kind { Start, Loaded, BattleEnd, Phase, Continue, KindCount };
    static constexpr std::int32_t kSlots = 2;

    // Marks the player's flag; false for a player outside the two slots, which no honest machine sends.
    bool Mark(Kind kind, std::int32_t player) {
        if (player < 0 || player >= kSlots) {
            return false;
        }
        flags[kind][static_cast<std::size_t>(player)] = true;
        return true;
    }
    bool Complete(Kind kind) const { return flags[kind][0] && flags[kind][1]; }
    void Clear(Kind kind) { flags[kind] = {false, false}; }
    void ClearAll() {
        for (auto& pair : flags) {
            pair = {false, false};
        }
        readyAgainCount = 0;
    }

    std::array<std::array<bool, kSlots>, KindCount> flags{};
    std::int32_t readyAgainCount = 0;
};

} // namespace QN_Net
