/*
 * Checks the transport between machines of one process over real loopback connections: hosting,
 * joining, the order and size of messages, refusals, and how the end of one side reaches the
 * other. Many tests begin with Host() or Pair(), collect the callbacks in Events and move the
 * machines on with PumpUntil. Some pump one side only, to show what it learns after the other has
 * gone. Raw ENet peers send what a transport would not, and the last tests look at message sizes
 * and names without a connection.
 */
#include "net/DirectPlayTransport.h"
#include "net/Chat.h"
#include "net/FileXfer.h"
#include "net/Frame.h"
#include "net/Packet.h"
#include "platform/dplay/DirectPlay8.h"
#include "platform/dplay/Wire.h"
#include "tests/net/support/LinkTimeout.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/RawEnetPeer.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using QN_Net::DirectPlayTransport;
using QN_Net::dp_address;
using QN_Net::dp_player;
using QN_Net::dp_settings;

// Pumps the machines until `done` holds, or until the other side has had far longer than the time-out to report it.
bool PumpUntil(const std::function<bool()>& done, std::initializer_list<DirectPlayTransport*> machines) {
    return nettest::StepUntil(
        [&] {
            for (DirectPlayTransport* machine : machines) {
                machine->dp_pump();
            }
        },
        done, nettest::ReportBound());
}

// Keeps the transport's callbacks in three parallel lists: the same index in codes, names and
// addresses belongs to one event. A callback without a player adds empty strings, so the lists
// stay equally long.
struct Events {
    QN_Net::dp_callback Callback() {
        // The callback refers to this object, so a test may empty the lists by assigning {} and go
        // on recording in the same place.
        return [this](std::int32_t code, const dp_player* entry) {
            codes.push_back(code);
            names.push_back(entry != nullptr ? entry->name.ToChars() : "");
            addresses.push_back(entry != nullptr ? entry->address.ToChars() : "");
        };
    }
    std::size_t Count(std::int32_t code) const {
        return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
    }
    std::vector<std::int32_t> codes;
    std::vector<std::string> names;
    std::vector<std::string> addresses;
};

