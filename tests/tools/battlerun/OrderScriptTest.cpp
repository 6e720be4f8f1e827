/*
 * Checks the text format of order scripts in both directions. ParseOrderScript turns text into the
 * orders and forces of an OrderScript, or gives a message that names a line; MakeOrder turns a
 * parsed order into a network order; OrderOfEvent and FormatOrderLine lead from an event back to
 * text. The tables send one case at a time along that path, with a new script and error for each.
 * A script without a start line gets a start in front, so whether and where a test writes one
 * decides the index at which it finds its order.
 */
#include "tools/battlerun/OrderScript.h"

#include "net/ControlEvents.h"
#include "net/Order.h"
#include "tools/battlerun/ScriptedBattle.h"
#include "tools/datakit/scenarios/BattleOrderFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace battlerun {
namespace {

// One order line and the fields it must give. The text leaves out the start, which the test puts
// before it.
struct GoodLine {
    const char* text;
    OrderVerb verb;
    // Counts the modes within one verb, so a number means nothing without the verb: 1 is march for
    // a move, ambush for a defend, smoke for an attack and strike for a support call.
    std::int32_t kind;
    std::vector<std::int32_t> groups;
    // -1 when the order aims at a point. When it aims at a group, x and z stay 0.
    std::int32_t targetGroup;
    float x;
    float z;
    bool append;
};

// The start line leads, so that each line is the script's second order.
TEST(OrderScriptTest, EachOrderLineReadsIntoItsFields) {
    // Each verb appears with and without append except support, and numbers may be signed or have
    // an exponent: "1e2" reads as 100. The "-" of a support call gives an empty group list.
    const GoodLine cases[] = {
        {"7 1 move assault 3 10 20", OrderVerb::Move, 0, {3}, -1, 10.0f, 20.0f, false},
        {"7 0 move caution 0,4,279 -5.5 1e2 append", OrderVerb::Move, 2, {0, 4, 279}, -1, -5.5f, 100.0f, true},
        {"7 0 defend ambush 2 1 2", OrderVerb::Defend, 1, {2}, -1, 1.0f, 2.0f, false},
        {"7 0 defend hide 2 1 2 append", OrderVerb::Defend, 2, {2}, -1, 1.0f, 2.0f, true},
        {"7 0 attack smoke 1 group 5", OrderVerb::Attack, 1, {1}, 5, 0.0f, 0.0f, false},
        {"7 0 attack fire 1 30 40 append", OrderVerb::Attack, 0, {1}, -1, 30.0f, 40.0f, true},
        {"7 1 support strike - 30 40", OrderVerb::Support, 1, {}, -1, 30.0f, 40.0f, false},
        // Tabs, a carriage return and a trailing comment are only spacing.
        {"7\t0\tmove march 1 2 3 # forward\r", OrderVerb::Move, 1, {1}, -1, 2.0f, 3.0f, false},
    };
    for (const GoodLine& c : cases) {
        OrderScript script;
        std::string error;
        // Step 0 of the start comes before step 7 of the case, as steps may not go down. Stopping
        // here on failure keeps orders[1] from being read when it does not exist.
        ASSERT_TRUE(ParseOrderScript(std::string("0 start\n") + c.text, script, error)) << c.text << ": " << error;
        ASSERT_EQ(script.orders.size(), 2u) << c.text;
        const ScriptedOrder& order = script.orders[1];
        EXPECT_EQ(order.step, 7) << c.text;
        EXPECT_EQ(order.verb, c.verb) << c.text;
        EXPECT_EQ(order.kind, c.kind) << c.text;
        EXPECT_EQ(order.groups, c.groups) << c.text;
        EXPECT_EQ(order.target_group, c.targetGroup) << c.text;
        // Exact comparison works for these floats because the table holds whole numbers and
        // halves, which a float stores without rounding.
        EXPECT_EQ(order.x, c.x) << c.text;
        EXPECT_EQ(order.z, c.z) << c.text;
        EXPECT_EQ(order.append, c.append) << c.text;
        EXPECT_EQ(order.line, 2) << c.text;
    }
}

// A whole script, of one or more lines, and the full message it must give; a changed wording in
// the parser fails the test.
struct BadScript {
    const char* text;
    const char* error;
};

TEST(OrderScriptTest, ABadLineIsNamedWithWhatIsWrongAndNothingIsKept) {
    const BadScript cases[] = {
        {"x start", "line 1: the step is not a whole number from 0 to 10000000"},
        {"-1 start", "line 1: the step is not a whole number from 0 to 10000000"},
        {"10000001 start", "line 1: the step is not a whole number from 0 to 10000000"},
        {"5 start\n\n# quiet\n4 0 move march 1 2 3", "line 4: step 4 comes after step 5"},
        {"1 start\n2 start", "line 2: a second start"},
        {"1 0 move", "line 1: expected <step> start, or <step> <player> <order> <mode> <groups> <target>"},
        {"1 2 move march 1 2 3", "line 1: the player is 0 or 1, not \"2\""},
        {"1 0 fly march 1 2 3", "line 1: unknown order \"fly\" (move, defend, attack, support)"},
        {"1 0 move hide 1 2 3", "line 1: \"hide\" is no mode of move"},
        {"1 0 attack deploy 1 2 3", "line 1: \"deploy\" is no mode of attack"},
        {"1 0 move march 1 2",
         "line 1: expected <groups> and a target of two words, then at most a height and \"append\""},
        {"1 0 move march 1 2 3 4",
         "line 1: expected <groups> and a target of two words, then at most a height and \"append\""},
        {"1 0 move march 280 2 3", "line 1: the groups are indices 0 to 279 joined by commas, not \"280\""},
        {"1 0 move march 1,,2 2 3", "line 1: the groups are indices 0 to 279 joined by commas, not \"1,,2\""},
        {"1 0 move march 1, 2 3", "line 1: the groups are indices 0 to 279 joined by commas, not \"1,\""},
        {"1 0 move march - 2 3", "line 1: the groups are indices 0 to 279 joined by commas, not \"-\""},
        {"1 0 support barrage 1 2 3", "line 1: a support call names no groups: \"-\""},
        {"1 0 move march 1 group 2", "line 1: only an attack aims at a group"},
        {"1 0 attack fire 1 group -1", "line 1: the target group is an index from 0 to 279"},
        {"1 0 move march 1 nan 3", "line 1: the target is two finite numbers of map units"},
        {"1 0 move march 1 2 inf", "line 1: the target is two finite numbers of map units"},
        {"1 0 move march 1 2 1e9", "line 1: the target is two finite numbers of map units"},
        {"1 0 move march 1 2 3x", "line 1: the target is two finite numbers of map units"},
        {"1 0 move march 1 2 3 y nan", "line 1: the height is a finite number of map units"},
        {"1 0 move march 1 2 3 z 4",
         "line 1: expected <groups> and a target of two words, then at most a height and \"append\""},
        {"1 pause 2", "line 1: expected <step> start, or <step> <player> <order> <mode> <groups> <target>"},
        // A deploy moves before the battle starts: after the start line, or without one, it could never execute.
        {"1 start\n2 0 move deploy 1 2 3", "line 2: a deploy comes before the start line"},
        {"# none\n2 0 move deploy 1 2 3\n3 0 move march 1 2 3", "line 2: a deploy needs a start line after it"},
        {"force", "line 1: expected force <player 0 or 1> <type>x<count> ..."},
        {"force 2 1x1", "line 1: expected force <player 0 or 1> <type>x<count> ..."},
        {"force 0 1x1\nforce 0 2x1", "line 2: a second force for player 0"},
        {"force 0 1x0", "line 1: a bought group is <type>x<count>, count 1 to 280, not \"1x0\""},
        {"force 0 1x281", "line 1: a bought group is <type>x<count>, count 1 to 280, not \"1x281\""},
        {"force 0 -1x1", "line 1: a bought group is <type>x<count>, count 1 to 280, not \"-1x1\""},
        {"force 0 12", "line 1: a bought group is <type>x<count>, count 1 to 280, not \"12\""},
        {"force 0 1x2x3", "line 1: a bought group is <type>x<count>, count 1 to 280, not \"1x2x3\""},
    };
    for (const BadScript& c : cases) {
        OrderScript script;
        // An order already there shows whether a failed parse touches the caller's script. In "1
        // start\n2 start" the first line is good, so a parser that stored orders as it went would
        // leave two or more here.
        script.orders.push_back({});
        std::string error;
        EXPECT_FALSE(ParseOrderScript(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(script.orders.size(), 1u) << "what was there stays: " << c.text;
    }
}

// A force line names a player's bought groups in his list's order, none for an empty force, wherever it stands among
// the orders; written back, it reads as the same force.
TEST(OrderScriptTest, AForceLineNamesThePlayersBoughtGroups) {
    OrderScript script;
    std::string error;
    ASSERT_TRUE(ParseOrderScript("force 1 12x2 3x1 # bought\n5 start\nforce 0\n", script, error)) << error;
    // Forces keep the order of their lines, so the index is not the player: player 1 comes first
    // here and player 0 second.
    ASSERT_EQ(script.forces.size(), 2u);
    // The one order is the start; force lines add none to the list.
    EXPECT_EQ(script.orders.size(), 1u) << "no order of its own";
    EXPECT_EQ(script.forces[0].player, 1);
    ASSERT_EQ(script.forces[0].groups.size(), 2u);
    // The number before the x is the row and the number after it the count: "12x2" is row 12,
    // twice.
    EXPECT_EQ(script.forces[0].groups[0].row, 12);
    EXPECT_EQ(script.forces[0].groups[0].count, 2);
    EXPECT_EQ(script.forces[0].groups[1].row, 3);
    EXPECT_EQ(script.forces[0].groups[1].count, 1);
    EXPECT_EQ(script.forces[1].player, 0);
    EXPECT_TRUE(script.forces[1].groups.empty());
    EXPECT_EQ(FormatForceLine(script.forces[0]), "force 1 12x2 3x1");
    // An empty force is still written, with no space after the player, which keeps it distinct
    // from a player without a force line.
    EXPECT_EQ(FormatForceLine(script.forces[1]), "force 0");
}

// The start that the parser adds stands at step 0 in front of the written orders, and even an
// empty text gives it.
TEST(OrderScriptTest, WithoutAStartLineTheBattleStartsBeforeEveryOrder) {
    OrderScript script;
    std::string error;
    ASSERT_TRUE(ParseOrderScript("3 0 move march 1 2 3\n", script, error)) << error;
    ASSERT_EQ(script.orders.size(), 2u);
    EXPECT_EQ(script.orders[0].verb, OrderVerb::Start);
    EXPECT_EQ(script.orders[0].step, 0);
    // The script still holds two orders from the first parse. A successful parse replaces them, so
    // one is left and not three.
    ASSERT_TRUE(ParseOrderScript("", script, error)) << error;
    ASSERT_EQ(script.orders.size(), 1u);
    EXPECT_EQ(script.orders[0].verb, OrderVerb::Start);
}

TEST(OrderScriptTest, EachLineBecomesTheEventOfItsVerb) {
    struct Case {
        const char* line;
        const char* eventClass;
        // A deploy is the one order here for the deployment phase; the other lines, a march
        // included, belong to the battle phase.
        std::int32_t phase;
    };
    const Case cases[] = {
        {"0 1 move deploy 4,2 10 20 append", "OrderMove", QN_Net::Event::kDeploymentPhase},
        {"0 1 move march 4,2 10 20 append", "OrderMove", QN_Net::Event::kBattlePhase},
        {"0 1 defend hide 4,2 10 20 append", "OrderDefend", QN_Net::Event::kBattlePhase},
        {"0 1 attack smoke 4,2 10 20 append", "OrderAttackLocation", QN_Net::Event::kBattlePhase},
        {"0 1 attack smoke 4,2 group 9 append", "OrderAttackGroup", QN_Net::Event::kBattlePhase},
        {"0 1 support smoke - 10 20 append", "OrderSupport", QN_Net::Event::kBattlePhase},
    };
    for (const Case& c : cases) {
        OrderScript script;
        std::string error;
        // The start follows the order in the same step, as equal steps are allowed. That order is
        // needed for the deploy, which may not come after the start, and it puts the case at index
        // 0.
        ASSERT_TRUE(ParseOrderScript(std::string(c.line) + "\n0 start", script, error)) << c.line << ": " << error;
        const ScriptedOrder& line = script.orders[0];
        const QN_Util::RefPtr<QN_Net::Order> order = MakeOrder(line);
        ASSERT_TRUE(order) << c.line;
        EXPECT_STREQ(order->GetClassInfo()->name, c.eventClass) << c.line;
        EXPECT_EQ(order->phase, c.phase) << c.line;
        EXPECT_EQ(order->player, 1) << c.line;
        EXPECT_EQ(order->append, 1) << c.line;
        // The mode number goes into the event unchanged, so the script and the network order must
        // count modes alike.
        EXPECT_EQ(order->kind, line.kind) << c.line;
        if (line.verb == OrderVerb::Support) {
            EXPECT_TRUE(order->selection.IsEmpty()) << c.line;
        } else {
            // The groups come back as a set, so "4,2" compares equal to {2, 4}. That the first
            // listed group stays first is checked by the round trip below.
            EXPECT_EQ(order->selection.GetGroups(), (std::set<std::int32_t>{2, 4})) << c.line;
        }
        if (const auto* group = dynamic_cast<const QN_Net::OrderAttackGroup*>(order.Get())) {
            EXPECT_EQ(group->target_group, 9) << c.line;
        } else {
            // The cast to a reference throws if the order is not a PointOrder, so an order of the
            // wrong kind fails the test here instead of being read as a point.
            const auto& point = dynamic_cast<const QN_Net::PointOrder&>(*order);
            EXPECT_EQ(point.target.x, 10.0f) << c.line;
            EXPECT_EQ(point.target.z, 20.0f) << c.line;
        }
    }
    // A default ScriptedOrder is a start. MakeOrder gives an empty pointer for it, so a caller has
    // to handle the start before using the result.
    EXPECT_FALSE(MakeOrder(ScriptedOrder{})) << "the start is the manager's own event";
}

// A game's events written as lines read back as the same events: what the game's recording of a battle gives the
// runner. A picked point keeps its height; the primary group, from which the other groups' legs are measured, is
// listed first; pauses and their ends are lines of their own.
TEST(OrderScriptTest, AnEventWrittenAsALineReadsBackAsTheSameEvent) {
    // The texts must be in the exact form that FormatOrderLine writes, since they are compared as
    // strings: no trailing zeros, and "y 0" kept as a given height. Nine significant digits, as in
    // 14.5300617, are enough to bring a float back to the same value.
    const char* lines[] = {
        "3 pause",
        "4 unpause",
        "5 0 move assault 1,3 14.5300617 22.6908417 y 2.20746231 append",
        "5 0 move march 3,1,2 14.5 22.5 y 2",
        "5 1 defend ambush 2 -7.25 0.5 y 0",
        "5 0 attack smoke 4 group 9 append",
        "5 1 support barrage - 100.125 3",
    };
    for (const char* text : lines) {
        OrderScript script;
        std::string error;
        ASSERT_TRUE(ParseOrderScript(std::string("0 start\n") + text, script, error)) << text << ": " << error;
        const ScriptedOrder& line = script.orders[1];
        std::optional<ScriptedOrder> back;
        // Pauses are built directly as events, while the other lines go through MakeOrder.
        if (line.verb == OrderVerb::Pause || line.verb == OrderVerb::Unpause) {
            // The cast gives both branches of the conditional one pointer type; the two event
            // classes have no common type of their own there.
            const QN_Util::RefPtr<QN_Net::Event> event(
                line.verb == OrderVerb::Pause ? static_cast<QN_Net::Event*>(new QN_Net::EventPauseGame(4, 0, 0))
                                              : new QN_Net::EventUnpauseGame(4, 0, 0));
            back = OrderOfEvent(*event);
        } else {
            // The order made here lives until the end of this statement, long enough for
            // OrderOfEvent to read it.
            back = OrderOfEvent(*MakeOrder(line));
        }
        ASSERT_TRUE(back) << text;
        // The step comes from the parsed line, because the written line begins with it and the
        // whole text is compared.
        back->step = line.step;
        // A point without a height lies on the terrain, which the test has none of: its height is the order's.
        if (!line.y && back->y) {
            // The support line gives no height; one left here would be written as an extra "y" and
            // the texts would differ.
            back->y.reset();
        }
        EXPECT_EQ(FormatOrderLine(*back), text);
    }
    // An event with no line form gives an empty optional, so a caller must test the result before
    // writing it.
    const QN_Util::RefPtr<QN_Net::Event> other(new QN_Net::EventSurrender(4, 0, 0));
    EXPECT_FALSE(OrderOfEvent(*other)) << "a surrender ends what the runner replays";
}

// The data set's order files read, and each holds what a battle's orders may be: a deploy before the start, moves
// with appended legs, defends, ambushes, attacks on groups and points.
TEST(OrderScriptTest, TheDataSetsOrderFilesReadAndUseEveryKindOfOrder) {
    for (const datakit::ScenarioFileSample& file : datakit::SampleOrderFiles()) {
        OrderScript script;
        std::string error;
        ASSERT_TRUE(ParseOrderScript(file.bytes, script, error)) << file.name << ": " << error;
        // Takes any condition on an order and looks through the whole script of the current file.
        const auto has = [&](auto test) { return std::any_of(script.orders.begin(), script.orders.end(), test); };
        const auto start = std::find_if(script.orders.begin(), script.orders.end(),
                                        [](const ScriptedOrder& o) { return o.verb == OrderVerb::Start; });
        ASSERT_NE(start, script.orders.end()) << file.name;
        // The search ends before the start, so it finds orders given ahead of the battle. Kind 3
        // of a move is deploy, after assault 0, march 1 and caution 2.
        EXPECT_TRUE(std::any_of(script.orders.begin(), start, [](const ScriptedOrder& o) {
            return o.verb == OrderVerb::Move && o.kind == 3;
        })) << file.name;
        EXPECT_TRUE(has([](const ScriptedOrder& o) { return o.verb == OrderVerb::Move && o.append; })) << file.name;
        // Kind 0 is the defend that is neither ambush, 1, nor hide, 2.
        EXPECT_TRUE(has([](const ScriptedOrder& o) { return o.verb == OrderVerb::Defend && o.kind == 0; }))
            << file.name;
        EXPECT_TRUE(has([](const ScriptedOrder& o) { return o.verb == OrderVerb::Defend && o.kind == 1; }))
            << file.name;
        // Group 0 is a valid target, so the test is for 0 or more; a negative index means the
        // attack aims at a point.
        EXPECT_TRUE(has([](const ScriptedOrder& o) { return o.verb == OrderVerb::Attack && o.target_group >= 0; }))
            << file.name;
        EXPECT_TRUE(has([](const ScriptedOrder& o) { return o.verb == OrderVerb::Attack && o.target_group < 0; }))
            << file.name;
    }
}

} // namespace
} // namespace battlerun
