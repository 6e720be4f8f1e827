#pragma once

#include <string>

namespace QN_Net {
class NetManager;
}

namespace battlerun {

// The runner's switches for save and replay regressions (testing switches the game never sets):
//   --saved                  the battle argument names a saved game, whose next battle is played (SavedGameBattle.h);
//   --replay <file>          a replay file's orders run as the game's console runs a replay: queued for the
//                            deployment and for the battle as the battle is taken over, the turn count from 0;
//   --record-replay <file>   the orders the run's players gave (ReplayStream), the order file's among them, are
//                            saved to the file at its end.
// Paths are made absolute as they are taken, before the run works inside its data folder.
struct ReplaySwitches {
    bool saved = false;
    std::string replay;
    std::string recordReplay;
};

// Takes the switches from the front of the arguments; false with a message for one without its file.
bool TakeReplaySwitches(int& argc, char**& argv, ReplaySwitches& switches, std::string& message);
bool AnyReplaySwitch(const ReplaySwitches& switches);

// Queues the replay's orders, when one is given; false with a message when the file does not read.
bool QueueReplay(const ReplaySwitches& switches, QN_Net::NetManager& manager, std::string& message);
// Checks, before the battle is played, that the replay asked for can be written: the file opens for writing without
// losing what it holds, and one the check made is taken away again. False with a message when it cannot.
bool CheckReplayTarget(const ReplaySwitches& switches, std::string& message);
// Saves the run's replay, when asked to; false with a message when it cannot be written.
bool SaveReplay(const ReplaySwitches& switches, QN_Net::NetManager& manager, std::string& message);

} // namespace battlerun
