#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace QN_Util {

// The network manager's game clock: signed milliseconds that advance only while a game runs and is not paused,
// so that whatever is timed on it stands still with the game.
class GameClock {
public:
    virtual ~GameClock() = default;
    virtual std::int32_t GameClockMilliseconds() const = 0;
};

// The network library installs its manager here when it starts and removes it when it stops; empty until then.
inline Installed<const GameClock> gameClock;

} // namespace QN_Util