// The transport log both machines of a test write, "dp_log.txt" in the test's folder.
std::string LogText() {
    std::ifstream log("dp_log.txt");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

dp_settings HostSettings() {
    dp_settings settings;
    // The system picks a free port; joiners ask HostPort() for it.
    settings.port = 0;
    return settings;
}

class TransportTest : public ::testing::Test {
protected:
    TransportTest() {
        for (DirectPlayTransport* machine : {&host, &client, &third}) {
            // PumpUntil's bound is meant to outlast this time-out, so both are taken from the same
            // support header.
            machine->SetLinkTimeout(nettest::LinkTimeoutMs());
            EXPECT_TRUE(machine->dp_startup(nullptr));
        }
    }
    // The limit of 2 includes the host's own player, so one joiner fills the session and the next
    // is refused as full.
    void Host() { ASSERT_TRUE(host.dp_host("Hoster", HostSettings(), 2, hostEvents.Callback())); }
    bool Join(DirectPlayTransport& machine, Events& events, const char* name = "Joiner") {
        return machine.dp_connect("127.0.0.1", host.HostPort(), name, events.Callback());
    }
    void Pair() {
        Host();
        ASSERT_TRUE(Join(client, clientEvents));
        // The client's connect returns before the host has been pumped, so the host's table is
        // waited for; otherwise a test could send from the host while it still counts itself
        // alone.
        ASSERT_TRUE(PumpUntil([&] { return host.dp_player_count() == 2; }, {&host, &client}));
    }

    testsupport::FixtureFolder folder;
    testsupport::ScopedCurrentFolder inside{folder.Path()};
    DirectPlayTransport host;
    DirectPlayTransport client;
    DirectPlayTransport third;
    Events hostEvents;
    Events clientEvents;
    Events thirdEvents;
};

TEST_F(TransportTest, HostsOwnPlayerComesFirstThenTheJoiner) {
    Host();
    EXPECT_TRUE(host.dp_is_connected());
    EXPECT_TRUE(host.dp_is_server_started());
    // The escape character and the line break are taken out and the printable "[31m" stays, which
    // leaves "Jo[31miner". A line break kept in the name would let a peer write lines of its own
    // into the log.
    ASSERT_TRUE(Join(client, clientEvents, "Jo\x1b[31miner\n"));
    EXPECT_TRUE(client.dp_is_connected());
    EXPECT_FALSE(client.dp_is_server_started());
    ASSERT_TRUE(PumpUntil([&] { return host.dp_player_count() == 2; }, {&host, &client}));
    ASSERT_EQ(hostEvents.codes,
              (std::vector<std::int32_t>{QN_Net::DP_EVENT_SERVER_PLAYER_JOINED, QN_Net::DP_EVENT_PLAYER_JOINED}));
    // A peer's name reaches the table and the log without its control characters.
    EXPECT_EQ(hostEvents.names[1], "Jo[31miner");
    EXPECT_EQ(hostEvents.addresses[1], "127.0.0.1");
    EXPECT_STREQ(host.dp_player_at(0)->name.ToChars(), "Hoster");
    const std::string text = LogText();
    EXPECT_NE(text.find("DP: Jo[31miner joined\n"), std::string::npos) << text;
}

TEST_F(TransportTest, EveryMessageArrivesInOrderAndShortOnesArePadded) {
    Pair();
    // More than the 32 a fixed array would hold: nothing that arrives is dropped.
    constexpr int kMessages = 40;
    for (int i = 0; i < kMessages; ++i) {
        // Message 0 has five zero bytes and arrives padded with zeros to eight. The others have
        // twelve bytes holding their own index, so a lost or swapped message would show.
        const std::vector<std::uint8_t> message(i == 0 ? 5 : 12, static_cast<std::uint8_t>(i));
        ASSERT_TRUE(client.dp_send(message));
    }
    std::vector<std::vector<std::uint8_t>> got;
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::vector<std::uint8_t> message;
            // One pump may bring several messages, so the queue is emptied before the count is
            // compared.
            while (host.dp_receive(message)) {
                got.push_back(message);
            }
            return got.size() == kMessages;
        },
        {&host, &client}));
    EXPECT_EQ(got[0], (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 1; i < kMessages; ++i) {
        EXPECT_EQ(got[static_cast<std::size_t>(i)], std::vector<std::uint8_t>(12, static_cast<std::uint8_t>(i)));
    }
    // Nine bytes are more than the least length of eight and arrive as nine: padding fills up
    // short messages but does not round longer ones.
    ASSERT_TRUE(host.dp_send(std::vector<std::uint8_t>(9, 7)));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(PumpUntil([&] { return client.dp_receive(back); }, {&host, &client}));
    EXPECT_EQ(back, std::vector<std::uint8_t>(9, 7));
    std::vector<std::uint8_t> none;
    EXPECT_FALSE(client.dp_receive(none));
}

TEST_F(TransportTest, HostWithoutClientSendsNothingAndSucceeds) {
    Host();
    EXPECT_TRUE(host.dp_server_send_all(std::vector<std::uint8_t>{1, 2, 3}));
    // Sending to nobody also succeeds on a transport that was never started.
    DirectPlayTransport offline;
    EXPECT_TRUE(offline.dp_server_send_all(std::vector<std::uint8_t>{1}));
}

