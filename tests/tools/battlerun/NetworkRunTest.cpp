#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"
#include "util/String.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using testsupport::DigestLines;
using testsupport::Occurrences;
using testsupport::RunnerProcess;

const std::string kSmallOrders = std::string(TAVO_DATA_DIR) + "/orders/hill 108 small.txt";
// Loaded machines run the sanitised runner slowly; a run still going past this has hung.
constexpr int kRunSeconds = 600;
// The link's time-out where a lost link is what the test shows, and where a stop must never become one.
constexpr const char* kShortLinkTimeout = "5000";
constexpr const char* kLongLinkTimeout = "120000";

// A line a run's output must hold, or must not.
struct Seen {
    const std::string* output;
    const char* line;
    bool expected;
};

void ExpectLines(std::initializer_list<Seen> seen) {
    for (const Seen& s : seen) {
        EXPECT_EQ(s.output->find(s.line) != std::string::npos, s.expected) << s.line << "\n" << *s.output;
    }
}

// A host and a client run of one battle on loopback, each with the arguments after the data folder and before its
// role.
class NetworkRunTest : public ::testing::Test {
protected:
    std::vector<std::string> Arguments(const std::vector<std::string>& battle,
                                       const std::vector<std::string>& role) const {
        std::vector<std::string> arguments{TAVO_BATTLERUN, DataFolder(role)};
        arguments.insert(arguments.end(), battle.begin(), battle.end());
        arguments.insert(arguments.end(), role.begin(), role.end());
        return arguments;
    }
    // Runs a host and a client side by side to their ends: their outputs, or none with the failure reported.
    std::optional<std::pair<std::string, std::string>> RunBoth(const std::vector<std::string>& hostArguments,
                                                               const std::vector<std::string>& clientArguments) {
        RunnerProcess host(hostArguments, folder_.PathOf("host.txt"));
        RunnerProcess client(clientArguments, folder_.PathOf("client.txt"));
        if (client.Wait(kRunSeconds) != 0 || host.Wait(kRunSeconds) != 0) {
            ADD_FAILURE() << "host:\n" << host.Output() << "\nclient:\n" << client.Output();
            return std::nullopt;
        }
        return std::make_pair(host.Output(), client.Output());
    }
    // The machine's own copy of the data set: the host's, or the one every client shares.
    std::string DataFolder(const std::vector<std::string>& role) const {
        return testsupport::OwnDataSet(folder_.PathOf(role.front().starts_with("host") ? "host-data" : "client-data"));
    }
    std::string HostRole() const { return "host:" + std::to_string(port_); }
    std::string ClientAddress() const { return "-127.0.0.1:" + std::to_string(port_); }

    testsupport::FixtureFolder folder_;
    int port_ = testsupport::FreeLoopbackPort();
};

// Each machine posts only its own player's orders and waits on its own clock for the other; the battle is one all
// the same, every subsystem's share at every step.
TEST_F(NetworkRunTest, HostAndClientAgreeOnEveryStepsWholeDigest) {
    ASSERT_NE(port_, 0);
    const std::vector<std::string> battle{"Hill 108 Small", "200", "1", kSmallOrders, "7"};
    RunnerProcess host(Arguments(battle, {HostRole()}), folder_.PathOf("host.txt"));
    RunnerProcess client(Arguments(battle, {"client", ClientAddress()}), folder_.PathOf("client.txt"));
    ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output() << "\nhost:\n" << host.Output();
    ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    const std::vector<std::string> hostLines = DigestLines(host.Output());
    const std::vector<std::string> clientLines = DigestLines(client.Output());
    ASSERT_EQ(hostLines.size(), 400u) << host.Output();
    ASSERT_EQ(clientLines.size(), hostLines.size()) << client.Output();
    for (std::size_t i = 0; i < hostLines.size(); ++i) {
        ASSERT_EQ(hostLines[i], clientLines[i]) << "first parting";
    }
}

