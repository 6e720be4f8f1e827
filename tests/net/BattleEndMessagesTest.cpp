/*
 * Checks the DataSync message that brings a client's soldier records into line with the host's
 * once a battle is over: its bytes, who posts it and what executing it changes. Each test first
 * gives the machine a role, then fills the battle's soldier slots and posts or executes a sync.
 * Values cross the wire as single low bytes, so a record on the client changes only where those
 * low bytes differ from its own.
 */
#include "net/DataSync.h"
#include "tests/net/support/NetMachine.h"
#include "tests/net/support/WireBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datakit::ObjectStreamWriter;
using nettest::As;
using nettest::EventHead;
using nettest::MessageOf;
using nettest::Parse;
using namespace QN_Net;

class BattleEndMessagesTest : public testing::Test {
protected:
    BattleEndMessagesTest() : active_(rig_.machine.manager) {}

    // active_ is built from the manager inside rig_, so rig_ has to stay declared first: members
    // are built in this order and destroyed in the reverse one.
    nettest::RoleMachine rig_;
    nettest::NetMachine& machine_ = rig_.machine;
    ActiveManager active_;
};

TEST_F(BattleEndMessagesTest, TheSyncCarriesSevenLowBytesPerSlotInSlotOrder) {
    rig_.BeHost();
    machine_.battle.soldiers[0] = {0, {300, 2, 3, 4, 5, 4, 1}};
    machine_.battle.soldiers[279] = {1, {7, 256, 0, 0, 0, 1, 0}};
    PostDataSync();
    const auto posted = rig_.Queued<DataSync>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->phase, Event::kBattlePhase);
    EXPECT_EQ(posted[0]->turn, Event::kUnscheduled);
    EXPECT_EQ(posted[0]->player, 0);

    const std::string bytes = MessageOf(posted[0]);
    // 280 slots of 7 bytes make the 1960 bytes; the last slot, 279, starts at 7 * 279 = 1953. The
    // head takes the other 32 of the message's 1992.
    std::string slots(1960, '\0');
    // 300 is 0x12C, so its low byte 0x2C (44) travels; in slot 279 the 256 becomes 0 in the same
    // way.
    slots.replace(0, 7, std::string("\x2C\x02\x03\x04\x05\x04\x01", 7));
    slots.replace(7 * 279, 7, std::string("\x07\x00\x00\x00\x00\x01\x00", 7));
    ObjectStreamWriter expected;
    EventHead(expected, "DataSync", 4, -1, 0).Raw(slots);
    EXPECT_EQ(bytes.size(), 1992u);
    EXPECT_EQ(bytes, expected.Bytes()) << "300 kills travel as 44";
    EXPECT_EQ(posted[0]->GetSerializedSize(), 1992);

    const Packet packet = Parse(bytes);
    ASSERT_NE(As<DataSync>(packet), nullptr);
    EXPECT_EQ(As<DataSync>(packet)->values, posted[0]->values);
    EXPECT_EQ(As<DataSync>(Parse(bytes.substr(0, bytes.size() - 1))), nullptr) << "a short sync is refused";
}

TEST_F(BattleEndMessagesTest, OnlyAHostOfANetworkGamePostsTheSync) {
    rig_.BeClient();
    PostDataSync();
    machine_.roles.SetupSinglePlayer();
    PostDataSync();
    EXPECT_TRUE(rig_.Queued<DataSync>().empty());
}

TEST_F(BattleEndMessagesTest, TheClientTakesTheHostsValuesWhereTheirLowBytesDiffer) {
    struct Case {
        SoldierRecord client;
        SoldierRecord sent;
        SoldierRecord after;
    };
    // In the last case the client's 301 has the low byte 45 and the host's 300 has 44. They
    // differ, so the client takes the 44 as sent and its own high byte is gone.
    const Case cases[] = {
        // 300 kills on both machines arrive as 44 and stay 300.
        {{300, 0, 0, 0, 0, 1, 0}, {300, 0, 0, 0, 0, 1, 0}, {300, 0, 0, 0, 0, 1, 0}},
        // What the host counted otherwise, or the host's dead soldier, is taken as sent.
        {{3, 1, 0, 0, 0, 1, 0}, {5, 1, 2, 0, 1, 4, 1}, {5, 1, 2, 0, 1, 4, 1}},
        {{301, 0, 0, 0, 0, 2, 0}, {300, 0, 0, 0, 0, 2, 0}, {44, 0, 0, 0, 0, 2, 0}},
    };
    rig_.BeClient();
    for (const Case& c : cases) {
        // One battle plays both machines in turn: it holds the host's record while the sync is
        // filled, then the client's when the sync executes.
        machine_.battle.soldiers.clear();
        machine_.battle.soldiers[10] = {0, c.sent};
        DataSync host;
        host.TakeFromBattle(machine_.battle);
        machine_.battle.soldiers[10] = {0, c.client};
        const Packet packet = Parse(MessageOf(new DataSync(host)));
        ASSERT_NE(As<DataSync>(packet), nullptr);
        As<DataSync>(packet)->Execute();
        EXPECT_EQ(machine_.battle.soldiers[10].second, c.after) << c.client[0] << " " << c.sent[0];
        EXPECT_EQ(machine_.battle.soldiers.size(), 1u) << "a slot the client has no soldier in stays empty";
    }
    EXPECT_EQ(machine_.screens.Count("debriefing"), 3);
}

TEST_F(BattleEndMessagesTest, TheHostLeavesItsSoldiersAsTheyAre) {
    rig_.BeHost();
    machine_.battle.soldiers[3] = {0, {1, 1, 1, 1, 1, 1, 0}};
    DataSync sync;
    // These values differ from the record in slot 3, so a host that applied the sync would show
    // it.
    sync.values[3] = {9, 9, 9, 9, 9, 4, 1};
    sync.Execute();
    EXPECT_EQ(machine_.battle.soldiers[3].second, (SoldierRecord{1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(machine_.screens.Count("debriefing"), 0);
}

} // namespace
