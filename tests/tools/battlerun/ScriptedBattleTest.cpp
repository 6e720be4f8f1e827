#include "tools/battlerun/ScriptedBattle.h"

#include "net/NetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battlerun {
namespace {

// What reaches the battle from the manager, in order: the start and each order's class and step.
class RecordingBattle : public QN_Net::NetBattle {
public:
    bool ApplyOrderEvent(const QN_Util::RefPtr<QN_Net::Order>& order) override {
        seen.push_back(std::string(order->GetClassInfo()->name) + " " + std::to_string(order->kind));
        return true;
    }
    void Start() override { seen.emplace_back("start"); }

    std::vector<std::string> seen;
};

struct Played {
    std::vector<std::string> seen;
    std::vector<std::string> lines;
    bool started = false;
    std::int32_t phase = 0;
};

Played Play(const std::string& text, std::int32_t steps) {
    OrderScript script;
    std::string error;
    EXPECT_TRUE(ParseOrderScript(text, script, error)) << error;
    RecordingBattle battle;
    QN_Net::NetLinks links;
    links.battle = &battle;
    QN_Net::NetManager manager(links);
    Played played;
    ScriptedBattle run(std::move(script), {steps, 10, 1},
                       [&](const std::string& line) { played.lines.push_back(line); });
    run.Begin(manager);
    for (std::int32_t pass = 0; pass < steps * 2 && !run.Done(); ++pass) {
        manager.Update();
    }
    run.End();
    played.seen = battle.seen;
    played.started = manager.started;
    played.phase = manager.phase;
    return played;
}

// The manager starts in the lobby's phase and changes to the deployment's at its first frame boundary: a start line
// before that, at it or after it must start the battle all the same, deploys before the start and battle orders once
// the battle phase has come.
TEST(ScriptedBattleTest, TheStartAndTheOrdersRunWhereverTheirStepsFall) {
    for (const int start : {0, 5, 10, 25}) {
        const std::string text = "0 0 move deploy 1 10 10\n" + std::to_string(start) + " start\n" +
                                 std::to_string(start) + " 0 move march 1 20 20\n" + std::to_string(start + 1) +
                                 " 0 defend ambush 1 30 30\n";
        const Played played = Play(text, 90);
        EXPECT_TRUE(played.started) << start;
        EXPECT_EQ(played.phase, QN_Net::Event::kBattlePhase) << start;
        const std::vector<std::string> expected{"OrderMove 3", "start", "OrderMove 1", "OrderDefend 1"};
        EXPECT_EQ(played.seen, expected) << start;
        EXPECT_EQ(played.lines.size(), 18u) << "a digest and its shares every 10 of 90 steps, start " << start;
    }
}

} // namespace
} // namespace battlerun
