#pragma once

#include <cstdint>
#include <string>

namespace QN_Net {
class NetManager;
}

namespace battlerun {

// Testing switches of a network run, which the game never sets: how long the link may stay silent before it counts as
// lost ("--link-timeout <ms>", the transport's own 10 s when not given), and a step after which the run stops itself
// as a hung machine would, until a signal lets it go on ("--stop-at <step>").
struct NetworkTestSwitches {
    std::int64_t linkTimeoutMs = -1;
    std::int64_t stopAtStep = -1;
};

// Takes those switches, in any order, from the front of the arguments; false with a message for one that does not read.
bool TakeNetworkTestSwitches(int& argc, char**& argv, NetworkTestSwitches& switches, std::string& message);
bool AnyNetworkTestSwitch(const NetworkTestSwitches& switches);

// Gives the manager's network transport the link time-out, when one was given: before it hosts or joins.
void ApplyLinkTimeout(const NetworkTestSwitches& switches, QN_Net::NetManager& manager);

// At the step given, once, says "BattleRun: stops at step <n>" and stops the process (SIGSTOP) until it is continued.
void StopIfDue(NetworkTestSwitches& switches, std::int32_t step);

} // namespace battlerun
