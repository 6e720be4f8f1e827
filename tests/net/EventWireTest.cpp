/*
 * Pins down how events travel as bytes and how those bytes are read back. A test either serialises
 * an event with MessageOf and compares the result with bytes put together by hand through
 * EventHead and ObjectStreamWriter, or hands bytes to Parse and looks at the packet that comes
 * out. GetEvent then gives the packet's single event or null, IsBroken tells whether the bytes
 * were refused, and As narrows the event to one class.
 */
#include "net/ControlEvents.h"
#include "net/Frame.h"
#include "net/Order.h"
#include "net/Packet.h"
#include "net/PingSeed.h"
#include "tests/net/support/WireBytes.h"
#include "util/ClassRegistry.h"
#include "util/ObjectStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using datakit::ObjectStreamWriter;
using nettest::As;
using nettest::EventHead;
using nettest::MessageOf;
using nettest::Parse;
using namespace QN_Net;

TEST(EventWireTest, AControlEventIsItsHeaderAloneAndAnUnscheduledTurnIsAllOnes) {
    // The header is 24 bytes plus the class name, so 14 characters make 38. The turn is 8 bytes
    // wide and starts at offset 26, so -1 shows as eight 0xFF bytes; the 4 bytes of the player
    // follow it.
    const std::string bytes = MessageOf(new EventStartGame(3, Event::kUnscheduled, 1));
    ObjectStreamWriter expected;
    EventHead(expected, "EventStartGame", 3, -1, 1);
    EXPECT_EQ(bytes.size(), 38u);
    EXPECT_EQ(bytes, expected.Bytes());
    EXPECT_EQ(bytes.substr(26, 8), std::string(8, '\xFF'));

    const Packet packet = Parse(bytes);
    const EventStartGame* read = As<EventStartGame>(packet);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->turn, -1);
    EXPECT_EQ(read->player, 1);
}

TEST(EventWireTest, EveryControlEventIsRegisteredUnderItsNameAndStartsWithTheFactoryStamps) {
    for (const char* name : kControlNames) {
        const QN_Util::ClassRegistry::Creator create = QN_Util::ClassRegistry::Find(name);
        ASSERT_NE(create, nullptr) << name;
        const QN_Util::RefPtr<QN_Util::Object> object(create());
        // The kind has to be asserted before the static_cast below, which checks nothing itself.
        ASSERT_TRUE(object->IsKindOf(&Event::classInfo)) << name;
        const auto& event = static_cast<const Event&>(*object);
        EXPECT_STREQ(event.GetClassInfo()->name, name);
        // The three stamps differ, so two fields swapped by a constructor would show.
        EXPECT_EQ(event.phase, -1);
        EXPECT_EQ(event.turn, -2);
        EXPECT_EQ(event.player, -3);
    }
}

TEST(EventWireTest, TheAbstractRecordsAndWhatIsNoEventAreToldApart) {
    const QN_Util::RefPtr<Event> order(new OrderMove());
    const QN_Util::RefPtr<Event> frame(new HostFrame());
    // A packet belongs to the same class system without being an event; one that holds nothing has
    // length 0.
    const QN_Util::RefPtr<Packet> packet(new Packet(nullptr));
    EXPECT_TRUE(order->IsKindOf(&Event::classInfo));
    EXPECT_TRUE(frame->IsKindOf(&Event::classInfo));
    EXPECT_FALSE(packet->IsKindOf(&Event::classInfo));
    EXPECT_EQ(packet->GetMessageLength(), 0);
    for (const char* name : {"Event", "Order", "Frame", "Packet"}) {
        ObjectStreamWriter bytes;
        // The header is well formed in each round, so only the name can be what makes the reader
        // refuse it.
        EventHead(bytes, name, 0, 0, 0);
        const Packet parsed = Parse(bytes.Bytes());
        EXPECT_EQ(parsed.GetEvent(), nullptr) << name;
        EXPECT_TRUE(parsed.IsBroken()) << name;
    }
}

