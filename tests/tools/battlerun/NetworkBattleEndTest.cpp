#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerOutput.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::DigestLines;
using testsupport::LinesStartingWith;
using testsupport::Occurrences;
using testsupport::RunnerProcess;

const std::string kSmallOrders = std::string(TAVO_DATA_DIR) + "/orders/hill 108 small.txt";
// Loaded machines run the sanitised runner slowly; a run still going past this has hung.
constexpr int kRunSeconds = 600;

// What follows `head` on the first line that starts with it; "" without one.
std::string After(const std::string& output, const std::string& head) {
    const std::vector<std::string> lines = LinesStartingWith(output, head);
    return lines.empty() ? "" : lines.front().substr(head.size());
}

// The medals a run reports for a player, "sent" or "applied", as "<soldier> <kind>" in order.
std::vector<std::string> Medals(const std::string& output, int slot, const std::string& how) {
    const std::string head = "BattleRun: player " + std::to_string(slot) + " medal ";
    std::vector<std::string> medals;
    for (const std::string& line : LinesStartingWith(output, head)) {
        if (line.ends_with(" " + how)) {
            medals.push_back(line.substr(head.size(), line.size() - head.size() - how.size() - 1));
        }
    }
    return medals;
}

// A host and a client run of one battle on loopback that ends by its time limit.
class NetworkBattleEndTest : public ::testing::Test {
protected:
    // The run's arguments: the switches, the data set's battle, then its role on a port of its own.
    std::vector<std::string> Arguments(const std::vector<std::string>& switches, const std::vector<std::string>& battle,
                                       bool host) const {
        std::vector<std::string> arguments{TAVO_BATTLERUN};
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        arguments.push_back(testsupport::OwnDataSet(folder_.PathOf(host ? "host-data" : "client-data")));
        arguments.insert(arguments.end(), battle.begin(), battle.end());
        if (host) {
            arguments.push_back("host:" + std::to_string(port_));
        } else {
            arguments.insert(arguments.end(), {"client", "-127.0.0.1:" + std::to_string(port_)});
        }
        return arguments;
    }

    testsupport::FixtureFolder folder_;
    int port_ = testsupport::FreeLoopbackPort();
};

// Each machine's computer plays its own slot, past its first orders, until the game clock reaches the limit: both end
// the battle at the same step with the same digests, both settle it at one turn in one state, the client takes the
// host's record of the soldiers, and each player's medals cross to the other machine before both leave the session.
TEST_F(NetworkBattleEndTest, AComputerBattleEndsAtOneStepAndTheDebriefingsCross) {
    ASSERT_NE(port_, 0);
    const std::vector<std::string> switches{"--computer-local", "--time-limit", "12000"};
    const std::vector<std::string> battle{"Hill 108 Small", "5000", "50", "-", "3"};
    RunnerProcess host(Arguments(switches, battle, true), folder_.PathOf("host.txt"));
    RunnerProcess client(Arguments(switches, battle, false), folder_.PathOf("client.txt"));
    ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output() << "\nhost:\n" << host.Output();
    ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    const std::string hostOutput = host.Output();
    const std::string clientOutput = client.Output();

    const std::vector<std::string> hostDigests = DigestLines(hostOutput);
    EXPECT_EQ(hostDigests, DigestLines(clientOutput));
    ASSERT_GE(hostDigests.size(), 3u) << hostOutput;
    EXPECT_NE(hostDigests[hostDigests.size() - 3].find(" ends the battle: the time limit of 12000 ms"),
              std::string::npos)
        << "the end, then its step's digest and shares, close the battle: " << hostOutput;
    for (const std::string* output : {&hostOutput, &clientOutput}) {
        EXPECT_EQ(Occurrences(*output, "BattleRun: the other machine is gone"), 0u) << *output;
        EXPECT_EQ(Occurrences(*output, "Connection lost"), 0u) << "the session ended by the rules: " << *output;
        EXPECT_NE(output->find("BattleRun: player " + std::string(output == &hostOutput ? "0" : "1") + " sends Order"),
                  std::string::npos)
            << "each computer fought: " << *output;
    }

    const std::string settled = After(hostOutput, "BattleRun: settled at turn ");
    EXPECT_NE(settled, "") << hostOutput;
    EXPECT_EQ(After(clientOutput, "BattleRun: settled at turn "), settled) << "one turn and state where both ended";

    const std::string synced = After(hostOutput, "BattleRun: data sync sent ");
    EXPECT_EQ(synced.size(), 16u) << hostOutput;
    EXPECT_EQ(After(clientOutput, "BattleRun: data sync applied "), synced) << clientOutput;
    // Both digests are taken at one point, the settled battle, right after its line: equal digests mean equal records.
    EXPECT_NE(hostOutput.find("BattleRun: settled at turn " + settled + "\nBattleRun: data sync sent "),
              std::string::npos)
        << hostOutput;
    EXPECT_NE(clientOutput.find("BattleRun: settled at turn " + settled + "\nBattleRun: data sync applied "),
              std::string::npos)
        << clientOutput;
    EXPECT_EQ(After(clientOutput, "BattleRun: data sync sent "), "") << "only the host hands its record over";
    EXPECT_EQ(After(hostOutput, "BattleRun: data sync applied "), "");
    EXPECT_NE(After(hostOutput, "BattleRun: results "), "") << hostOutput;
    EXPECT_EQ(After(hostOutput, "BattleRun: results "), After(clientOutput, "BattleRun: results "));

    const std::vector<std::string> hostMedals = Medals(hostOutput, 0, "sent");
    const std::vector<std::string> clientMedals = Medals(clientOutput, 1, "sent");
    EXPECT_FALSE(hostMedals.empty()) << hostOutput;
    EXPECT_FALSE(clientMedals.empty()) << clientOutput;
    EXPECT_EQ(Medals(clientOutput, 0, "applied"), hostMedals) << clientOutput;
    EXPECT_EQ(Medals(hostOutput, 1, "applied"), clientMedals) << hostOutput;
    EXPECT_TRUE(Medals(hostOutput, 0, "applied").empty()) << "a machine repeats only the other player's medals";
    EXPECT_TRUE(Medals(clientOutput, 1, "applied").empty());
}

