/*
 * Moves replay files between the paths named on the command line and one fixed name in the working
 * folder, the only name the manager's replay is given to load or save. The switches are taken
 * first; QueueReplay then fills the deployment and battle queues, CheckReplayTarget tries the
 * output path, and SaveReplay writes it once the orders are recorded. These three succeed at once
 * when their path is empty, so a caller need not ask first.
 */
#include "tools/battlerun/ReplaySwitches.h"

#include "net/NetManager.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace battlerun {
namespace {

// The game's file layer reads and writes inside the folder the run works in: a replay goes through it under this name.
constexpr const char* kPassingName = "battlerun replay.rpl";

// A path the system cannot resolve is kept as typed, so the failure shows when the file is used.
std::string Absolute(const char* path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string(path) : absolute.string();
}

std::string CannotWrite(const std::string& path) {
    return "the replay cannot be written to " + path;
}

} // namespace

// Stops at the first word it does not know and leaves it at argv[1] for another taker. With
// "--saved --replay a" argc goes from 4 to 3 to 1. A file switch given twice keeps the last path.
bool TakeReplaySwitches(int& argc, char**& argv, ReplaySwitches& switches, std::string& message) {
    while (argc >= 2) {
        const std::string_view name = argv[1];
        if (name == "--saved") {
            switches.saved = true;
            --argc;
            ++argv;
            continue;
        }
        std::string* file = name == "--replay"          ? &switches.replay
                            : name == "--record-replay" ? &switches.recordReplay
                                                        : nullptr;
        if (file == nullptr) {
            return true;
        }
        // An empty path counts as missing, because an empty field stands for a switch not given.
        if (argc < 3 || *argv[2] == '\0') {
            message = std::string(name) + " takes a file";
            return false;
        }
        *file = Absolute(argv[2]);
        argc -= 2;
        argv += 2;
    }
    return true;
}

bool AnyReplaySwitch(const ReplaySwitches& switches) {
    return switches.saved || !switches.replay.empty() || !switches.recordReplay.empty();
}

bool QueueReplay(const ReplaySwitches& switches, QN_Net::NetManager& manager, std::string& message) {
    if (switches.replay.empty()) {
        return true;
    }
    std::error_code error;
    std::filesystem::copy_file(switches.replay, kPassingName, std::filesystem::copy_options::overwrite_existing, error);
    // The copy's error has to be read here, as the remove below reuses the same variable.
    const bool loaded = !error && manager.replay.Load(kPassingName);
    std::filesystem::remove(kPassingName, error);
    if (!loaded) {
        message = "the replay " + switches.replay + " does not read";
        return false;
    }
    manager.replay.Run(manager.queues[QN_Net::Event::kDeploymentPhase]);
    manager.replay.Run(manager.queues[QN_Net::Event::kBattlePhase]);
    manager.ResetTurnCounter();
    return true;
}

bool CheckReplayTarget(const ReplaySwitches& switches, std::string& message) {
    if (switches.recordReplay.empty()) {
        return true;
    }
    std::error_code error;
    // Asked before the open, since opening to append creates a file that is not there.
    const bool existed = std::filesystem::exists(switches.recordReplay, error);
    // Appending writes nothing yet and truncates nothing.
    const bool opens = std::ofstream(switches.recordReplay, std::ios::binary | std::ios::app).is_open();
    if (!existed) {
        std::filesystem::remove(switches.recordReplay, error);
    }
    if (!opens) {
        message = CannotWrite(switches.recordReplay);
    }
    return opens;
}

bool SaveReplay(const ReplaySwitches& switches, QN_Net::NetManager& manager, std::string& message) {
    if (switches.recordReplay.empty()) {
        return true;
    }
    std::error_code error;
    // When Save fails the copy is not reached, so a file already at the target keeps its content.
    const bool saved = manager.replay.Save(kPassingName) &&
                       std::filesystem::copy_file(kPassingName, switches.recordReplay,
                                                  std::filesystem::copy_options::overwrite_existing, error);
    std::filesystem::remove(kPassingName, error);
    if (saved) {
        return true;
    }
    message = CannotWrite(switches.recordReplay);
    return false;
}

} // namespace battlerun