TEST(EventWireTest, AOneGroupMoveOrderIs84BytesAndReadsBackEqual) {
    QN_AI::SelectList selection(5);
    OrderMove* move = new OrderMove(0, selection, 1, 1, {10.5f, 2.0f, -3.25f});
    move->phase = 4;
    move->turn = 30;
    const std::string bytes = MessageOf(move);
    // After the 33-byte header the selection is a record of its own: 14 bytes of name, 4 of empty
    // text, then the count, the group and two more numbers, 34 in all. A byte, an int and three
    // floats add 17, which makes 84.
    ObjectStreamWriter expected;
    EventHead(expected, "OrderMove", 4, 30, 0)
        .Text("SelectList")
        .Text("")
        .Int(1)
        .Int(5)
        .Int(5)
        .Int(-1)
        .Byte(1)
        .Int(1)
        .Float(10.5f)
        .Float(2.0f)
        .Float(-3.25f);
    EXPECT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes, expected.Bytes());

    const Packet packet = Parse(bytes);
    const OrderMove* read = As<OrderMove>(packet);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->selection, selection);
    EXPECT_EQ(read->append, 1);
    EXPECT_EQ(read->kind, 1);
    EXPECT_EQ(read->target.z, -3.25f);
}

TEST(EventWireTest, EveryOrderClassRoundTripsWithItsSizeEqualToItsBytes) {
    const QN_AI::SelectList two = [] {
        QN_AI::SelectList s;
        s.AddGroup(7);
        s.AddGroup(2);
        return s;
    }();
    const std::vector<QN_Util::RefPtr<Order>> orders = {
        new OrderMove(1, two, 3, 0, {1.0f, 2.0f, 3.0f}),           new OrderAttackGroup(1, two, 2, 1, 9),
        new OrderAttackLocation(0, two, 1, 0, {4.0f, 0.0f, 6.0f}), new OrderDefend(0, two, 1),
        new OrderSupport(1, 2, 0, {50.0f, 0.0f, 60.0f}),
    };
    for (const QN_Util::RefPtr<Order>& order : orders) {
        const std::string bytes = MessageOf(order.Get());
        // A field added to the writing but not to GetSerializedSize, or the reverse, fails here.
        EXPECT_EQ(static_cast<int>(bytes.size()), order->GetSerializedSize()) << order->GetClassInfo()->name;
        const Packet packet = Parse(bytes);
        ASSERT_NE(packet.GetEvent(), nullptr) << order->GetClassInfo()->name;
        EXPECT_EQ(packet.GetEvent()->GetClassInfo(), order->GetClassInfo());
        // Writing the copy again compares all the written fields at once, so the loop needs no
        // knowledge of a class's own members.
        EXPECT_EQ(MessageOf(packet.GetEvent()), bytes);
    }
    EXPECT_EQ(MessageOf(orders[1].Get()).size(), 87u); // 83 with one group, here two
}

TEST(EventWireTest, OrdersTakeTheirPhaseFromTheirKind) {
    // The third argument is the kind: 3 gives phase 3, 1 gives phase 4. OrderSupport takes no
    // selection, so its list stays empty.
    EXPECT_EQ(OrderMove(0, QN_AI::SelectList(1), 3, 0, {}).phase, 3);
    EXPECT_EQ(OrderMove(0, QN_AI::SelectList(1), 1, 0, {}).phase, 4);
    EXPECT_EQ(OrderSupport(0, 0, 0, {}).phase, 4);
    EXPECT_TRUE(OrderSupport(0, 0, 0, {}).selection.IsEmpty());
    EXPECT_EQ(OrderMove(0, QN_AI::SelectList(1), 1, 0, {}).turn, 0); // no manager: no current phase
}

TEST(EventWireTest, AnOrderWhoseTargetIsNotAFiniteNumberIsRefusedWhole) {
    // Both values are tried because they behave differently in comparisons: NaN compares false
    // with every number, while infinity is simply larger than any finite one.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        QN_Util::RefPtr<OrderMove> move(new OrderMove(0, QN_AI::SelectList(1), 1, 0, {bad, 0.0f, 0.0f}));
        const Packet packet = Parse(MessageOf(move.Get()));
        EXPECT_TRUE(packet.IsBroken());
        EXPECT_EQ(packet.GetEvent(), nullptr);
    }
}