TEST_F(TransportTest, JoinsAreRefusedAsFullOrMismatchedAndEachJoinStartsClean) {
    Pair();
    EXPECT_FALSE(Join(third, thirdEvents));
    EXPECT_EQ(third.dp_last_connect_error(), dplay::DPNERR_SESSIONFULL);
    // The next join, to a port where nothing answers, fails of its own accord and forgets the old refusal.
    EXPECT_FALSE(third.dp_connect("127.0.0.1", 1, "Third", thirdEvents.Callback()));
    EXPECT_EQ(third.dp_last_connect_error(), 0);
    // The host closes and hosts again so that a place is free: now only the failed checksums can
    // be the reason for a refusal.
    host.dp_shutdown();
    ASSERT_TRUE(host.dp_startup(nullptr));
    Host();
    third.SetChecksumsFailed(true);
    EXPECT_FALSE(Join(third, thirdEvents));
    EXPECT_EQ(third.dp_last_connect_error(), dplay::kDataMismatch);
    host.dp_pump();
    // A refused joiner never enters the host's table.
    EXPECT_EQ(host.dp_player_count(), 1);
}

// The host's files are those it hosted with; each join hashes the joiner's files afresh, whatever a battle has
// loaded of them so far.
TEST_F(TransportTest, AJoinerWhoseSimulationFilesDifferIsRefused) {
    folder.WriteFile("models/rifle/007.anm", "an animation no battle has played yet");
    Host();
    // Both machines share the folder. The file grows by one character after the host has hosted,
    // so the joiner hashes other bytes than the host did.
    folder.WriteFile("models/rifle/007.anm", "an animation no battle has played yet!");
    EXPECT_FALSE(Join(client, clientEvents));
    EXPECT_EQ(client.dp_last_connect_error(), dplay::kDataMismatch);
    // With the old content back, the same client is accepted without being started again: the
    // refusal leaves nothing behind.
    folder.WriteFile("models/rifle/007.anm", "an animation no battle has played yet");
    EXPECT_TRUE(Join(client, clientEvents));
    ASSERT_TRUE(PumpUntil([&] { return host.dp_player_count() == 2; }, {&host, &client}));
}

TEST_F(TransportTest, EndingEitherSideReachesTheOther) {
    Pair();
    client.dp_shutdown();
    // Only the host is pumped, as the client has shut down; the host must learn of it from the
    // link.
    ASSERT_TRUE(PumpUntil([&] { return hostEvents.Count(QN_Net::DP_EVENT_PLAYER_LEFT) == 1; }, {&host}));
    EXPECT_EQ(hostEvents.names.back(), "Joiner");
    EXPECT_EQ(host.dp_player_count(), 1);

    ASSERT_TRUE(client.dp_startup(nullptr));
    ASSERT_TRUE(Join(client, clientEvents));
    // The host closes without having been pumped since the join, and the client must still hear of
    // it.
    host.dp_shutdown();
    ASSERT_TRUE(PumpUntil([&] { return clientEvents.Count(QN_Net::DP_EVENT_CONNECTION_LOST) == 1; }, {&client}));
    EXPECT_FALSE(client.dp_is_connected());
    // Once the connection is lost a send reports false, unlike the host's send to nobody, which
    // succeeds.
    EXPECT_FALSE(client.dp_client_send(std::vector<std::uint8_t>{1}));
}

// A side that sends and at once closes its session does not lose the message: the other end reads it before it
// learns of the close.
TEST_F(TransportTest, WhatASideSendsJustBeforeItLeavesStillArrives) {
    Pair();
    ASSERT_TRUE(client.dp_send(std::vector<std::uint8_t>(12, 5)));
    client.dp_shutdown();
    std::vector<std::uint8_t> got;
    // The leave is waited for first and the message read afterwards, so the queue must outlast the
    // player who filled it.
    ASSERT_TRUE(PumpUntil([&] { return hostEvents.Count(QN_Net::DP_EVENT_PLAYER_LEFT) == 1; }, {&host}));
    EXPECT_TRUE(host.dp_receive(got));
    EXPECT_EQ(got, std::vector<std::uint8_t>(12, 5));

    ASSERT_TRUE(client.dp_startup(nullptr));
    ASSERT_TRUE(Join(client, clientEvents));
    ASSERT_TRUE(PumpUntil([&] { return host.dp_player_count() == 2; }, {&host, &client}));
    ASSERT_TRUE(host.dp_send(std::vector<std::uint8_t>(9, 6)));
    host.dp_shutdown();
    // The same the other way round: the host's last message can still be read after the connection
    // is reported lost.
    ASSERT_TRUE(PumpUntil([&] { return clientEvents.Count(QN_Net::DP_EVENT_CONNECTION_LOST) == 1; }, {&client}));
    EXPECT_TRUE(client.dp_receive(got));
    EXPECT_EQ(got, std::vector<std::uint8_t>(9, 6));
}

