/*
 * Reads the wait from the arguments, then trades the local player's force for the other machine's.
 * All waiting goes through StepUntil, so the game keeps stepping and messages can arrive
 * meanwhile; flags in the session reports say when they have. The net manager and the player
 * manager must exist before the exchange begins.
 */
#include "tools/battlerun/ForceExchange.h"

#include "ai/PlayerManager.h"
#include "net/NetManager.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <chrono>
#include <string_view>

namespace battlerun {
namespace {

// In milliseconds; the error text below repeats the number, so the two change together.
constexpr std::int64_t kLongestDelay = 60'000;

} // namespace

bool TakeForcesSwitch(int& argc, char**& argv, ForcesSwitch& forces, std::string& message) {
    if (argc < 2 || std::string_view(argv[1]) != "--forces") {
        return true;
    }
    // Settled before the number is read, so that "after" never reaches ReadRunNumber.
    forces.afterTheOther = argc >= 3 && std::string_view(argv[2]) == "after";
    if (argc < 3 || (!forces.afterTheOther && !ReadRunNumber(argv[2], 0, kLongestDelay, forces.delayMs))) {
        message = "--forces takes a wait of 0 to 60000 milliseconds, or after";
        return false;
    }
    forces.given = true;
    // Both words go, and the next switch lands at argv[1]: of "run --forces after --x", argc 4
    // becomes 2 and argv[0] is then "after".
    argc -= 2;
    argv += 2;
    return true;
}

std::string DescribeForce(const RVI::GroupList& chosen, std::int32_t points) {
    std::string text;
    for (int i = 0; i < chosen.GetCount(); ++i) {
        const RVI::GroupList::Entry& entry = chosen.GetEntry(i);
        // Type 3 bought twice with 40 points left gives "3x2 points 40"; an empty list gives
        // "points 40".
        text += std::to_string(entry.groupType) + "x" + std::to_string(entry.count) + " ";
    }
    return text + "points " + std::to_string(points);
}

bool ExchangeForces(const ForcesSwitch& forces, HeadlessGame& game, const SessionReports& reports,
                    const std::function<void(const std::string&)>& report, std::string& message) {
    if (forces.afterTheOther) {
        if (!StepUntil(game, [&] { return reports.otherForceReceived; })) {
            message = "the other player's force did not arrive within a minute";
            return false;
        }
    } else {
        // The moment is fixed before the first step, so the time the steps take counts towards the
        // delay. The wait's result is not used: the force is sent next either way.
        const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(forces.delayMs);
        StepUntil(game, [&] { return std::chrono::steady_clock::now() >= start; });
    }
    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    const RVI::CPlayerManager& players = *RVI::thePlayerManager;
    const std::int32_t slot = manager.LocalSlot();
    const RVI::GroupList* chosen = players.GetPlayerGroups(slot);
    const RVI::GroupList* available = players.GetAvailableGroups(slot);
    if (chosen == nullptr || available == nullptr) {
        message = "player " + std::to_string(slot) + " has no force to send";
        return false;
    }
    const std::int32_t points = players.GetPlayerPoints(slot);
    report("BattleRun: player " + std::to_string(slot) + " forces sent " + DescribeForce(*chosen, points));
    manager.Session().PostTaskForce(*available, *chosen, points);
    if (!StepUntil(game, [&] { return reports.forcesKnown; })) {
        message = "the forces were not exchanged within a minute";
        return false;
    }
    return true;
}

} // namespace battlerun