// An AI battle over the network: each run's computer plays its own slot alone, drawing from its own generator and
// keeping its plans out of the battle; only its orders cross, and both machines still play one battle. Without an
// order file each run starts the battle once the screen fades in on the deployment, after its computer's deploy
// moves, so that both sides fight from where set-up laid them out: the start falls at one step on both. Its first
// orders leave about step 300, so the run goes well past them and the digests cover their execution; the session
// then ends without either run telling of a lost partner.
TEST_F(NetworkRunTest, EachMachinesComputerPlaysItsOwnSlotAndTheDigestsAgree) {
    ASSERT_NE(port_, 0);
    const std::vector<std::string> battle{"Hill 108 Small", "400", "20", "-", "3"};
    std::vector<std::string> hostArguments = Arguments(battle, {HostRole()});
    std::vector<std::string> clientArguments = Arguments(battle, {"client", ClientAddress()});
    for (std::vector<std::string>* arguments : {&hostArguments, &clientArguments}) {
        arguments->insert(arguments->begin() + 1, "--computer-local");
    }
    RunnerProcess host(hostArguments, folder_.PathOf("host.txt"));
    RunnerProcess client(clientArguments, folder_.PathOf("client.txt"));
    ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output() << "\nhost:\n" << host.Output();
    ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    const std::string hostOutput = host.Output();
    const std::string clientOutput = client.Output();
    EXPECT_EQ(DigestLines(hostOutput).size(), 41u) << "20 digests with their shares, and the start: " << hostOutput;
    EXPECT_EQ(DigestLines(hostOutput), DigestLines(clientOutput));
    ExpectLines({
        {&hostOutput, "BattleRun: player 0 wakes its task forces", true},
        {&hostOutput, "BattleRun: player 0 sends Order", true},
        {&hostOutput, "BattleRun: player 1 wakes", false},
        {&clientOutput, "BattleRun: player 1 wakes its task forces", true},
        {&clientOutput, "BattleRun: player 1 sends Order", true},
        {&clientOutput, "BattleRun: player 0 wakes", false},
        // Both starts run in one frame: neither machine ever waits for the other's.
        {&hostOutput, "Waiting for other player to finish deployment", false},
        {&clientOutput, "Waiting for other player to finish deployment", false},
    });
    for (const std::string* output : {&hostOutput, &clientOutput}) {
        const std::size_t start = output->find(" starts the battle on the deployment");
        ASSERT_NE(start, std::string::npos) << *output;
        EXPECT_LT(output->find("BattleRun: player 0 deploys"), start) << *output;
        EXPECT_LT(output->find("BattleRun: player 1 deploys"), start) << *output;
        EXPECT_EQ(Occurrences(*output, "Connection lost"), 0u) << *output;
        EXPECT_EQ(Occurrences(*output, "has left the game"), 0u) << *output;
    }
    const auto startLine = [](const std::string& output) {
        const std::size_t start = output.find(" starts the battle on the deployment");
        return output.substr(output.rfind('\n', start) + 1, start - output.rfind('\n', start) - 1);
    };
    EXPECT_EQ(startLine(hostOutput), startLine(clientOutput));
}

// A session holds two machines: a third run is refused as full while the two play on, and a client killed in battle
// leaves the host playing on alone to its last step. The two play long enough to be still in session when the third,
// started later, asks to join: a short battle could be over by then, leaving it no host to find.
TEST_F(NetworkRunTest, AThirdIsRefusedAsFullAndAKilledClientLeavesTheHostPlayingOn) {
    ASSERT_NE(port_, 0);
    const std::string steps = "6000";
    RunnerProcess host(Arguments({"Hill 108 Small", steps, "10", kSmallOrders, "7"}, {HostRole()}),
                       folder_.PathOf("host.txt"));
    RunnerProcess client(Arguments({"Hill 108 Small", steps, "10", kSmallOrders, "7"}, {"client", ClientAddress()}),
                         folder_.PathOf("client.txt"));
    ASSERT_TRUE(client.WaitForOutput("BattleRun: step 10 ", kRunSeconds)) << client.Output();
    RunnerProcess third(Arguments({"Hill 108 Small", "10", "5", kSmallOrders, "7"}, {"client", ClientAddress()}),
                        folder_.PathOf("third.txt"));
    EXPECT_EQ(third.Wait(kRunSeconds), 1) << third.Output();
    EXPECT_NE(third.Output().find("could not join 127.0.0.1: the session is full"), std::string::npos)
        << third.Output();
    EXPECT_EQ(third.Output().find("BattleRun: step"), std::string::npos);

    ASSERT_TRUE(client.WaitForOutput("BattleRun: step 20 ", kRunSeconds)) << client.Output();
    client.Signal(SIGKILL);
    EXPECT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    EXPECT_NE(host.Output().find("BattleRun: step " + steps + " hash "), std::string::npos) << host.Output();
    EXPECT_NE(host.Output().find("BattleRun: chat Player has joined the game."), std::string::npos) << host.Output();
    EXPECT_NE(host.Output().find("BattleRun: chat Player has left the game."), std::string::npos) << host.Output();
}