TEST_F(TransportTest, AFloodPastTheMemoryCapCutsTheLinkOnBothEnds) {
    Pair();
    // Nobody calls dp_receive here, so the host's queue can only grow. Counting the 16 payload
    // bytes alone, six messages make 96 and the seventh, at 112, passes the cap.
    host.SetQueueByteCap(100);
    for (int i = 0; i < 20; ++i) {
        // The result is not checked, because the link may be cut while the loop is still sending.
        client.dp_send(std::vector<std::uint8_t>(16, 1));
    }
    ASSERT_TRUE(PumpUntil(
        [&] {
            return hostEvents.Count(QN_Net::DP_EVENT_PLAYER_LEFT) == 1 &&
                   clientEvents.Count(QN_Net::DP_EVENT_CONNECTION_LOST) >= 1;
        },
        {&host, &client}));
    EXPECT_EQ(host.dp_player_count(), 1);
}

// The largest message a machine sends arrives whole, either way; one byte more cuts the link, and each end hears it
// once as the other's loss: the host as its player leaving, the client as its connection lost.
TEST_F(TransportTest, TheLargestMessageArrivesWholeAndALargerOneLosesTheLinkOnBothEnds) {
    const auto message = [](std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The bytes vary with their position, so a lost, doubled or swapped piece shows, which
            // one repeated value would hide.
            bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        }
        return bytes;
    };
    const std::vector<std::uint8_t> largest = message(DirectPlayTransport::kMaxMessageBytes);
    // Moving 16 MiB keeps one end busy for a while on a loaded machine, which a short time-out would take for
    // silence: this test is about size, so the link waits far longer than any transfer takes.
    constexpr std::uint32_t kTransferTimeoutMs = 120'000;
    for (DirectPlayTransport* machine : {&host, &client}) {
        // The larger of the two is taken, so a time-out that is already longer than two minutes is
        // not shortened.
        machine->SetLinkTimeout(std::max(kTransferTimeoutMs, nettest::LinkTimeoutMs()));
    }
    for (const bool fromHost : {true, false}) {
        SCOPED_TRACE(fromHost ? "from the host" : "from the client");
        // The second round starts with empty lists, as the checks below expect exactly one loss
        // per round.
        hostEvents = {};
        clientEvents = {};
        Pair();
        DirectPlayTransport& sender = fromHost ? host : client;
        DirectPlayTransport& receiver = fromHost ? client : host;
        ASSERT_TRUE(sender.dp_send(largest));
        std::vector<std::uint8_t> got;
        ASSERT_TRUE(PumpUntil([&] { return receiver.dp_receive(got); }, {&host, &client}));
        // A mismatch prints the size received instead of the bytes.
        EXPECT_TRUE(got == largest) << got.size();

        // The result is left unchecked; what counts is that both ends report the loss.
        sender.dp_send(message(DirectPlayTransport::kMaxMessageBytes + 1));
        ASSERT_TRUE(PumpUntil(
            [&] {
                return hostEvents.Count(QN_Net::DP_EVENT_PLAYER_LEFT) == 1 &&
                       clientEvents.Count(QN_Net::DP_EVENT_CONNECTION_LOST) == 1;
            },
            {&host, &client}));
        EXPECT_FALSE(client.dp_is_connected());
        EXPECT_EQ(host.dp_player_count(), 1);
        // No part of the oversized message may be handed over.
        EXPECT_FALSE(receiver.dp_receive(got));
        // One more pump on each side would bring out a second report of the same loss.
        host.dp_pump();
        client.dp_pump();
        EXPECT_EQ(hostEvents.Count(QN_Net::DP_EVENT_PLAYER_LEFT), 1u);
        EXPECT_EQ(clientEvents.Count(QN_Net::DP_EVENT_CONNECTION_LOST), 1u);
        EXPECT_NE(LogText().find("DP: Joiner cut off : message too large\n"), std::string::npos) << LogText();
        // Both machines are stopped and started again, because Pair() in the next round hosts and
        // joins anew.
        client.dp_shutdown();
        host.dp_shutdown();
        ASSERT_TRUE(client.dp_startup(nullptr));
        ASSERT_TRUE(host.dp_startup(nullptr));
    }
}