// A medal in the host's name for a soldier of the other player's side is refused by both machines, whichever sends
// it (a client's is taken as its own, its slot forced, and is for a soldier not of its side either): each says once
// that the other is gone and ends cleanly, and neither repeats a medal of the other.
TEST_F(NetworkBattleEndTest, AForeignMedalIsRefusedOnBothEnds) {
    const std::vector<std::string> battle{"Hill 108 Small", "5000", "50", kSmallOrders, "7"};
    for (const bool fromHost : {false, true}) {
        port_ = testsupport::FreeLoopbackPort();
        ASSERT_NE(port_, 0);
        const std::vector<std::string> plain{"--time-limit", "1000"};
        const std::vector<std::string> hostile{"--hostile", "medal", "--time-limit", "1000"};
        const std::string sender = fromHost ? "host" : "client";
        RunnerProcess host(Arguments(fromHost ? hostile : plain, battle, true),
                           folder_.PathOf("host-from-" + sender + ".txt"));
        RunnerProcess client(Arguments(fromHost ? plain : hostile, battle, false),
                             folder_.PathOf("client-from-" + sender + ".txt"));
        ASSERT_EQ(client.Wait(kRunSeconds), 0) << sender << "\n" << client.Output() << "\nhost:\n" << host.Output();
        ASSERT_EQ(host.Wait(kRunSeconds), 0) << sender << "\n" << host.Output();
        EXPECT_EQ(DigestLines(host.Output()), DigestLines(client.Output())) << sender;
        for (const RunnerProcess* run : {&host, &client}) {
            const std::string output = run->Output();
            EXPECT_EQ(Occurrences(output, "ends the battle: the time limit of 1000 ms"), 1u) << sender << "\n"
                                                                                             << output;
            EXPECT_EQ(Occurrences(output, "BattleRun: the other machine is gone"), 1u) << sender << "\n" << output;
            EXPECT_EQ(Occurrences(output, "BattleRun: the other machine is gone after the battle"), 1u) << output;
            EXPECT_TRUE(Medals(output, 0, "applied").empty()) << sender << "\n" << output;
            EXPECT_TRUE(Medals(output, 1, "applied").empty()) << sender << "\n" << output;
        }
    }
}

} // namespace
