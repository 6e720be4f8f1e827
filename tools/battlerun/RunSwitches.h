#pragma once

#include "tools/battlerun/ForceExchange.h"
#include "tools/battlerun/HostileMessage.h"
#include "tools/battlerun/NetworkTestSwitches.h"
#include "tools/battlerun/ReplaySwitches.h"

#include <cstdint>
#include <string>

namespace battlerun {

// Every switch of a run (a word starting "--", with the value it takes), each in its own header but for the computer
// players', the time limit and two without a value: "--computer-both" or "--computer-local", "--time-limit <ms>" (-1
// when not given), "--hold-to-win" (see BattleEnd.h) and "--messages" (see MessageLog.h).
struct RunSwitches {
    ReplaySwitches replay;
    NetworkTestSwitches network;
    HostileMessage hostile = HostileMessage::None;
    std::string mission;
    ForcesSwitch forces;
    bool holdToWin = false;
    bool messages = false;
    bool computerBoth = false;
    bool computerLocal = false;
    std::int64_t timeLimit = -1;
};

// Takes the switches from wherever they stand among the arguments, before, between or after the others, leaving the
// program's name and the other arguments in their order in argv[0..argc); false with a message for a switch that is
// unknown or does not read.
bool TakeRunSwitches(int& argc, char** argv, RunSwitches& switches, std::string& message);

} // namespace battlerun
