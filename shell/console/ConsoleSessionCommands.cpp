/*
 * Carries out the console commands for custom battles, replays, the state hash, sounds, the
 * network connection and the demo checksums. Handlers first check what they depend on, such as the
 * battle screen, an open connection or the options object, then act through ConsoleBattle,
 * ConsoleNet or the sound system. Network and replay failures go to the console and, in different
 * words, to the net log. The network commands build on one another: a session can be created, or a
 * connection closed, only while the transport is connected.
 */
#include "gamedata/AIOptionsC.h"
#include "gamedata/ScenarioPaths.h"
#include "shell/audio/Audio.h"
#include "shell/audio/SoundSystem.h"
#include "shell/base/GamePhases.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "shell/console/ConsoleArguments.h"
#include "shell/console/ConsoleCommands.h"
#include "shell/console/ConsoleServices.h"
#include "util/DataFileChecksums.h"
#include "util/NetLog.h"
#include "util/ObjectStream.h"
#include "util/StateHash.h"
#include "util/String.h"

#include <cinttypes>
#include <string>

namespace shell {
namespace {

constexpr std::int32_t kUnreadSound = -1;
constexpr std::int32_t kStopSounds = 1;
constexpr std::int32_t kDemoScenarioOne = 71;
constexpr std::int32_t kDemoScenarioTwo = 72;
constexpr std::int32_t kLastGameType = 3;
constexpr auto kBattleGame = static_cast<std::int32_t>(RV_GameSystem::DefinitionFile::Battle);

bool OnBattleScreen() {
    return ScreenState == kBattleScreen;
}

// A name the player typed may only name a file in the command's own folder.
bool AcceptPlainName(const std::string& name) {
    // A refusal is reported here, so callers just return without a message of their own.
    if (RV_GameSystem::IsPlainEntryName(QN_Util::String(name.c_str()))) {
        return true;
    }
    ConsolePrint("Not a plain file name: %s\n", name.c_str());
    return false;
}

// The replay file the argument names; empty when the name is refused.
std::string ReplayPath(const char* argument) {
    const std::string name = argument != nullptr ? argument : "";
    // An empty result means refusal and nothing else is reported by the caller. Without an
    // argument the name check is skipped and the result is the folder prefix alone.
    return name.empty() || AcceptPlainName(name) ? kReplayFolder + name : std::string();
}

// What plays on the positional effect channels stops.
void StopEffectSounds() {
    SoundSystem* sounds = TheSoundSystem.Get();
    if (sounds == nullptr) {
        return;
    }
    // The upper bound is exclusive, so the channels from kFirstInterfaceChannel on are left
    // playing.
    for (std::int32_t channel = kFirstEffectChannel; channel < kFirstInterfaceChannel; ++channel) {
        sounds->StopSound(channel);
    }
}

void ReportNetFailure(const char* message, const char* diagnostic) {
    // The text is passed as an argument and not as the format, so a percent sign in it would print
    // as it stands.
    ConsolePrint("%s", message);
    QN_Util::NetLog(diagnostic);
}

// The recording loaded from or saved into the file the argument names (battle screen only).
void ReplayFileCommand(const char* argument, bool (ConsoleNetServices::*transfer)(const std::string&),
                       const char* success, const char* failure, const char* diagnostic) {
    if (!OnBattleScreen()) {
        return;
    }
    const std::string path = ReplayPath(argument);
    if (path.empty()) {
        return;
    }
    // A call through a pointer to a virtual member still dispatches on the object, so an installed
    // service's override runs, or the base class's false when nothing is installed.
    if ((ConsoleNet().*transfer)(path)) {
        ConsolePrint("%s", success);
    } else {
        ReportNetFailure(failure, diagnostic);
    }
}

void PrintDemoChecksum(QN_AI::AIOptionsC& options, const QN_Util::String& name) {
    // The path is worked out from the options object, so the name has to be stored there first. It
    // is left changed; the caller puts the old one back.
    options.scenarioName = name;
    const QN_Util::String path = options.GetScenarioPath();
    std::uint8_t checksum = 0;
    // The size test comes first, so a missing or empty file is reported as not found without a
    // checksum being tried.
    if (QN_Util::FileSizeOf(path) > 0 && QN_Util::ComputeNamedFileChecksum(path, checksum)) {
        const std::string line =
            std::string("Checksum for file ") + name.ToChars() + ": " + std::to_string(checksum) + "\n";
        ConsolePrint("%s", line.c_str());
    } else {
        ConsolePrint("Could not find file: %s", name.ToChars());
    }
}

} // namespace

void ConsoleSaveScenario(const char* argument) {
    const std::string name = FirstArgumentWord(argument);
    // The command does nothing without an argument. A name that is not plain has already been
    // reported by AcceptPlainName.
    if (argument == nullptr || !AcceptPlainName(name)) {
        return;
    }
    ConsoleBattle().SaveCustomBattle(name);
}

void ConsoleLoadReplay(const char* argument) {
    ReplayFileCommand(argument, &ConsoleNetServices::LoadReplay, "Replay loaded.\n", "Failed to load replay.\n",
                      "Net Error: Failed to load replay.");
}

void ConsoleSaveReplay(const char* argument) {
    ReplayFileCommand(argument, &ConsoleNetServices::SaveReplay, "Replay saved.\n", "Failed to save replay.\n",
                      "Net Error: Failed to save replay.");
}

void ConsoleRunReplay(const char*) {
    if (!OnBattleScreen()) {
        return;
    }
    ConsoleNetServices& net = ConsoleNet();
    // What becomes of the deployment events does not matter; the battle's decide.
    net.RunReplay(kDeploymentPhase);
    // The battle events decide the outcome, and the turn counter is reset only once they are
    // queued; on failure the current turn and clock stay as they are.
    if (net.RunReplay(kBattlePhase)) {
        QN_Util::NetLog("Net Remark: Resetting turn counter.");
        net.ResetTurnCounter();
        ConsolePrint("Replay running.\n");
    } else {
        ReportNetFailure("Failed to run replay.\n", "Net Error: Failed to run replay.");
    }
}

void ConsoleStateHash(const char*) {
    // The hash is padded to sixteen hexadecimal digits, so 255 prints as 00000000000000ff and two
    // hashes line up for comparison.
    ConsolePrint("State hash: %016" PRIx64 "\n", QN_Util::ComputeStateHash());
}

void ConsoleSoundTest(const char* argument) {
    if (!OnBattleScreen()) {
        return;
    }
    // The start value lies outside the accepted range, so if the scan stores no number the range
    // message follows. 0 is accepted and changes nothing; 1 stops the effect channels.
    std::int32_t test = kUnreadSound;
    ScanArgumentInt(argument, test);
    if (test < 0 || test > kStopSounds) {
        ConsolePrint("arg needs to be 0 to 1\n");
    } else if (test == kStopSounds) {
        StopEffectSounds();
    }
}

void ConsoleOpenTcpip(const char* argument) {
    std::int32_t unused = 0;
    ScanArgumentInt(argument, unused);
    ConsoleNetServices& net = ConsoleNet();
    // The connection is tested first so that a transport already running is not started a second
    // time.
    if (net.TransportConnected()) {
        ConsolePrint("A connection was already open. Try closeconnection.\n");
    } else if (net.StartTransport()) {
        ConsolePrint("TCPIP connection open.\n");
    } else {
        ReportNetFailure("Failed to open TCPIP connection.\n", "Net Error: Failed to open TCPIP connection.");
    }
}

void ConsoleCloseConnection(const char*) {
    ConsoleNetServices& net = ConsoleNet();
    // Without this test the command would report a connection as closed when there was none.
    if (!net.TransportConnected()) {
        ConsolePrint("There was no open connection.\n");
        return;
    }
    net.Disconnect();
    ConsolePrint("Connection closed.\n");
}

void ConsoleCreateSession(const char*) {
    ConsoleNetServices& net = ConsoleNet();
    // Hosting needs a connected transport, so a missing connection gets its own message and is not
    // logged as a failure.
    if (!net.TransportConnected()) {
        ConsolePrint("There is no open connection. Try opentcpip or openipx.\n");
    } else if (net.HostSession()) {
        ConsolePrint("Session created.\n");
    } else {
        ReportNetFailure("Failed to create session.\n", "Net Error: Failed to create session.");
    }
}

void ConsoleCheckDemo(const char*) {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return;
    }
    // These are copies, taken because the options object itself is borrowed below to resolve the
    // demo paths. Any return added between here and the restoring lines would leave the player's
    // selection overwritten.
    const std::int32_t gameType = options->gameType;
    const bool isSavedGame = options->isSavedGame;
    const QN_Util::String scenarioName = options->scenarioName;
    const QN_Util::String selectedFileName = options->selectedFileName;
    // Both demo names are resolved as battle scenarios and not as saved games, whatever the player
    // has selected.
    options->gameType = kBattleGame;
    options->isSavedGame = false;
    // The resource strings are fetched the first time this point is reached and kept for later
    // calls.
    static const QN_Util::String demoOne = QN_Util::String::FromResource(kDemoScenarioOne);
    static const QN_Util::String demoTwo = QN_Util::String::FromResource(kDemoScenarioTwo);
    PrintDemoChecksum(*options, demoOne);
    PrintDemoChecksum(*options, demoTwo);
    // A game type outside 0 to 3 is not put back; it becomes kBattleGame. So 2 returns as 2, but 7
    // returns as the battle type.
    options->gameType = gameType >= 0 && gameType <= kLastGameType ? gameType : kBattleGame;
    options->isSavedGame = isSavedGame;
    options->scenarioName = scenarioName;
    options->selectedFileName = selectedFileName;
}

} // namespace shell