TEST_F(TransportTest, AHostilePeerIsCutOffWithOneEventAndOneLogLine) {
    Host();
    {
        // Another build is refused before it ever becomes a player.
        testsupport::RawEnetPeer other(host.HostPort());
        other.Send(dplay::wire::EncodeHello({DirectPlayTransport::kProtocol, 0, 0, true, "Other"}));
        // The host is not pumped here, so the refusal has to come without dp_pump.
        EXPECT_EQ(other.Wait(ENET_EVENT_TYPE_DISCONNECT), static_cast<std::uint32_t>(dplay::kVersionMismatch));
    }
    testsupport::RawEnetPeer raw(host.HostPort());
    // The identity is taken from a real client in the same folder, so the host accepts this peer
    // as a player.
    raw.Send(dplay::wire::EncodeHello(client.Identity("Raw", dplay::wire::kClientNameMax)));
    ASSERT_TRUE(PumpUntil([&] { return host.dp_player_count() == 2; }, {&host}));
    // A data message of nothing but its kind byte breaks the protocol, and the host cuts the link
    // for it.
    raw.Send({dplay::wire::kData});
    EXPECT_EQ(raw.Wait(ENET_EVENT_TYPE_DISCONNECT), static_cast<std::uint32_t>(dplay::kProtocolError));
    ASSERT_TRUE(PumpUntil([&] { return host.dp_player_count() == 1; }, {&host}));
    // The peer refused above leaves no trace: the list holds the host's own join, then Raw's join
    // and its leaving.
    EXPECT_EQ(hostEvents.codes,
              (std::vector<std::int32_t>{QN_Net::DP_EVENT_SERVER_PLAYER_JOINED, QN_Net::DP_EVENT_PLAYER_JOINED,
                                         QN_Net::DP_EVENT_PLAYER_LEFT}));
    std::vector<std::uint8_t> none;
    EXPECT_FALSE(host.dp_receive(none));
    const std::string text = LogText();
    EXPECT_NE(text.find("DP: Raw cut off : bad message\n"), std::string::npos) << text;
}

