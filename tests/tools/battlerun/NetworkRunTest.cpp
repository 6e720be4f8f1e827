#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::RunnerProcess;

const std::string kSmallOrders = std::string(TAVO_DATA_DIR) + "/orders/hill 108 small.txt";
// Loaded machines run the sanitised runner slowly; a run still going past this has hung.
constexpr int kRunSeconds = 600;

// The digest lines of a run's output, in order.
std::vector<std::string> DigestLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with("BattleRun: step ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A host and a client run of one battle on loopback, each with the arguments after the data folder and before its
// role.
class NetworkRunTest : public ::testing::Test {
protected:
    std::vector<std::string> Arguments(const std::vector<std::string>& battle,
                                       const std::vector<std::string>& role) const {
        std::vector<std::string> arguments{TAVO_BATTLERUN, TAVO_DATA_DIR};
        arguments.insert(arguments.end(), battle.begin(), battle.end());
        arguments.insert(arguments.end(), role.begin(), role.end());
        return arguments;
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
    ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Output();
    ASSERT_EQ(host.Wait(kRunSeconds), 0) << host.Output();
    const std::vector<std::string> hostLines = DigestLines(host.Output());
    const std::vector<std::string> clientLines = DigestLines(client.Output());
    ASSERT_EQ(hostLines.size(), 400u) << host.Output();
    ASSERT_EQ(clientLines.size(), hostLines.size()) << client.Output();
    for (std::size_t i = 0; i < hostLines.size(); ++i) {
        ASSERT_EQ(hostLines[i], clientLines[i]) << "first parting";
    }
}

} // namespace
