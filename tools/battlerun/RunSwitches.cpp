#include "tools/battlerun/RunSwitches.h"

#include "tools/battlerun/MissionExchange.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <functional>
#include <string_view>

namespace battlerun {
namespace {

constexpr std::int64_t kLongestTimeLimit = 0x7FFFFFFF;

// Takes its switches from the front of the arguments (argv[1] on), moving argc and argv past what it took and leaving
// them when the front holds another switch; false with a message for one of its own that does not read.
using SwitchTaker = std::function<bool(int& argc, char**& argv, std::string& message)>;

// A switch without a value sets its flag, taken from the front where it stands there.
bool TakeFlagSwitch(int& argc, char**& argv, std::string_view name, bool& flag) {
    if (argc < 2 || std::string_view(argv[1]) != name) {
        return true;
    }
    flag = true;
    --argc;
    ++argv;
    return true;
}

bool TakeComputerSwitch(int& argc, char**& argv, RunSwitches& switches, std::string& message) {
    const std::string_view name = argc >= 2 ? argv[1] : "";
    bool* player = name == "--computer-both"    ? &switches.computerBoth
                   : name == "--computer-local" ? &switches.computerLocal
                                                : nullptr;
    if (player == nullptr) {
        return true;
    }
    *player = true;
    --argc;
    ++argv;
    if (switches.computerBoth && switches.computerLocal) {
        message = "--computer-both and --computer-local exclude each other";
        return false;
    }
    return true;
}

bool TakeTimeLimitSwitch(int& argc, char**& argv, std::int64_t& timeLimit, std::string& message) {
    if (argc < 2 || std::string_view(argv[1]) != "--time-limit") {
        return true;
    }
    if (argc < 3 || !ReadRunNumber(argv[2], 1, kLongestTimeLimit, timeLimit)) {
        message = "the time limit is a whole number of milliseconds from 1";
        return false;
    }
    argc -= 2;
    argv += 2;
    return true;
}

} // namespace

bool TakeRunSwitches(int& argc, char** argv, RunSwitches& switches, std::string& message) {
    const SwitchTaker takers[] = {
        [&](int& n, char**& v, std::string& m) { return TakeReplaySwitches(n, v, switches.replay, m); },
        [&](int& n, char**& v, std::string& m) { return TakeNetworkTestSwitches(n, v, switches.network, m); },
        [&](int& n, char**& v, std::string& m) { return TakeHostileSwitch(n, v, switches.hostile, m); },
        [&](int& n, char**& v, std::string& m) { return TakeMissionSwitch(n, v, switches.mission, m); },
        [&](int& n, char**& v, std::string& m) { return TakeForcesSwitch(n, v, switches.forces, m); },
        [&](int& n, char**& v, std::string&) { return TakeFlagSwitch(n, v, "--hold-to-win", switches.holdToWin); },
        [&](int& n, char**& v, std::string&) { return TakeFlagSwitch(n, v, "--messages", switches.messages); },
        [&](int& n, char**& v, std::string& m) { return TakeComputerSwitch(n, v, switches, m); },
        [&](int& n, char**& v, std::string& m) { return TakeTimeLimitSwitch(n, v, switches.timeLimit, m); },
    };
    // The other arguments move down over the switches taken, so a word is read before its place is written.
    int kept = 1;
    for (int at = 1; at < argc;) {
        if (!std::string_view(argv[at]).starts_with("--")) {
            argv[kept++] = argv[at++];
            continue;
        }
        // The takers read from argv[1]: they see the arguments from this switch on.
        const int left = argc - at + 1;
        int remaining = left;
        for (const SwitchTaker& take : takers) {
            char** front = argv + at - 1;
            if (!take(remaining, front, message)) {
                return false;
            }
            if (remaining != left) {
                break;
            }
        }
        if (remaining == left) {
            message = "unknown switch " + std::string(argv[at]);
            return false;
        }
        at += left - remaining;
    }
    argc = kept;
    return true;
}

} // namespace battlerun
