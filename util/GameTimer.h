#pragma once

#include <cstdint>

namespace QN_Util {

// A timer on the game clock (GameClock), which stands still while the game is paused or stalled. Its owner
// treats it as expired when the elapsed time, compared as an unsigned number, is at least the period, and then
// resets it; a game clock gone back below the start therefore counts as expired at once.
class GameTimer {
public:
    explicit GameTimer(std::uint32_t period);

    // Starts again from the game clock now (0 while there is no game clock); returns the new start.
    std::int32_t Reset();
    // The game clock minus the start; 0 while there is no game clock.
    std::uint32_t GetElapsed() const;

    std::int32_t start;
    std::uint32_t period;
};

} // namespace QN_Util
