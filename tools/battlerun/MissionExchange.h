#pragma once

#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/NetworkRole.h"

#include <functional>
#include <string>

namespace battlerun {

// Takes "--mission <file>" from the front of the arguments: a mission file named as the game names it, relative to
// the data folder with backslashes (say "game\battles\a\b\c\x.btl"). False with a message for a name that is not a
// mission file's.
bool TakeMissionSwitch(int& argc, char**& argv, std::string& mission, std::string& message);

// In the lobby, the host announces the mission as the mission screen does; a client whose copy lacks it or differs
// asks for it and writes what arrives under its mission folders. The host goes on at once (the transfer travels in
// the frames both machines execute); a client waits, at most a minute, until the mission is ready here. Reports
// "BattleRun: mission <file> announced" or "... ready"; false with a message when it is not.
bool ExchangeMission(const std::string& mission, const NetworkRole& role, HeadlessGame& game,
                     const std::function<void(const std::string&)>& report, std::string& message);

} // namespace battlerun