// A client whose copy of the data differs in one byte of a model no unit of the battle uses is refused with the
// mismatch notice, and the host then takes a client with the same files as its own.
TEST_F(NetworkRunTest, AClientWithADifferentModelIsRefusedBeforeTheBattleLoadsIt) {
    ASSERT_NE(port_, 0);
    const std::filesystem::path clientData = folder_.PathOf("client");
    std::filesystem::copy(TAVO_DATA_DIR, clientData, std::filesystem::copy_options::recursive);
    {
        std::fstream vehicle(clientData / "models/vehicle/8211.dff", std::ios::binary | std::ios::in | std::ios::out);
        vehicle.seekg(100);
        const char byte = static_cast<char>(vehicle.get() ^ 1);
        vehicle.seekp(100);
        vehicle.put(byte);
        ASSERT_TRUE(vehicle.good());
    }
    const std::vector<std::string> battle{"Hill 108 Small", "10", "5", kSmallOrders, "7"};
    RunnerProcess host(Arguments(battle, {HostRole()}), folder_.PathOf("host.txt"));
    std::vector<std::string> clientArguments = Arguments(battle, {"client", ClientAddress()});
    clientArguments[1] = clientData.string();
    RunnerProcess refused(clientArguments, folder_.PathOf("refused.txt"));
    EXPECT_EQ(refused.Wait(kRunSeconds), 1) << refused.Output();
    EXPECT_NE(refused.Output().find("could not join 127.0.0.1: this machine's data files differ from the host's"),
              std::string::npos)
        << refused.Output();
    EXPECT_NE(refused.Output().find("BattleRun: notice " + std::string(QN_Util::String::FromResource(64).ToChars())),
              std::string::npos)
        << refused.Output();
    EXPECT_EQ(refused.Output().find("BattleRun: step"), std::string::npos);

    RunnerProcess client(Arguments(battle, {"client", ClientAddress()}), folder_.PathOf("client.txt"));
    ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output() << "\nhost:\n" << host.Output();
    ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    EXPECT_EQ(DigestLines(host.Output()), DigestLines(client.Output()));
}

// A run stopped for a moment, well within the time-out, holds the other back and then goes on in step: the client
// stopped mid-battle, and the host stopped at its last step, longer than the client would wait on a fixed clock. The
// client stays until the host has played that step too, rather than leave it to finish alone. Each run stops itself at
// its step, and the link's time-out is far beyond the stop, so that a loaded machine changes neither.
TEST_F(NetworkRunTest, AShortStopResumesInStep) {
    struct Case {
        const char* stopAt;
        bool stopHost;
        int seconds;
    };
    const Case cases[] = {{"20", false, 2}, {"40", true, 3}};
    const std::vector<std::string> battle{"Hill 108 Small", "40", "10", kSmallOrders, "7"};
    for (const Case& c : cases) {
        const int port = testsupport::FreeLoopbackPort();
        ASSERT_NE(port, 0);
        const std::string moment = c.stopHost ? "end" : "mid";
        std::vector<std::string> hostArguments = Arguments(battle, {"host:" + std::to_string(port)});
        std::vector<std::string> clientArguments = Arguments(battle, {"client", "-127.0.0.1:" + std::to_string(port)});
        for (std::vector<std::string>* arguments : {&hostArguments, &clientArguments}) {
            arguments->insert(arguments->begin() + 1, {"--link-timeout", kLongLinkTimeout});
        }
        std::vector<std::string>& stopping = c.stopHost ? hostArguments : clientArguments;
        stopping.insert(stopping.begin() + 1, {"--stop-at", c.stopAt});
        RunnerProcess host(hostArguments, folder_.PathOf("host-" + moment));
        RunnerProcess client(clientArguments, folder_.PathOf("client-" + moment));
        RunnerProcess& stopped = c.stopHost ? host : client;
        ASSERT_TRUE(stopped.WaitUntilStopped(kRunSeconds)) << stopped.Output();
        std::this_thread::sleep_for(std::chrono::seconds(c.seconds));
        stopped.Signal(SIGCONT);
        ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output() << "\nhost:\n" << host.Output();
        ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
        EXPECT_NE(stopped.Output().find(std::string("BattleRun: stops at step ") + c.stopAt), std::string::npos);
        EXPECT_EQ(DigestLines(host.Output()).size(), 8u) << host.Output();
        EXPECT_EQ(DigestLines(host.Output()), DigestLines(client.Output())) << c.stopAt;
        for (const RunnerProcess* run : {&host, &client}) {
            EXPECT_EQ(run->Output().find("BattleRun: the other machine is gone"), std::string::npos) << run->Output();
        }
    }
}

