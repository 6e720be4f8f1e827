// tavo-battlerun: plays a battle of a data set without a window, posting the orders of an order file through the
// lock-step manager, and prints the battle-state digest every K steps (see OrderScript.h for the file).
//
//   tavo-battlerun [--saved] [--replay <file>] [--record-replay <file>] [--link-timeout <ms>] [--stop-at <step>]
//       [--hostile frame|order|name|count|medal] [--mission <file>] [--forces <ms>|after] [--hold-to-win]
//       [--messages] [--computer-both | --computer-local] [--time-limit <ms>] <data folder> <battle> <steps> <every>
//       [orders file] [seed] [acknowledge] [host[:port] | client -<address>[:port]]
//
// The switches (the words starting "--", each with its value) may stand anywhere among the other arguments.
// With --computer-both (a testing switch the game never sets) the computer plays both slots of single play; what the
// computer players do is printed as it happens. The run then ends with the battle, as its screen would end it: when
// a side is broken or surrenders, when a side has held every victory location for the capture-all countdown (with
// --hold-to-win, the option that lets it end a battle), or when the game clock reaches the time limit given (none by
// default): "BattleRun: step <n> ends the battle: <why>" (see BattleEnd.h), the fighting soldiers and the victory
// locations' holders, then the players' results. A run whose steps run out first prints the fighting soldiers then.
// A run of single play with a person's orders ends so too when given --hold-to-win, as the battle screen ends it for
// a person who turned that option on (the same orders and seed play the same battle through the screens).
//
// With a role the battle is played by two runs, one hosting and one joining over the network (port 1944 unless
// given); each posts its own player's orders and both print the digests of the same steps. When the other run goes,
// the run says so and plays on alone, the computer taking the other's slot (or ends, when the battle had not begun).
// A network battle ends by the rule of single play (a time limit may be given with the role) at one step on both
// runs; the two then hand over the host's record of the soldiers and their medals as their debriefings would (see
// NetworkDebriefing.h).
// With --computer-local (another testing switch) the computer plays the run's own slot as a person would: privately,
// only its orders crossing to the other run. With --hostile (a testing switch too) the run, once in the lobby, sends
// the other one message no sound machine sends (see HostileMessage.h), for the other to cut it off. With --mission
// (both runs give it) the host announces that mission file in the lobby and the client takes it, asking for it when
// its data folder lacks it (see MissionExchange.h). With --forces <ms> the run hands its player's force to the other
// once that long has passed in the lobby, with --forces after once the other's force has arrived (see
// ForceExchange.h). The battle is a name of "game\battles\" (say "Hill 108 Small"); without an order file (or with "-")
// the battle starts once the computer has deployed its slots, a person's men standing where the set-up put them. The
// seed (1 when none is given) seeds both lock-step generators before the battle is created,
// so that one seed and one order file always print the same digests. With "acknowledge" the run also posts each order's
// acknowledgement, as the machine giving it does, which changes no digest.
//
// A network run's frames are made from the battle's turns and the run's seed alone, so that two sessions of one battle
// print the same digests. --link-timeout and --stop-at (testing switches, see NetworkTestSwitches.h) set how long a
// silent link lasts and stop the run at a step, as a machine that hangs would stop.
//
// With --messages (a testing switch too) the run prints every message the battle posts, for either side (see
// MessageLog.h).
//
// With --saved (single play) the battle is a saved game of the data folder, whose next battle is played with the men
// it carried over (see SavedGameBattle.h); --replay runs a replay file's orders and --record-replay saves the run's
// (see ReplaySwitches.h).

