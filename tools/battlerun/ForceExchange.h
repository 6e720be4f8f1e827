#pragma once

#include "gamedata/GroupList.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/NetworkRole.h"

#include <cstdint>
#include <functional>
#include <string>

namespace battlerun {

// Takes "--forces <ms>" from the front of the arguments: once in the lobby the run waits that long, then hands its
// player's force to the other run, as the purchase screen does; the two waits choose which force goes first. False
// with a message for a wait that does not read.
bool TakeForcesSwitch(int& argc, char**& argv, std::int64_t& delay, std::string& message);

// The bought groups as "<type>x<count>" in the list's order, then the points left.
std::string DescribeForce(const RVI::GroupList& chosen, std::int32_t points);

// Waits `delay` milliseconds, posts the local slot's force with "BattleRun: player <slot> forces sent <force>", and
// steps until both machines know both forces, at most a minute; false with a message when they do not.
bool ExchangeForces(std::int64_t delay, HeadlessGame& game, const SessionReports& reports,
                    const std::function<void(const std::string&)>& report, std::string& message);

} // namespace battlerun