// A host stopped past the link's time-out is given up by its client, which plays on alone to its last step with the
// computer in the host's slot; the host, let go on, finds its client gone and plays on the same way with the other.
// The host stops itself in the battle and is let go once its client has said it is gone, so that each run has the
// same steps left to play however loaded the machine: a computer taking a slot wakes about 90 steps (3 s of game
// clock) after the loss.
TEST_F(NetworkRunTest, AHostStoppedPastTheTimeOutLeavesEachMachinePlayingOnWithTheComputer) {
    ASSERT_NE(port_, 0);
    const std::vector<std::string> battle{"Hill 108 Small", "200", "10", kSmallOrders, "7"};
    std::vector<std::string> hostArguments = Arguments(battle, {HostRole()});
    std::vector<std::string> clientArguments = Arguments(battle, {"client", ClientAddress()});
    for (std::vector<std::string>* arguments : {&hostArguments, &clientArguments}) {
        arguments->insert(arguments->begin() + 1, {"--link-timeout", kShortLinkTimeout});
    }
    hostArguments.insert(hostArguments.begin() + 1, {"--stop-at", "40"});
    RunnerProcess host(hostArguments, folder_.PathOf("host.txt"));
    RunnerProcess client(clientArguments, folder_.PathOf("client.txt"));
    ASSERT_TRUE(host.WaitUntilStopped(kRunSeconds)) << host.Output();
    const bool givenUp = client.WaitForOutput("BattleRun: the other machine is gone", kRunSeconds);
    host.Signal(SIGCONT);
    ASSERT_TRUE(givenUp) << client.Output();
    ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output() << "\nhost:\n" << host.Output();
    ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    const std::string hostOutput = host.Output();
    const std::string clientOutput = client.Output();
    ExpectLines({
        {&clientOutput, "BattleRun: step 200 hash ", true},
        {&clientOutput, "; playing on alone", true},
        {&clientOutput, "BattleRun: player 0 wakes its task forces", true},
        {&clientOutput, "BattleRun: player 1 wakes", false},
        {&hostOutput, "BattleRun: the other machine is gone", true},
        {&hostOutput, "; playing on alone", true},
        {&hostOutput, "BattleRun: chat Player has left the game.", true},
        {&hostOutput, "BattleRun: step 200 hash ", true},
        {&hostOutput, "BattleRun: player 1 wakes its task forces", true},
        {&hostOutput, "BattleRun: player 0 wakes", false},
    });
}

// What a run says it does once the other is gone: "no battle to play" or "playing on alone".
std::string WhatIsLeft(const std::string& output) {
    const std::string head = "BattleRun: the other machine is gone at step ";
    const std::size_t at = output.find(head);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = output.find("; ", at);
    return output.substr(from, output.find('\n', from) - from);
}