#include "ai/PlayerManager.h"
#include "net/NetManager.h"
#include "tools/battlerun/BattleEnd.h"
#include "tools/battlerun/ForceExchange.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/HostileMessage.h"
#include "tools/battlerun/MessageLog.h"
#include "tools/battlerun/MissionExchange.h"
#include "tools/battlerun/NetworkDebriefing.h"
#include "tools/battlerun/NetworkRole.h"
#include "tools/battlerun/NetworkTestSwitches.h"
#include "tools/battlerun/OrderGroups.h"
#include "tools/battlerun/ReplaySwitches.h"
#include "tools/battlerun/RunSwitches.h"
#include "tools/battlerun/SavedGameBattle.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kUsageError = 2;
constexpr std::int64_t kMostSteps = 10'000'000;
constexpr std::int64_t kLargestSeed = 0xFFFFFFFF;
// A manager that stalls takes no step; the run gives up rather than wait for ever.
constexpr std::int64_t kStallAllowance = 100;
constexpr std::int64_t kNetworkPassesPerStep = 5000;

int Usage(const char* why) {
    std::fprintf(stderr,
                 "tavo-battlerun: %s\nusage: tavo-battlerun [--saved] [--replay <file>] [--record-replay <file>] "
                 "[--link-timeout <ms>] [--stop-at <step>] "
                 "[--hostile frame|order|name|count|medal] [--mission <file>] [--forces <ms>|after] "
                 "[--hold-to-win] [--messages] [--computer-both | --computer-local] [--time-limit <ms>] "
                 "<data folder> <battle> "
                 "<steps> <every> [orders file] [seed] [acknowledge] [host[:port] | client -<address>[:port]]\n"
                 "(the switches may stand anywhere among the other arguments)\n",
                 why);
    return kUsageError;
}

} // namespace

