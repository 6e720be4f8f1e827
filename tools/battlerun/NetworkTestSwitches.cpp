/*
 * Reads the testing switches from the front of the arguments and applies them, the link time-out
 * to the transport and the stop to the running process. In both fields -1 stands for not given,
 * which no accepted value can equal as both ranges start at 1.
 */
#include "tools/battlerun/NetworkTestSwitches.h"

#include "net/DirectPlayTransport.h"
#include "net/NetManager.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <csignal>
#include <cstdio>
#include <limits>
#include <string_view>

namespace battlerun {
namespace {

constexpr std::int64_t kLongestLinkTimeout = 600'000;

} // namespace

// Each switch and its value are dropped by moving argv on by two, so argv[0] no longer names the
// program afterwards: "run --stop-at 40 host" leaves "40" and "host" with argc 2. The first word
// that is no switch ends the reading with success and stays for the caller.
bool TakeNetworkTestSwitches(int& argc, char**& argv, NetworkTestSwitches& switches, std::string& message) {
    while (argc >= 2) {
        const std::string_view name = argv[1];
        if (name == "--link-timeout") {
            if (argc < 3 || !ReadRunNumber(argv[2], 1, kLongestLinkTimeout, switches.linkTimeoutMs)) {
                message = "--link-timeout takes 1 to 600000 milliseconds";
                return false;
            }
        } else if (name == "--stop-at") {
            if (argc < 3 || !ReadRunNumber(argv[2], 1, std::numeric_limits<std::int32_t>::max(), switches.stopAtStep)) {
                message = "--stop-at takes a step from 1";
                return false;
            }
        } else {
            return true;
        }
        argc -= 2;
        argv += 2;
    }
    return true;
}

bool AnyNetworkTestSwitch(const NetworkTestSwitches& switches) {
    return switches.linkTimeoutMs != -1 || switches.stopAtStep != -1;
}

void ApplyLinkTimeout(const NetworkTestSwitches& switches, QN_Net::NetManager& manager) {
    // The cast gives null for a transport of another kind, which then keeps its own timing.
    auto* network = dynamic_cast<QN_Net::DirectPlayTransport*>(&manager.GetTransport());
    if (switches.linkTimeoutMs != -1 && network != nullptr) {
        network->SetLinkTimeout(static_cast<std::uint32_t>(switches.linkTimeoutMs));
    }
}

void StopIfDue(NetworkTestSwitches& switches, std::int32_t step) {
    if (step != switches.stopAtStep) {
        return;
    }
    // Cleared before the stop so that the same step, met again, does not stop the run twice.
    switches.stopAtStep = -1;
    std::printf("BattleRun: stops at step %d\n", step);
    // A stopped process flushes nothing, so the line must be out before the signal for a watcher
    // to see it.
    std::fflush(stdout);
    std::raise(SIGSTOP);
}

} // namespace battlerun