// A run that sends what no sound machine sends is cut off: each run says once that the other is gone and ends cleanly
// in the lobby, and nothing lands outside the mission folders. The message goes in a lobby frame ahead of the
// battle's start, so both agree that no battle began, even where the other could not read that frame at all (count).
// Without an order file each run names its own player as the one nobody deploys, the client cut off too.
TEST_F(NetworkRunTest, AHostilePeerIsCutOffWithOneMessageOnBothEnds) {
    struct Case {
        const char* kind;
        bool fromHost;
        bool withOrders;
    };
    const Case cases[] = {{"frame", false, true},
                          {"order", false, true},
                          {"name", true, true},
                          {"count", true, true},
                          {"order", false, false}};
    for (const Case& c : cases) {
        const int port = testsupport::FreeLoopbackPort();
        ASSERT_NE(port, 0);
        std::vector<std::string> battle{"Hill 108 Small", "20", "10"};
        if (c.withOrders) {
            battle.insert(battle.end(), {kSmallOrders, "7"});
        }
        std::vector<std::string> hostArguments = Arguments(battle, {"host:" + std::to_string(port)});
        std::vector<std::string> clientArguments = Arguments(battle, {"client", "-127.0.0.1:" + std::to_string(port)});
        std::vector<std::string>& hostile = c.fromHost ? hostArguments : clientArguments;
        hostile.insert(hostile.begin() + 1, {"--hostile", c.kind});
        const std::string name = std::string(c.kind) + (c.withOrders ? "" : "-unordered");
        RunnerProcess host(hostArguments, folder_.PathOf("host-" + name + ".txt"));
        RunnerProcess client(clientArguments, folder_.PathOf("client-" + name + ".txt"));
        ASSERT_EQ(client.Wait(kRunSeconds), 0) << name << "\n" << client.Output() << "\nhost:\n" << host.Output();
        ASSERT_EQ(host.Wait(kRunSeconds), 0) << name << "\n" << host.Output();
        for (const RunnerProcess* run : {&host, &client}) {
            const std::string output = run->Output();
            EXPECT_EQ(Occurrences(output, "BattleRun: the other machine is gone"), 1u) << name << "\n" << output;
        }
        for (const RunnerProcess* run : {&host, &client}) {
            EXPECT_EQ(WhatIsLeft(run->Output()), "; no battle to play") << name << "\n"
                                                                        << host.Output() << "\n"
                                                                        << client.Output();
        }
        const std::string hostOutput = host.Output();
        const std::string clientOutput = client.Output();
        ExpectLines({{&hostOutput, "no order file deploys player 0", !c.withOrders},
                     {&clientOutput, "no order file deploys player 1", !c.withOrders},
                     {&clientOutput, "no order file deploys player 0", false}});
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.PathOf("escaped.btl")));
    for (const char* data : {"host-data", "client-data"}) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_.PathOf(data)) / "escaped.btl")) << data;
    }
}

// The host seeds its frames from the run's seed rather than its clock: two sessions of one battle with one seed and one
// order file print the same digests, as two single runs do.
TEST_F(NetworkRunTest, TwoSessionsOfOneBattlePrintTheSameDigests) {
    const std::vector<std::string> battle{"Hill 108 Small", "150", "10", kSmallOrders, "7"};
    std::vector<std::string> sessions[2];
    for (std::vector<std::string>& digests : sessions) {
        const int port = testsupport::FreeLoopbackPort();
        ASSERT_NE(port, 0);
        const auto outputs = RunBoth(Arguments(battle, {"host:" + std::to_string(port)}),
                                     Arguments(battle, {"client", "-127.0.0.1:" + std::to_string(port)}));
        ASSERT_TRUE(outputs);
        digests = DigestLines(outputs->first);
        EXPECT_EQ(DigestLines(outputs->second), digests);
        // Both played their steps and leave together: neither tells of the other going.
        for (const std::string* output : {&outputs->first, &outputs->second}) {
            EXPECT_EQ(Occurrences(*output, "Connection lost"), 0u) << *output;
            EXPECT_EQ(Occurrences(*output, "has left the game"), 0u) << *output;
        }
    }
    EXPECT_EQ(sessions[0].size(), 30u);
    EXPECT_EQ(sessions[0], sessions[1]);
}

// The files of a folder, by path relative to it, each with a hash of its bytes.
std::map<std::string, std::size_t> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::size_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            files[std::filesystem::relative(entry.path(), folder).generic_string()] =
                std::hash<std::string>()(bytes.str());
        }
    }
    return files;
}

// The names of the files added, removed or rewritten between two looks at a folder.
std::vector<std::string> ChangedFiles(const std::map<std::string, std::size_t>& before,
                                      const std::map<std::string, std::size_t>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, hash] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != hash) {
            changed.push_back(name);
        }
    }
    for (const auto& [name, hash] : before) {
        if (!after.contains(name)) {
            changed.push_back(name);
        }
    }
    return changed;
}