int main(int argc, char** argv) {
    battlerun::RunSwitches switches;
    std::string switchMessage;
    if (!battlerun::TakeRunSwitches(argc, argv, switches, switchMessage)) {
        return Usage(switchMessage.c_str());
    }
    battlerun::NetworkRole role;
    std::string roleMessage;
    if (!battlerun::TakeNetworkRole(argc, argv, role, roleMessage)) {
        return Usage(roleMessage.c_str());
    }
    const bool networked = role.kind != battlerun::NetworkRole::Kind::Alone;
    if (switches.computerLocal && !networked) {
        return Usage("--computer-local needs host or client");
    }
    if (switches.timeLimit != -1 && !switches.computerBoth && !networked) {
        return Usage("--time-limit needs --computer-both, host or client");
    }
    // Without any of these, a person's orders of single play are played for all the steps asked, as a replay.
    const bool endsWithBattle = switches.computerBoth || networked || switches.holdToWin;
    if ((!switches.mission.empty() || switches.forces.given) && !networked) {
        return Usage("--mission and --forces need host or client");
    }
    if (battlerun::AnyNetworkTestSwitch(switches.network) && !networked) {
        return Usage("--link-timeout and --stop-at need host or client");
    }
    if (battlerun::AnyReplaySwitch(switches.replay) && networked) {
        return Usage("--saved, --replay and --record-replay are for single play");
    }
    if (!battlerun::HostileFitsRole(switches.hostile, role, switchMessage)) {
        return Usage(switchMessage.c_str());
    }
    if (argc < 5 || argc > 8) {
        return Usage("wrong number of arguments");
    }
    std::int64_t steps = 0;
    std::int64_t every = 0;
    std::int64_t seed = 1;
    if (!battlerun::ReadRunNumber(argv[3], 1, kMostSteps, steps) ||
        !battlerun::ReadRunNumber(argv[4], 1, kMostSteps, every)) {
        return Usage("steps and every are whole numbers from 1");
    }
    if (argc >= 7 && !battlerun::ReadRunNumber(argv[6], 0, kLargestSeed, seed)) {
        return Usage("the seed is a whole number from 0 to 4294967295");
    }
    const bool acknowledge = argc == 8 && std::string(argv[7]) == "acknowledge";
    if (argc == 8 && !acknowledge) {
        return Usage("the last argument may only be \"acknowledge\"");
    }
    battlerun::OrderScript script;
    std::string message;
    // Read before the install folder becomes the current one, so that a relative path means what it says.
    const bool withOrders = argc >= 6 && std::string(argv[5]) != "-";
    if (withOrders && !battlerun::ReadOrderScript(argv[5], script, message)) {
        std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
        return kUsageError;
    }
    if (switches.replay.saved && !script.forces.empty()) {
        return Usage("a saved game fields the forces it holds: no force lines with --saved");
    }
    if (!battlerun::CheckReplayTarget(switches.replay, message)) {
        std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
        return 1;
    }
    // Without orders the battle starts once the battle screen fades in on the computer's deployment, as a person at
    // the deployment screen would press the start (over the network each run presses its own). A replay brings its
    // deploy moves along and starts at once, after them.
    const bool startAfterDeployment = !withOrders && switches.replay.replay.empty();
    if (!withOrders && !startAfterDeployment) {
        battlerun::ParseOrderScript("", script, message);
    }
    const battlerun::RunPlan plan{static_cast<std::int32_t>(steps), static_cast<std::int32_t>(every),
                                  static_cast<std::uint32_t>(seed), acknowledge, !switches.replay.recordReplay.empty()};
    const auto print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    battlerun::ScriptedBattle run(std::move(script), plan, print);
    battlerun::MessageLog messageLog(run, print);
    std::optional<QN_Util::ScopedInstall<decltype(battle::battleEventLog)>> messagesLogged;
    if (switches.messages) {
        messagesLogged.emplace(battle::battleEventLog, messageLog);
    }
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.SetComputerPlaysBothSlots(switches.computerBoth);
    players.SetComputerPlaysLocalSlot(switches.computerLocal);
    players.onTrace = [](const std::string& line) {
        std::printf("BattleRun: %s\n", line.c_str());
        std::fflush(stdout);
    };
    battlerun::HeadlessGame game;
    if (!game.Start(argv[1], message)) {
        std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
        return 1;
    }
    const battlerun::HoldingAllWins holdingAllWins(switches.holdToWin);
    run.SeedGenerators();
    if (switches.replay.saved) {
        std::vector<std::string> carried;
        if (!battlerun::CreateSavedGameBattle(argv[2], message, carried)) {
            std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
            return 1;
        }
        print(battlerun::CarriedMenLine(argv[2], carried));
    } else if (!game.CreateBattle(argv[2], message, run.Script().forces)) {
        std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
        return 1;
    }
    if (withOrders && !battlerun::CheckOrderGroups(run.Script(), message)) {
        std::fprintf(stderr, "tavo-battlerun: %s: %s\n", argv[5], message.c_str());
        return kUsageError;
    }
    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    battlerun::SessionReports reports(print);
    const QN_Util::ScopedInstall<decltype(QN_Net::netScreens)> screensInstalled(QN_Net::netScreens, reports);
    const QN_Util::ScopedInstall<decltype(QN_Net::sessionMessages)> sessionInstalled(QN_Net::sessionMessages, reports);
    // A battle that ends by the game clock has no limit but the one given; a mission the host announces brings its
    // own, set on both machines alike as its settings execute.
    if (switches.timeLimit != -1 || switches.computerBoth || networked) {
        manager.SetTimeLimit(static_cast<std::int32_t>(switches.timeLimit));
    }
    if (networked) {
        // The game creates a battle inside a step of its loop, and the manager's update ends that step.
        game.FinishStep();
        battlerun::ApplyLinkTimeout(switches.network, manager);
        battlerun::MakeReplayable(static_cast<std::uint32_t>(seed), manager);
        if (!battlerun::OpenSession(role, game, manager, message)) {
            std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
            return 1;
        }
        if (!switches.mission.empty() && !battlerun::ExchangeMission(switches.mission, role, game, print, message)) {
            std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
            return 1;
        }
        if (switches.forces.given && !battlerun::ExchangeForces(switches.forces, game, reports, print, message)) {
            std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
            return 1;
        }
        battlerun::SendHostileMessage(switches.hostile, game, manager);
    }
    if (startAfterDeployment && !switches.computerBoth && !switches.computerLocal) {
        // The run's own slot by its role: a client cut off in the lobby is no longer the session's client.
        const int player = role.kind == battlerun::NetworkRole::Kind::Client ? 1 : 0;
        print("BattleRun: no order file deploys player " + std::to_string(player) +
              ": his men stay undeployed where the set-up put them");
    }
    if (startAfterDeployment) {
        // Each slot's set-up fades the screen in once; one start is enough.
        reports.onInGameFade = [&run, &print, started = false]() mutable {
            if (!started) {
                started = true;
                print("BattleRun: step " + std::to_string(run.Step()) + " starts the battle on the deployment");
                print(battlerun::FightingSoldiers());
                run.PostStart();
            }
        };
    }
    if (!battlerun::QueueReplay(switches.replay, manager, message)) {
        std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
        return 1;
    }
    // Cut off in the lobby (a hostile message answered), the run begins no battle: its first pass finds the other
    // gone before any.
    if (!networked || manager.sessionConnected) {
        run.Begin(manager, networked);
    }
    if (!networked) {
        game.FinishStep();
    }
    // Over the network a step waits for the other machine's frame: many passes may take none.
    const std::int64_t passes = networked ? steps * kNetworkPassesPerStep + kStallAllowance : steps + kStallAllowance;
    bool partnerGone = false;
    bool ended = false;
    battlerun::BattleEndWatch endWatch;
    for (std::int64_t pass = 0; !run.Done(); ++pass) {
        if (pass > passes) {
            std::fprintf(stderr, "tavo-battlerun: the lock-step manager stalled at step %d\n", run.Step());
            return 1;
        }
        // The battle moves from the turn both machines execute the deployment's start at: before it, each has
        // waited on its own clock.
        if (networked && manager.phase < QN_Net::Event::kDeploymentPhase) {
            game.FinishStep();
        } else {
            game.Step();
        }
        if (networked && manager.stalled) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        battlerun::StopIfDue(switches.network, run.Step());
        // A single battle's screens say nothing of a lost partner: the runner does. Lost before the battle both
        // execute, there is no battle to play on, as the game goes back to its menus.
        if (networked && !partnerGone && !manager.sessionConnected) {
            partnerGone = true;
            const bool beforeBattle = manager.phase < QN_Net::Event::kDeploymentPhase;
            print("BattleRun: the other machine is gone at step " + std::to_string(run.Step()) +
                  (beforeBattle ? "; no battle to play" : "; playing on alone"));
            if (beforeBattle) {
                break;
            }
        }
        // Before the deployment phase executes (at one turn on both machines) there is no battle to end.
        const bool inBattle = endsWithBattle && manager.phase >= QN_Net::Event::kDeploymentPhase;
        const std::string ending = inBattle ? endWatch.Check(manager) : std::string();
        if (!ending.empty()) {
            ended = true;
            run.ReportBattleEnd(ending);
            print(battlerun::FightingSoldiers());
            print(battlerun::VictoryLocations());
            if (!networked || !manager.sessionConnected) {
                print(battlerun::EndBattleForPlayers());
                break;
            }
            run.End();
            if (!battlerun::PlayNetworkDebriefing(game, reports, print,
                                                  switches.hostile == battlerun::HostileMessage::Medal)) {
                std::fprintf(stderr, "tavo-battlerun: the debriefing did not get through within a minute\n");
                return 1;
            }
            break;
        }
    }
    if (!ended) {
        // The losses so far, where the steps ran out first.
        print(battlerun::FightingSoldiers());
    }
    run.End();
    if (networked) {
        battlerun::CloseSession(game, manager);
    }
    if (!battlerun::SaveReplay(switches.replay, manager, message)) {
        std::fprintf(stderr, "tavo-battlerun: %s\n", message.c_str());
        return 1;
    }
    return 0;
}