TEST(EventWireTest, AFrameCarriesItsEventsInOrderAndAClientFrameItsReservedByte) {
    // The body of a frame is a 4-byte count and then the complete message of each event, header
    // included, with no length or separator between them.
    QN_Util::RefPtr<HostFrame> frame(new HostFrame());
    frame->phase = 4;
    frame->turn = 20;
    QN_Util::RefPtr<Event> order(new OrderMove(1, QN_AI::SelectList(2), 0, 0, {1.0f, 0.0f, 1.0f}));
    frame->AddEvent(order.Get());
    frame->AddEvent(new SeedRandom(0, -1, -1, 77));
    const std::string bytes = MessageOf(frame.Get());
    ObjectStreamWriter expected;
    // EventHead appends to the writer it is given, so the second call continues the same frame.
    // The player is -3 because only phase and turn were set above.
    EventHead(expected, "HostFrame", 4, 20, -3).Int(2).Raw(MessageOf(order.Get()));
    EventHead(expected, "SeedRandom", 0, -1, -1).Int(77);
    EXPECT_EQ(bytes, expected.Bytes());

    const Packet packet = Parse(bytes);
    const HostFrame* read = As<HostFrame>(packet);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetEventCount(), 2);
    EXPECT_EQ(read->GetEvent(0)->GetClassInfo(), &OrderMove::classInfo);
    EXPECT_EQ(static_cast<const SeedRandom*>(read->GetEvent(1))->seed, 77);
    EXPECT_EQ(read->GetEvent(2), nullptr);

    QN_Util::RefPtr<ClientFrame> client(new ClientFrame());
    client->reserved = 9;
    const std::string clientBytes = MessageOf(client.Get());
    // 24 bytes of header, 11 of name, 4 for the count of zero events and 1 reserved byte.
    EXPECT_EQ(clientBytes.size(), 40u);
    const Packet clientPacket = Parse(clientBytes);
    ASSERT_NE(As<ClientFrame>(clientPacket), nullptr);
    EXPECT_EQ(As<ClientFrame>(clientPacket)->reserved, 9);
}

// A frame is read whole or refused: what the reader would otherwise cut short or nest without end.
TEST(EventWireTest, AFrameWithABrokenOrForeignEntryIsRefusedWhole) {
    const std::string seed = [] {
        ObjectStreamWriter w;
        return EventHead(w, "SeedRandom", 0, -1, -1).Int(5).Bytes();
    }();
    const std::string unknown = [] {
        ObjectStreamWriter w;
        return EventHead(w, "NoSuchEvent", 0, -1, -1).Bytes();
    }();
    // An empty frame is a valid message by itself; it is refused only as an entry of another
    // frame.
    const std::string nested = MessageOf(new HostFrame());
    const std::string selection = ObjectStreamWriter().Record("SelectList", "").Int(0).Int(-1).Int(-1).Bytes();
    struct Case {
        const char* what;
        // Written as it stands, whatever the entries really hold.
        std::int32_t count;
        std::string entries;
    };
    // The entry cut short keeps 36 of its 38 bytes and so loses half of its last number.
    const Case cases[] = {
        {"an unregistered second entry", 2, seed + unknown},
        {"a frame inside the frame", 2, seed + nested},
        {"an object that is no event", 1, selection},
        {"a count beyond the entries", 3, seed + seed},
        {"a negative count", -1, seed},
        {"an entry cut short", 1, seed.substr(0, seed.size() - 2)},
        {"bytes left over", 1, seed + "x"},
    };
    for (const Case& c : cases) {
        ObjectStreamWriter frame;
        EventHead(frame, "HostFrame", 4, 10, -3).Int(c.count).Raw(c.entries);
        const Packet packet = Parse(frame.Bytes());
        EXPECT_TRUE(packet.IsBroken()) << c.what;
        EXPECT_EQ(packet.GetEvent(), nullptr) << c.what;
    }
}

TEST(EventWireTest, AMessageOfTwoObjectsGivesNoEvent) {
    // Both halves are valid, so the packet is not broken, yet a message stands for exactly one
    // event and GetEvent has none to give.
    const std::string two = MessageOf(new EventPauseGame(4, 10, 0)) + MessageOf(new EventPauseGame(4, 10, 0));
    const Packet packet = Parse(two);
    EXPECT_FALSE(packet.IsBroken());
    EXPECT_EQ(packet.GetEvent(), nullptr);
}

TEST(EventWireTest, PingAndSeedCarryOneNumberAfterTheHeader) {
    // 24 bytes of header, 4 of name and a 4-byte number make 32; the ten letters of SeedRandom
    // make 38.
    EXPECT_EQ(MessageOf(new Ping(0, -1, 1, 1)).size(), 32u);
    EXPECT_EQ(MessageOf(new SeedRandom(0, -1, -1, 3)).size(), 38u);
    const Packet packet = Parse(MessageOf(new Ping(0, -1, 1, 2)));
    ASSERT_NE(As<Ping>(packet), nullptr);
    EXPECT_EQ(As<Ping>(packet)->counter, 2);
}

} // namespace