TEST_F(TransportTest, AddressesCarryTheProviderAndOnlyTcpIpKindsBuild) {
    dp_address device;
    dp_address hostAddress;
    dp_settings managers;
    managers.hostAddress = "10.1.2.3";
    // Without a host address the port goes into the device address. With one, as in the second
    // call, the port stands beside the host's name and the device address is left without
    // components.
    ASSERT_TRUE(host.dp_build_address(&device, nullptr, managers));
    EXPECT_EQ(device.provider, 1);
    ASSERT_NE(device.Component("port"), nullptr);
    EXPECT_EQ(*device.Component("port"), "1944");
    EXPECT_EQ(host.dp_current_provider_kind(), 1);
    ASSERT_TRUE(host.dp_build_address(&device, &hostAddress, managers));
    EXPECT_EQ(*hostAddress.Component("hostname"), "10.1.2.3");
    EXPECT_EQ(*hostAddress.Component("port"), "1944");
    EXPECT_TRUE(device.components.empty());
    // Kinds 2 and 3 are not in this list. The earlier builds left the current kind at 1, so -1
    // after the first refusal shows that a failed build also resets it.
    for (const std::int32_t kind : {0, 1, 4, 5, 6, 7}) {
        dp_settings other = managers;
        other.provider = kind;
        EXPECT_FALSE(host.dp_build_address(&device, &hostAddress, other)) << kind;
        EXPECT_EQ(host.dp_current_provider_kind(), -1) << kind;
    }
    dp_settings ipx = HostSettings();
    ipx.provider = 0;
    // Hosting needs an address first, so a kind that cannot be built ends the attempt before any
    // server starts.
    EXPECT_FALSE(host.dp_host("Hoster", ipx, 2, hostEvents.Callback()));
    EXPECT_FALSE(host.dp_is_server_started());
}

TEST_F(TransportTest, SessionNamesUpTo255Characters) {
    EXPECT_TRUE(host.dp_host("Hoster", HostSettings(), 2, std::string(255, 's'), {}, hostEvents.Callback()));
    // 255 characters and the closing zero fill the 256 bytes exactly. A buffer one byte smaller is
    // refused, so the name is not cut short.
    char name[256];
    EXPECT_TRUE(host.dp_session_name(name, sizeof name));
    EXPECT_FALSE(host.dp_session_name(name, 255));
    host.dp_shutdown();
    // One character over the limit refuses the hosting altogether, and no server is left running.
    EXPECT_FALSE(host.dp_host("Hoster", HostSettings(), 2, std::string(256, 's'), {}, hostEvents.Callback()));
    EXPECT_FALSE(host.dp_is_server_started());
}

// The largest file a transfer admits, under the longest name, in a host frame beside a chat line of the longest
// text: a message the transport carries.
TEST(TransportMessageSize, AFrameCarryingTheLargestFileFits) {
    const QN_Util::RefPtr<QN_Net::HostFrame> frame(new QN_Net::HostFrame());
    auto* transfer = new QN_Net::FileXfer();
    transfer->file_name = std::string(QN_Net::FileXfer::kMaxNameBytes, 'n').c_str();
    transfer->data.assign(static_cast<std::size_t>(QN_Net::FileXfer::kMaxSize), 0x5A);
    // The size is a field of its own, so it is set to match the bytes assigned above.
    transfer->size = QN_Net::FileXfer::kMaxSize;
    frame->AddEvent(transfer);
    frame->AddEvent(
        new QN_Net::Chat(0, std::string(QN_Net::Chat::kMaxTextBytes, 't').c_str(), QN_Net::Chat::kEveryone));
    QN_Net::Packet packet(frame.Get());
    // The limit applies to the serialised packet, so the frame, the file's name and the chat line
    // count along with the file's bytes.
    EXPECT_LE(packet.Serialize().size(), DirectPlayTransport::kMaxMessageBytes);
}

TEST(DirectPlayMessageName, NamesTheSdkIds) {
    // The last two ids, 0 and 0xFFFF0017, lie outside the named range, the second just after
    // 0xFFFF0016, and get the fallback text.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0xFFFF0011, "DPN_MSGID_RECEIVE"},
        {0xFFFF0001, "DPN_MSGID_ADD_PLAYER_TO_GROUP"},
        {0xFFFF0008, "DPN_MSGID_DESTROY_GROU"},
        {0xFFFF0016, "DPN_MSGID_TERMINATE_SESSION"},
        {0, "UNKNOWN MESSAGE"},
        {0xFFFF0017, "UNKNOWN MESSAGE"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_STREQ(QN_Net::dp_message_name(id), name) << std::hex << id;
    }
}

} // namespace
