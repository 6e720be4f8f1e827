#pragma once

#include "gamedata/GroupList.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/NetworkRole.h"

#include <cstdint>
#include <functional>
#include <string>

namespace battlerun {

// When the run hands its player's force to the other run, as the purchase screen does: "--forces <ms>", that long
// after reaching the lobby, or "--forces after", once the other run's force has arrived (so that which goes first
// never depends on how fast either machine is).
struct ForcesSwitch {
    bool given = false;
    bool afterTheOther = false;
    std::int64_t delayMs = 0;
};

// Takes "--forces <ms>" or "--forces after" from the front of the arguments; false with a message for a wait that
// does not read.
bool TakeForcesSwitch(int& argc, char**& argv, ForcesSwitch& forces, std::string& message);

// The bought groups as "<type>x<count>" in the list's order, then the points left.
std::string DescribeForce(const RVI::GroupList& chosen, std::int32_t points);

// Waits as the switch says, posts the local slot's force with "BattleRun: player <slot> forces sent <force>", and
// steps until both machines know both forces, each wait at most a minute; false with a message when they do not.
bool ExchangeForces(const ForcesSwitch& forces, HeadlessGame& game, const SessionReports& reports,
                    const std::function<void(const std::string&)>& report, std::string& message);

} // namespace battlerun
