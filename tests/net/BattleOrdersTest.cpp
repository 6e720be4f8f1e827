/*
 * Checks how a network order becomes the battle's own order event, and how a surrender reaches the
 * battle. ToOrderEvent gets an order and the player roles, and the tests read the class, the
 * fields and the commanded sides from the event it returns. The surrender test works on the global
 * battle::scenario_instance, which it installs and takes out itself.
 */
#include "net/BattleOrders.h"

#include "battle/records/Scenario.h"
#include "net/Order.h"
#include "tests/net/support/KeptRoles.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Sides = std::array<std::int32_t, 2>;

QN_AI::SelectList Groups(std::initializer_list<std::int32_t> groups) {
    QN_AI::SelectList selection;
    for (const std::int32_t group : groups) {
        selection.AddGroup(group);
    }
    return selection;
}

TEST(BattleOrdersTest, AnOrderCommandsTheSidesItsIssuerMayHave) {
    nettest::KeptRoles single;
    single.SetupSinglePlayer();
    nettest::KeptRoles host;
    host.SetupHost();
    host.SetRemotePlayer(QN_Util::String("guest"));
    struct Case {
        const char* what;
        // The table holds the roles by reference, so `single` and `host` must live as long as the
        // cases do.
        const QN_Net::PlayerRoles& roles;
        std::int32_t player;
        bool support;
        Sides sides;
    };
    // A place no side takes holds -1. The same player 1 commands {1, 1} in single play, where the
    // number may also mean a side, but {1, -1} in a network game, where it can only be a slot.
    const Case cases[] = {
        {"single play, the person's slot", single, 0, false, {0, 0}},
        {"single play, the computer's side", single, 1, false, {1, 1}},
        {"single play, a player that is no slot nor side", single, 5, false, {-1, -1}},
        {"a network game names a slot only", host, 1, false, {1, -1}},
        {"a support call names a slot", single, 1, true, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both arms of the conditional must have one type, so each wraps its own order class in a
        // RefPtr to the base class.
        const QN_Util::RefPtr<QN_Net::Order> order =
            c.support ? QN_Util::RefPtr<QN_Net::Order>(new QN_Net::OrderSupport(c.player, 0, 0, {1.0f, 2.0f, 3.0f}))
                      : QN_Util::RefPtr<QN_Net::Order>(new QN_Net::OrderMove(c.player, Groups({2}), 1, 0, {}));
        EXPECT_EQ(QN_Net::ToOrderEvent(*order, c.roles).commanded_sides, c.sides);
    }
}

TEST(BattleOrdersTest, TheDispatcherReadsEachClassesOwnFields) {
    nettest::KeptRoles roles;
    const QN_Util::RefPtr<QN_Net::Order> move(new QN_Net::OrderMove(0, Groups({4, 2}), 2, 1, {5.0f, 6.0f, 7.0f}));
    // The turn needs more than 32 bits: cut to its low half it would come out as 3.
    move->turn = 0x500000003;
    const battle::OrderEvent moveEvent = QN_Net::ToOrderEvent(*move, roles);
    EXPECT_EQ(moveEvent.order_class, battle::OrderClass::Move);
    EXPECT_EQ(moveEvent.kind, 2);
    EXPECT_EQ(moveEvent.append, 1);
    EXPECT_EQ(moveEvent.turn, 0x500000003);
    EXPECT_EQ(moveEvent.position.z, 7.0f);
    EXPECT_EQ(moveEvent.selection.GetGroupCount(), 2);

    const QN_Util::RefPtr<QN_Net::Order> attack(new QN_Net::OrderAttackGroup(0, Groups({1}), 0, 0, 9));
    const battle::OrderEvent attackEvent = QN_Net::ToOrderEvent(*attack, roles);
    EXPECT_EQ(attackEvent.order_class, battle::OrderClass::AttackGroup);
    EXPECT_EQ(attackEvent.target_group, 9);

    const QN_Util::RefPtr<QN_Net::Order> defend(new QN_Net::OrderDefend(0, Groups({1}), 0));
    EXPECT_EQ(QN_Net::ToOrderEvent(*defend, roles).order_class, battle::OrderClass::Defend);
    const QN_Util::RefPtr<QN_Net::Order> location(new QN_Net::OrderAttackLocation(0, Groups({1}), 1, 0, {}));
    EXPECT_EQ(QN_Net::ToOrderEvent(*location, roles).order_class, battle::OrderClass::AttackLocation);
}

// A surrender makes its side the battle's loser, whatever the points say; a side the battle does not have, or no
// battle, changes nothing.
TEST(BattleOrdersTest, TheSurrenderingSideLosesTheBattle) {
    QN_Net::BattleOrders orders;
    // No scenario has been installed by this test yet, so this call covers a surrender without a
    // battle.
    orders.SetSurrenderingSide(0);
    battle::install_scenario(new battle::scenario());
    battle::scenario& battle = *battle::scenario_instance;
    battle.side_count = 2;
    // With side_count at 2 the sides are 0 and 1; -1 and 2 lie just outside at either end.
    for (const std::int32_t side : {-1, 2}) {
        orders.SetSurrenderingSide(side);
        EXPECT_EQ(battle.losing_side, battle::kNone) << side;
    }
    orders.SetSurrenderingSide(1);
    EXPECT_EQ(battle.losing_side, 1);
    // The scenario is global, so it is taken out again before later tests in the same process
    // could meet it.
    battle::install_scenario(nullptr);
}

} // namespace