// A mission three folders deep that only the host has: the client asks for it, writes the bytes that arrive where
// the name says and nowhere else, loads it, and both machines then play one battle.
TEST_F(NetworkRunTest, AMissionTheClientLacksIsSentThreeFoldersDeep) {
    ASSERT_NE(port_, 0);
    const std::filesystem::path hostData = folder_.PathOf("host");
    const std::filesystem::path clientData = folder_.PathOf("client");
    for (const std::filesystem::path& copy : {hostData, clientData}) {
        std::filesystem::copy(TAVO_DATA_DIR, copy, std::filesystem::copy_options::recursive);
        // Other runs on the shared data folder leave these behind: the copy starts without them, as a fresh one.
        for (const char* written : {"dp_log.txt", "options.sav"}) {
            std::filesystem::remove(copy / written);
        }
    }
    const std::string missionFile = "game/save/custombattles/Deep.btl";
    std::filesystem::create_directories((hostData / missionFile).parent_path());
    std::filesystem::copy_file(hostData / "game/battles/hill 108 small.btl", hostData / missionFile);
    const std::map<std::string, std::size_t> before = FilesOf(clientData);
    ASSERT_EQ(before.count(missionFile), 0u);

    const std::vector<std::string> battle{"Hill 108 Small", "40", "10", kSmallOrders, "7"};
    const auto arguments = [&](const std::filesystem::path& data, const std::vector<std::string>& role) {
        std::vector<std::string> all{TAVO_BATTLERUN, "--mission", "game\\save\\custombattles\\Deep.btl", data};
        all.insert(all.end(), battle.begin(), battle.end());
        all.insert(all.end(), role.begin(), role.end());
        return all;
    };
    RunnerProcess host(arguments(hostData, {HostRole()}), folder_.PathOf("host.txt"));
    RunnerProcess client(arguments(clientData, {"client", ClientAddress()}), folder_.PathOf("client.txt"));
    ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output() << "\nhost:\n" << host.Output();
    ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    EXPECT_NE(host.Output().find("BattleRun: mission game\\save\\custombattles\\Deep.btl announced"), std::string::npos)
        << host.Output();
    EXPECT_NE(client.Output().find("BattleRun: mission game\\save\\custombattles\\Deep.btl ready"), std::string::npos)
        << client.Output();
    EXPECT_EQ(DigestLines(host.Output()).size(), 8u) << host.Output();
    EXPECT_EQ(DigestLines(host.Output()), DigestLines(client.Output()));

    const std::map<std::string, std::size_t> after = FilesOf(clientData);
    ASSERT_EQ(after.count(missionFile), 1u);
    EXPECT_EQ(after.at(missionFile), FilesOf(hostData).at(missionFile));
    // The transport's log and the options saved at the end are the only other files a run writes.
    EXPECT_EQ(ChangedFiles(before, after), (std::vector<std::string>{"dp_log.txt", missionFile, "options.sav"}));
}

// The force a run reports for a player, "sent" or "received": what follows the verb on that line, or "" without one.
std::string ReportedForce(const std::string& output, int slot, const std::string& verb) {
    const std::string head = "BattleRun: player " + std::to_string(slot) + " forces " + verb + " ";
    const std::size_t at = output.find(head);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = at + head.size();
    return output.substr(from, output.find('\n', from) - from);
}

// Whether a run's output says `first` before `then`; both must be there.
bool SaysBefore(const std::string& output, const std::string& first, const std::string& then) {
    const std::size_t at = output.find(first);
    return at != std::string::npos && output.find(then) != std::string::npos && at < output.find(then);
}

