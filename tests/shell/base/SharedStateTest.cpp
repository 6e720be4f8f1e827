#include "shell/base/SharedState.h"

#include "shell/base/Neighbours.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

TEST(SharedStateTest, TheConsoleLineTableHolds22LinesOfAtMost79Characters) {
    ConsoleLineTable table;
    for (std::size_t i = 0; i < ConsoleLineTable::kLines; ++i) {
        EXPECT_TRUE(table.Add("fps " + std::to_string(i)));
    }
    EXPECT_FALSE(table.Add("one too many"));
    EXPECT_EQ(table.Count(), 22u);
    EXPECT_EQ(table.Line(21), "fps 21");
    table.Clear();
    // An overlong line is accepted and cut to 79 characters, not refused; only a full table makes
    // Add return false.
    EXPECT_TRUE(table.Add(std::string(200, 'x')));
    EXPECT_EQ(table.Line(0), std::string(79, 'x'));
}

class NetworkPlay : public NetServices {
public:
    bool NetworkGame() const override { return true; }
};

TEST(SharedStateTest, TheDevelopersSwitchesChangeNothingInANetworkGame) {
    struct Case {
        bool network;
        bool aiEnabled;
        std::int32_t spottingEveryStep;
        bool thinking;
        bool spotting;
    };
    const Case cases[] = {
        {false, true, 0, true, false},
        {false, false, 1, false, true},
        {true, false, 1, true, false},
        {true, true, 0, true, false},
    };
    NetworkPlay network;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network ? "network game" : "one machine");
        // Install runs only for network cases, and its result decides on the removal below, so the
        // next case starts without a network.
        const bool installed = c.network && netServices.Install(network);
        AiEnabled = c.aiEnabled;
        SpottingEveryStep = c.spottingEveryStep;
        EXPECT_EQ(ThinkingSwitchedOn(), c.thinking);
        EXPECT_EQ(SpottingEveryStepOn(), c.spotting);
        if (installed) {
            netServices.Remove(network);
        }
    }
    AiEnabled = true;
    SpottingEveryStep = 0;
}

} // namespace
} // namespace shell