// Whichever run hands its force over first, each machine holds the force the other sent, and both go on to one
// battle. The later run sends its own once the first force has arrived: each machine executes the forces in the order
// they were sent.
TEST_F(NetworkRunTest, ForcesCrossInEitherOrderAndBothMachinesHoldTheSame) {
    struct Case {
        const char* hostWait;
        const char* clientWait;
        bool hostFirst;
    };
    const Case cases[] = {{"0", "after", true}, {"after", "0", false}};
    const std::vector<std::string> battle{"Hill 108 Small", "20", "10", kSmallOrders, "7"};
    for (const Case& c : cases) {
        const int port = testsupport::FreeLoopbackPort();
        ASSERT_NE(port, 0);
        std::vector<std::string> hostArguments = Arguments(battle, {"host:" + std::to_string(port)});
        std::vector<std::string> clientArguments = Arguments(battle, {"client", "-127.0.0.1:" + std::to_string(port)});
        hostArguments.insert(hostArguments.begin() + 1, {"--forces", c.hostWait});
        clientArguments.insert(clientArguments.begin() + 1, {"--forces", c.clientWait});
        const auto outputs = RunBoth(hostArguments, clientArguments);
        ASSERT_TRUE(outputs) << c.hostWait;
        const auto& [hostOutput, clientOutput] = *outputs;
        EXPECT_NE(ReportedForce(clientOutput, 1, "sent"), "") << clientOutput;
        EXPECT_EQ(ReportedForce(hostOutput, 0, "sent"), ReportedForce(clientOutput, 0, "received")) << c.hostWait;
        EXPECT_EQ(ReportedForce(clientOutput, 1, "sent"), ReportedForce(hostOutput, 1, "received")) << c.hostWait;
        for (const std::string* output : {&hostOutput, &clientOutput}) {
            EXPECT_EQ(Occurrences(*output, "BattleRun: both forces known"), 1u) << *output;
        }
        const std::string& firstOutput = c.hostFirst ? hostOutput : clientOutput;
        const std::string& laterOutput = c.hostFirst ? clientOutput : hostOutput;
        const std::string first = c.hostFirst ? "BattleRun: player 0 forces " : "BattleRun: player 1 forces ";
        const std::string later = c.hostFirst ? "BattleRun: player 1 forces " : "BattleRun: player 0 forces ";
        EXPECT_TRUE(SaysBefore(firstOutput, first + "sent", later + "received")) << firstOutput;
        EXPECT_TRUE(SaysBefore(laterOutput, first + "received", later + "sent")) << laterOutput;
        EXPECT_EQ(DigestLines(hostOutput).size(), 4u) << hostOutput;
        EXPECT_EQ(DigestLines(hostOutput), DigestLines(clientOutput));
    }
}

TEST(NetworkRunArgumentsTest, TheTestingSwitchesNeedARoleThatCanUseThem) {
    testsupport::FixtureFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--hostile", "frame"}, "--hostile needs host or client"},
        {{"--hostile", "order", "host"}, "--hostile order needs client"},
        {{"--hostile", "name", "client", "-127.0.0.1"}, "--hostile name and count need host"},
        {{"--hostile", "loud"}, "--hostile takes frame, order, name, count or medal"},
        {{"--hostile", "medal"}, "--hostile needs host or client"},
        {{"--time-limit", "1000"}, "--time-limit needs --computer-both, host or client"},
        {{"--forces", "soon", "host"}, "--forces takes a wait of 0 to 60000 milliseconds"},
        {{"--forces", "0"}, "--mission and --forces need host or client"},
        {{"--mission", "game\\battles\\x.btl"}, "--mission and --forces need host or client"},
        {{"--mission", "game\\battles\\..\\x.btl", "host"}, "--mission takes a mission file"},
        {{"--mission", "options.sav", "host"}, "--mission takes a mission file"},
        {{"--link-timeout", "soon", "host"}, "--link-timeout takes 1 to 600000 milliseconds"},
        {{"--link-timeout", "0", "host"}, "--link-timeout takes 1 to 600000 milliseconds"},
        {{"--stop-at", "0", "host"}, "--stop-at takes a step from 1"},
        {{"--link-timeout", "1000"}, "--link-timeout and --stop-at need host or client"},
        {{"--stop-at", "5"}, "--link-timeout and --stop-at need host or client"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{
            TAVO_BATTLERUN, c.arguments[0], c.arguments[1], TAVO_DATA_DIR, "Hill 108 Small", "10", "5"};
        arguments.insert(arguments.end(), c.arguments.begin() + 2, c.arguments.end());
        RunnerProcess run(arguments, folder.PathOf("run.txt"));
        EXPECT_EQ(run.Wait(kRunSeconds), 2) << c.message;
        EXPECT_NE(run.Output().find(c.message), std::string::npos) << run.Output();
    }
}

TEST(NetworkRunArgumentsTest, TheLocalComputerNeedsARole) {
    testsupport::FixtureFolder folder;
    RunnerProcess alone({TAVO_BATTLERUN, "--computer-local", TAVO_DATA_DIR, "Hill 108 Small", "10", "5"},
                        folder.PathOf("alone.txt"));
    EXPECT_EQ(alone.Wait(kRunSeconds), 2);
    EXPECT_NE(alone.Output().find("--computer-local needs host or client"), std::string::npos) << alone.Output();
}

} // namespace
